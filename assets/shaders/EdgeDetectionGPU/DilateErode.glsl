// EdgeDetectionGPU/DilateErode: one step of morphology on the edge image
// with the 3 x 3 square: DILATE the largest red around, ERODE the smallest.
// HORIZONTAL or VERTICAL: the same over the pixels to either side along a
// row or a column, 1 of them, 2 with RADIUS2 or 4 with RADIUS4 (a fixed
// count: a loop bounded by a parameter costs several times more here).
// Row passes then column passes of radii adding up to n give what n steps
// of the square give: with the mirrored border, both take the extreme over
// the (2 n + 1) square clipped to the image. THEN, along an axis, follows
// the pass with one of the other kind and radius 1, 2 (THEN_RADIUS2) or 4
// (THEN_RADIUS4) in the same draw: the image mirrored at its border keeps
// its mirror symmetry through the first one, so the second reads the first
// one's values of the pixels it reaches straight from the pixels further
// out, mirrored once; that holds while the two radii together are at most
// the image's extent along the axis.
#include "EdgeDetectionGPU/Include/Pixels.glsl"

#ifdef FRAGMENT
out vec4 fragColor;

#ifdef ERODE
#define EXTREME min
#define THEN_EXTREME max
#else
#define EXTREME max
#define THEN_EXTREME min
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
#if defined(THEN)
#if defined(THEN_RADIUS4)
  const int kThen = 4;
#elif defined(THEN_RADIUS2)
  const int kThen = 2;
#else
  const int kThen = 1;
#endif
  const int kReach = kRadius + kThen;
  float values[2 * kReach + 1];
  for (int k = -kReach; k <= kReach; ++k) values[k + kReach] = Fetch(_MainTex, p + axis * k).r;
  float result = 1.0 - v;
  for (int j = -kThen; j <= kThen; ++j) {
    float first = v;
    for (int i = -kRadius; i <= kRadius; ++i) first = EXTREME(first, values[i + j + kReach]);
    result = THEN_EXTREME(result, first);
  }
  v = result;
#else
  for (int i = -kRadius; i <= kRadius; ++i) v = EXTREME(v, Fetch(_MainTex, p + axis * i).r);
#endif
#else
  for (int y = -1; y <= 1; ++y) {
    for (int x = -1; x <= 1; ++x) v = EXTREME(v, Fetch(_MainTex, p + ivec2(x, y)).r);
  }
#endif
  fragColor = vec4(v, v, v, 1.0);
}
#endif
