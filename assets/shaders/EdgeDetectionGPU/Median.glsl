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

#define SORT2(a, b) { int lo = min(a, b); b = max(a, b); a = lo; }
#define SORT3(a, b, c) SORT2(a, b) SORT2(b, c) SORT2(a, b)

int Median3(int a, int b, int c) { return max(min(a, b), min(max(a, b), c)); }

// Each column (v0 v3 v6, v1 v4 v7, v2 v5 v8) sorted; the median of the nine
// is then the median of the largest low, the median middle and the smallest
// high.
int MedianOfNine(int v0, int v1, int v2, int v3, int v4, int v5, int v6, int v7, int v8) {
  SORT3(v0, v3, v6) SORT3(v1, v4, v7) SORT3(v2, v5, v8)
  return Median3(max(max(v0, v1), v2), Median3(v3, v4, v5), min(min(v6, v7), v8));
}

ivec4 Bits(int x, int y) { return floatBitsToInt(texelFetch(_MainTex, ivec2(x, y), 0)); }

void main() {
  ivec2 p = Pixel();
  // One step past the border mirrors onto the border pixel itself, so the
  // neighbours' rows and columns are clamped once for all nine.
  ivec2 lo = max(p - 1, ivec2(0));
  ivec2 hi = min(p + 1, textureSize(_MainTex, 0) - 1);
  ivec4 t0 = Bits(lo.x, lo.y), t1 = Bits(p.x, lo.y), t2 = Bits(hi.x, lo.y);
  ivec4 t3 = Bits(lo.x, p.y), t4 = Bits(p.x, p.y), t5 = Bits(hi.x, p.y);
  ivec4 t6 = Bits(lo.x, hi.y), t7 = Bits(p.x, hi.y), t8 = Bits(hi.x, hi.y);
  // Channel after channel: the exchanges of one channel keep fewer values
  // alive at once than those of four side by side.
#if defined(PACKED)
  ivec4 m;
  for (int c = 0; c < 4; ++c) m[c] = MedianOfNine(t0[c], t1[c], t2[c], t3[c], t4[c], t5[c], t6[c], t7[c], t8[c]);
  fragColor = intBitsToFloat(m);
#else
  float v = intBitsToFloat(MedianOfNine(t0.r, t1.r, t2.r, t3.r, t4.r, t5.r, t6.r, t7.r, t8.r));
  fragColor = vec4(v, v, v, 1.0);
#endif
}
#endif
