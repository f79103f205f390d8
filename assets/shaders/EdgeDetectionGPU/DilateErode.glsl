// EdgeDetectionGPU/DilateErode: one step of morphology on the edge image
// with the 3 x 3 square: DILATE the largest red around, ERODE the smallest.
// HORIZONTAL or VERTICAL: the same over the _Radius pixels to either side
// along a row or a column. A row pass then a column pass of radius n give
// what n steps of the square give: with the mirrored border, both take the
// extreme over the (2 n + 1) square clipped to the image.
#include "EdgeDetectionGPU/Include/Pixels.glsl"
uniform int _Radius;

#ifdef FRAGMENT
out vec4 fragColor;

#ifdef ERODE
#define EXTREME min
#else
#define EXTREME max
#endif

void main() {
  ivec2 p = Pixel();
#ifdef ERODE
  float v = 1.0;
#else
  float v = 0.0;
#endif
#if defined(HORIZONTAL) || defined(VERTICAL)
#ifdef HORIZONTAL
  const ivec2 axis = ivec2(1, 0);
#else
  const ivec2 axis = ivec2(0, 1);
#endif
  for (int i = -_Radius; i <= _Radius; ++i) v = EXTREME(v, Fetch(_MainTex, p + axis * i).r);
#else
  for (int y = -1; y <= 1; ++y) {
    for (int x = -1; x <= 1; ++x) v = EXTREME(v, Fetch(_MainTex, p + ivec2(x, y)).r);
  }
#endif
  fragColor = vec4(v, v, v, 1.0);
}
#endif
