// EdgeDetectionGPU/DilateErode: one step of morphology on the edge image
// with the 3 x 3 square: DILATE the largest red around, ERODE the smallest.
#include "EdgeDetectionGPU/Include/Pixels.glsl"

#ifdef FRAGMENT
out vec4 fragColor;
void main() {
  ivec2 p = Pixel();
#ifdef ERODE
  float v = 1.0;
#else
  float v = 0.0;
#endif
  for (int y = -1; y <= 1; ++y) {
    for (int x = -1; x <= 1; ++x) {
      float other = Fetch(_MainTex, p + ivec2(x, y)).r;
#ifdef ERODE
      v = min(v, other);
#else
      v = max(v, other);
#endif
    }
  }
  fragColor = vec4(v, v, v, 1.0);
}
#endif
