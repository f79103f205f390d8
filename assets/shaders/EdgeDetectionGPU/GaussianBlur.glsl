// EdgeDetectionGPU/GaussianBlur: 5 x 5 binomial kernel (1 4 6 4 1)^2 / 256,
// a close Gaussian, over all four channels.
#include "EdgeDetectionGPU/Include/Pixels.glsl"

#ifdef FRAGMENT
out vec4 fragColor;
void main() {
  const float w[5] = float[5](1.0, 4.0, 6.0, 4.0, 1.0);
  ivec2 p = Pixel();
  vec4 sum = vec4(0.0);
  for (int y = -2; y <= 2; ++y) {
    for (int x = -2; x <= 2; ++x) sum += w[x + 2] * w[y + 2] * Fetch(_MainTex, p + ivec2(x, y));
  }
  fragColor = sum / 256.0;
}
#endif
