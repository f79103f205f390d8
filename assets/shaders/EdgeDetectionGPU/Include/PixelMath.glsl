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
// in 45 degree steps), without branches: a sector's distance from the +x
// one (0 to 4) gives the x step, from the +y one the y step.
ivec2 SectorStep(int sector) {
  ivec2 distance = abs(((ivec2(sector) + ivec2(4, 2)) & 7) - 4);
  return clamp(2 - distance, -1, 1);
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
