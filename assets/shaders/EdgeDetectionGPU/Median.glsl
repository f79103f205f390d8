// EdgeDetectionGPU/Median: 3 x 3 median of the intensity (red), written as
// an intensity image. A line must be at least two pixels wide to survive.
// PACKED: the median of each of the four channels on its own (a packed
// intensity image of Gray's PACKED form).
//
// The values are sorted as the whole numbers of their 8-bit steps: the
// median is one of the nine, so it comes out as it went in, and integer
// exchanges cost a fraction of floating-point ones here.
#include "EdgeDetectionGPU/Include/Pixels.glsl"

#ifdef FRAGMENT
out vec4 fragColor;

#if defined(PACKED)
#define VALUE ivec4
#define CHANNEL
#else
#define VALUE int
#define CHANNEL .r
#endif
#define SORT2(a, b) { VALUE lo = min(a, b); b = max(a, b); a = lo; }

ivec4 Steps(ivec2 p) { return ivec4(Fetch(_MainTex, p) * 255.0 + 0.5); }

void main() {
  ivec2 p = Pixel();
  VALUE v0 = Steps(p + ivec2(-1, -1))CHANNEL, v1 = Steps(p + ivec2(0, -1))CHANNEL;
  VALUE v2 = Steps(p + ivec2(1, -1))CHANNEL, v3 = Steps(p + ivec2(-1, 0))CHANNEL;
  VALUE v4 = Steps(p)CHANNEL, v5 = Steps(p + ivec2(1, 0))CHANNEL;
  VALUE v6 = Steps(p + ivec2(-1, 1))CHANNEL, v7 = Steps(p + ivec2(0, 1))CHANNEL;
  VALUE v8 = Steps(p + ivec2(1, 1))CHANNEL;
  // The 19-exchange median network of nine values; the median ends in v4.
  SORT2(v1, v2) SORT2(v4, v5) SORT2(v7, v8) SORT2(v0, v1) SORT2(v3, v4) SORT2(v6, v7)
  SORT2(v1, v2) SORT2(v4, v5) SORT2(v7, v8) SORT2(v0, v3) SORT2(v5, v8) SORT2(v4, v7)
  SORT2(v3, v6) SORT2(v1, v4) SORT2(v2, v5) SORT2(v4, v7) SORT2(v4, v2) SORT2(v6, v4)
  SORT2(v4, v2)
#if defined(PACKED)
  fragColor = vec4(v4) / 255.0;
#else
  float v = float(v4) / 255.0;
  fragColor = vec4(v, v, v, 1.0);
#endif
}
#endif
