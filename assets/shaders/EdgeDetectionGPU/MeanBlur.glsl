// EdgeDetectionGPU/MeanBlur: 3 x 3 box average over all four channels.
#include "EdgeDetectionGPU/Include/Pixels.glsl"

#ifdef FRAGMENT
out vec4 fragColor;
void main() {
  ivec2 p = Pixel();
  vec4 sum = vec4(0.0);
  for (int y = -1; y <= 1; ++y) {
    for (int x = -1; x <= 1; ++x) sum += Fetch(_MainTex, p + ivec2(x, y));
  }
  fragColor = sum / 9.0;
}
#endif
