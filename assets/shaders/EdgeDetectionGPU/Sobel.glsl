// EdgeDetectionGPU/Sobel: gradient of the intensity (red) with the 3 x 3
// (KSIZE3) or 5 x 5 (KSIZE5) Sobel kernel, each the outer product of a
// smoothing and a difference row. Each component is divided by the
// kernel's weight on one side (4 or 48), so a full-contrast step edge gives
// magnitude 1: r magnitude (clamped to 1), g direction / 2pi.
#include "EdgeDetectionGPU/Include/Pixels.glsl"

#ifdef FRAGMENT
out vec4 fragColor;

#ifdef KSIZE3
const int kRadius = 1;
const float kSmooth[5] = float[5](0.0, 1.0, 2.0, 1.0, 0.0);
const float kDifference[5] = float[5](0.0, -1.0, 0.0, 1.0, 0.0);
const float kSideWeight = 4.0;
#else
const int kRadius = 2;
const float kSmooth[5] = float[5](1.0, 4.0, 6.0, 4.0, 1.0);
const float kDifference[5] = float[5](-1.0, -2.0, 0.0, 2.0, 1.0);
const float kSideWeight = 48.0;
#endif

void main() {
  ivec2 p = Pixel();
  vec2 g = vec2(0.0);
  for (int y = -kRadius; y <= kRadius; ++y) {
    for (int x = -kRadius; x <= kRadius; ++x) {
      float v = Fetch(_MainTex, p + ivec2(x, y)).r;
      g += v * vec2(kDifference[x + 2] * kSmooth[y + 2], kSmooth[x + 2] * kDifference[y + 2]);
    }
  }
  g /= kSideWeight;
  float magnitude = clamp(length(g), 0.0, 1.0);
  float direction = magnitude > 0.0 ? fract(atan(g.y, g.x) / (2.0 * kPi) + 1.0) : 0.0;
  fragColor = vec4(magnitude, direction, 0.0, 1.0);
}
#endif
