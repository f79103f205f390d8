// EdgeDetectionGPU/DilateErode: one step of morphology on the edge image
// with the 3 x 3 square: DILATE the largest red around, ERODE the smallest.
// HORIZONTAL or VERTICAL: the same over the pixels to either side along a
// row or a column, 1 of them, 2 with RADIUS2 or 4 with RADIUS4 (a fixed
// count: a loop bounded by a parameter costs several times more here).
// Row passes then column passes of radii adding up to n give what n steps
// of the square give: with the mirrored border, both take the extreme over
// the (2 n + 1) square clipped to the image.
#include "EdgeDetectionGPU/Include/Pixels.glsl"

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
#if defined(RADIUS4)
  const int kRadius = 4;
#elif defined(RADIUS2)
  const int kRadius = 2;
#else
  const int kRadius = 1;
#endif
  for (int i = -kRadius; i <= kRadius; ++i) v = EXTREME(v, Fetch(_MainTex, p + axis * i).r);
#else
  for (int y = -1; y <= 1; ++y) {
    for (int x = -1; x <= 1; ++x) v = EXTREME(v, Fetch(_MainTex, p + ivec2(x, y)).r);
  }
#endif
  fragColor = vec4(v, v, v, 1.0);
}
#endif
