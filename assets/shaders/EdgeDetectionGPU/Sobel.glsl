// EdgeDetectionGPU/Sobel: gradient of the intensity (red) with the 3 x 3
// (KSIZE3) or 5 x 5 (KSIZE5) Sobel kernel. Each component is divided by
// the kernel's weight on one side (4 or 48), so a full-contrast step edge
// gives magnitude 1: r magnitude (clamped to 1), g direction / 2pi.
#include "EdgeDetectionGPU/Include/Pixels.glsl"

#ifdef FRAGMENT
out vec4 fragColor;
void main() {
  ivec2 p = Pixel();
  float gx = 0.0, gy = 0.0;
#ifdef KSIZE3
  const float smooth3[3] = float[3](1.0, 2.0, 1.0);
  const float diff3[3] = float[3](-1.0, 0.0, 1.0);
  for (int y = -1; y <= 1; ++y) {
    for (int x = -1; x <= 1; ++x) {
      float v = Fetch(_MainTex, p + ivec2(x, y)).r;
      gx += diff3[x + 1] * smooth3[y + 1] * v;
      gy += smooth3[x + 1] * diff3[y + 1] * v;
    }
  }
  gx /= 4.0;
  gy /= 4.0;
#else
  const float smooth5[5] = float[5](1.0, 4.0, 6.0, 4.0, 1.0);
  const float diff5[5] = float[5](-1.0, -2.0, 0.0, 2.0, 1.0);
  for (int y = -2; y <= 2; ++y) {
    for (int x = -2; x <= 2; ++x) {
      float v = Fetch(_MainTex, p + ivec2(x, y)).r;
      gx += diff5[x + 2] * smooth5[y + 2] * v;
      gy += smooth5[x + 2] * diff5[y + 2] * v;
    }
  }
  gx /= 48.0;
  gy /= 48.0;
#endif
  float magnitude = clamp(length(vec2(gx, gy)), 0.0, 1.0);
  float direction = magnitude > 0.0 ? fract(atan(gy, gx) / (2.0 * kPi) + 1.0) : 0.0;
  fragColor = vec4(magnitude, direction, 0.0, 1.0);
}
#endif
