// EdgeDetectionGPU/Median: 3 x 3 median of the intensity (red), written as
// an intensity image. A line must be at least two pixels wide to survive.
// PACKED: the median of each of the four channels on its own (a packed
// intensity image of Gray's PACKED form).
#include "EdgeDetectionGPU/Include/Pixels.glsl"

#ifdef FRAGMENT
out vec4 fragColor;

#if defined(PACKED)
#define VALUE vec4
#define CHANNEL
#else
#define VALUE float
#define CHANNEL .r
#endif
#define SORT2(a, b) { VALUE lo = min(a, b); b = max(a, b); a = lo; }

void main() {
  ivec2 p = Pixel();
  VALUE v0 = Fetch(_MainTex, p + ivec2(-1, -1))CHANNEL, v1 = Fetch(_MainTex, p + ivec2(0, -1))CHANNEL;
  VALUE v2 = Fetch(_MainTex, p + ivec2(1, -1))CHANNEL, v3 = Fetch(_MainTex, p + ivec2(-1, 0))CHANNEL;
  VALUE v4 = Fetch(_MainTex, p)CHANNEL, v5 = Fetch(_MainTex, p + ivec2(1, 0))CHANNEL;
  VALUE v6 = Fetch(_MainTex, p + ivec2(-1, 1))CHANNEL, v7 = Fetch(_MainTex, p + ivec2(0, 1))CHANNEL;
  VALUE v8 = Fetch(_MainTex, p + ivec2(1, 1))CHANNEL;
  // The 19-exchange median network of nine values; the median ends in v4.
  SORT2(v1, v2) SORT2(v4, v5) SORT2(v7, v8) SORT2(v0, v1) SORT2(v3, v4) SORT2(v6, v7)
  SORT2(v1, v2) SORT2(v4, v5) SORT2(v7, v8) SORT2(v0, v3) SORT2(v5, v8) SORT2(v4, v7)
  SORT2(v3, v6) SORT2(v1, v4) SORT2(v2, v5) SORT2(v4, v7) SORT2(v4, v2) SORT2(v6, v4)
  SORT2(v4, v2)
#if defined(PACKED)
  fragColor = v4;
#else
  fragColor = vec4(v4, v4, v4, 1.0);
#endif
}
#endif
