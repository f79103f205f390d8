// EdgeDetectionGPU/Include/PixelMath.glsl: the pixel functions of the edge
// detector's passes (see Pixels.glsl), also for passes with a vertex stage
// of their own.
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

// The thinned magnitude of a gradient image's pixel: its magnitude when it
// is not below the neighbour ahead along its direction and above the one
// behind, otherwise 0.
float ThinnedMagnitude(sampler2D gradientTex, ivec2 p) {
  vec4 gradient = Fetch(gradientTex, p);
  ivec2 step = SectorStep(SectorOf(DirectionAngle(gradient)));
  float ahead = Fetch(gradientTex, p + step).r;
  float behind = Fetch(gradientTex, p - step).r;
  bool keep = gradient.r > 0.0 && gradient.r >= ahead && gradient.r > behind;
  return keep ? gradient.r : 0.0;
}
#endif
