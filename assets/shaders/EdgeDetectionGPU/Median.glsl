// EdgeDetectionGPU/Median: 3 x 3 median of the intensity (red), written as
// an intensity image. A line must be at least two pixels wide to survive.
// PACKED: the median of each of the four channels on its own (a packed
// intensity image of Gray's PACKED form).
//
// The values are ordered by their bit patterns: for floats of 0 and above
// that is the order of the values, the median is one of the nine and comes
// out exactly as it went in, and integer exchanges cost a fraction of
// floating-point ones here.
// The fetched values are used at full precision: of the default low one
// the compiler rounds every tap to half floats and back.
precision highp sampler2D;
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
#define SORT3(a, b, c) SORT2(a, b) SORT2(b, c) SORT2(a, b)

VALUE Bits(int x, int y) { return floatBitsToInt(texelFetch(_MainTex, ivec2(x, y), 0)CHANNEL); }

VALUE Median3(VALUE a, VALUE b, VALUE c) { return max(min(a, b), min(max(a, b), c)); }

void main() {
  ivec2 p = Pixel();
  // One step past the border mirrors onto the border pixel itself, so the
  // neighbours' rows and columns are clamped once for all nine.
  ivec2 lo = max(p - 1, ivec2(0));
  ivec2 hi = min(p + 1, textureSize(_MainTex, 0) - 1);
  VALUE v0 = Bits(lo.x, lo.y), v1 = Bits(p.x, lo.y), v2 = Bits(hi.x, lo.y);
  VALUE v3 = Bits(lo.x, p.y), v4 = Bits(p.x, p.y), v5 = Bits(hi.x, p.y);
  VALUE v6 = Bits(lo.x, hi.y), v7 = Bits(p.x, hi.y), v8 = Bits(hi.x, hi.y);
  // Each column sorted; the median of the nine is then the median of the
  // largest low, the median middle and the smallest high.
  SORT3(v0, v3, v6) SORT3(v1, v4, v7) SORT3(v2, v5, v8)
  VALUE m = Median3(max(max(v0, v1), v2), Median3(v3, v4, v5), min(min(v6, v7), v8));
#if defined(PACKED)
  fragColor = intBitsToFloat(m);
#else
  float v = intBitsToFloat(m);
  fragColor = vec4(v, v, v, 1.0);
#endif
}
#endif
