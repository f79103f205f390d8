// EdgeDetectionGPU/CloseMap: closes one-pixel gaps of the trace map. An
// edge pixel whose step is zero (the end of a chain) steps instead to an
// edge pixel two away across a non-edge pixel, the one most opposite to
// the edge neighbours it already has, so the chain runs on the way it came.
#include "EdgeDetectionGPU/Include/Pixels.glsl"

#ifdef FRAGMENT
out vec4 fragColor;

ivec2 StepOf(vec4 texel) { return ivec2(floor(texel.rg * 4.0 + 0.5)) - 2; }
bool IsEdge(ivec2 p) { return Fetch(_MainTex, p).b > 0.5; }

void main() {
  ivec2 p = Pixel();
  vec4 texel = Fetch(_MainTex, p);
  fragColor = texel;
  if (texel.b < 0.5 || StepOf(texel) != ivec2(0)) return;
  vec2 behind = vec2(0.0);
  for (int y = -1; y <= 1; ++y) {
    for (int x = -1; x <= 1; ++x) {
      if ((x != 0 || y != 0) && IsEdge(p + ivec2(x, y))) behind += vec2(x, y);
    }
  }
  ivec2 best = ivec2(0);
  float bestScore = -1e9;
  for (int y = -2; y <= 2; ++y) {
    for (int x = -2; x <= 2; ++x) {
      ivec2 step = ivec2(x, y);
      if (max(abs(x), abs(y)) != 2 || !IsEdge(p + step)) continue;
      if (IsEdge(p + ivec2(round(vec2(step) * 0.5)))) continue;
      float score = -dot(normalize(vec2(step)), behind);
      if (score > bestScore) {
        bestScore = score;
        best = step;
      }
    }
  }
  fragColor = vec4(vec2(best + 2) / 4.0, 1.0, 1.0);
}
#endif
