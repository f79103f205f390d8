// EdgeDetectionGPU/Include/Pixels.glsl: what the edge detector's passes
// share. Every pass draws a target of its source's size, so a fragment's
// pixel is the source pixel of the same index; neighbours are fetched by
// index and mirrored at the border (as the textures' Mirror wrap would).
//
// Channel layout between the stages:
//   intensity image  (Gray, GaussianBlur, MeanBlur, Median): v in r, g, b; a 1
//   gradient image   (Sobel, BlendOp, CannyThinning): r magnitude, 0..1, a
//                    full-contrast step edge giving 1; g gradient direction,
//                    atan(gy, gx) / 2pi in 0..1; b 0; a 1
//   anchor image     (DirConverge): r 1 on anchors, 0 elsewhere; g direction
//   trace map        (TraceMap, CloseMap): r, g the step (dx + 2) / 4,
//                    (dy + 2) / 4 to the next pixel along the edge; b 1 where
//                    the thinned magnitude is above 0
//   edge image / map (CannyTracing FINAL, EdgeMap, DilateErode): edge pixels
//                    (1, 1, 1, 1), others (0, 0, 0, 1)
#include "UvVertex.glsl"
#pragma blend off

#ifdef FRAGMENT
const float kPi = 3.14159265;

// Without branches: max(p, -p - 1) mirrors below 0, min(., 2 size - 1 - p)
// above size - 1, and inside both leave p as it is.
ivec2 MirrorPixel(ivec2 p, ivec2 size) {
  return clamp(min(max(p, -p - 1), 2 * size - 1 - p), ivec2(0), size - 1);
}

vec4 Fetch(sampler2D tex, ivec2 p) { return texelFetch(tex, MirrorPixel(p, textureSize(tex, 0)), 0); }

ivec2 Pixel() { return ivec2(gl_FragCoord.xy); }

// The neighbour step of one of eight sectors (0 = +x, counter-clockwise
// in 45 degree steps).
ivec2 SectorStep(int sector) {
  sector = ((sector % 8) + 8) % 8;
  if (sector == 0) return ivec2(1, 0);
  if (sector == 1) return ivec2(1, 1);
  if (sector == 2) return ivec2(0, 1);
  if (sector == 3) return ivec2(-1, 1);
  if (sector == 4) return ivec2(-1, 0);
  if (sector == 5) return ivec2(-1, -1);
  if (sector == 6) return ivec2(0, -1);
  return ivec2(1, -1);
}

int SectorOf(float angle) { return int(floor(angle / (kPi / 4.0) + 0.5)); }

float DirectionAngle(vec4 gradient) { return gradient.g * 2.0 * kPi; }

vec4 EdgeColor(bool edge) { return edge ? vec4(1.0) : vec4(0.0, 0.0, 0.0, 1.0); }
#endif
