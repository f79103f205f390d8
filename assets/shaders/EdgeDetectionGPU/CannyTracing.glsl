// EdgeDetectionGPU/CannyTracing: hysteresis of the thinned gradient
// (_CannyTex) with _Thresholds (low, high) by pointer jumping along the
// trace map (_TraceTex). A candidate is a pixel of at least the low
// threshold; a seed counts its magnitude (with ANCHOR only on the anchors
// of _AnchorTex, elsewhere 0). The state of each pixel (the pair's texture)
// is a pointer to a pixel further along its chain, 12 bits per axis, and
// the largest seed met on the way, 8 bits:
//   r x & 255, g y & 255, b (x >> 8) | (y >> 8) << 4, a the seed.
// INIT_UV_MAG starts the chains from the first trace map, INIT_UV re-starts
// them from the second one keeping the seeds found, TRACE jumps once (the
// reach doubles; with _Jumps n from 2 to 5, n times in one pass,
// which gives what n single passes give: the walk of 2^n pointers that they
// make; the walk stops early at the end of a chain), FINAL
// writes the edge image: candidates whose chain met a seed of at least the
// high threshold. Without TRACE (no tracing passes) a
// candidate is an edge when it or one of its eight neighbours is a seed of
// at least the high threshold.
#include "EdgeDetectionGPU/Include/Pixels.glsl"
uniform sampler2D _CannyTex;
uniform sampler2D _TraceTex;
uniform sampler2D _AnchorTex;
uniform vec4 _Thresholds;
uniform int _Jumps;

#ifdef FRAGMENT
out vec4 fragColor;


float Magnitude(ivec2 p) { return Fetch(_CannyTex, p).r; }
bool IsCandidate(ivec2 p) { return Magnitude(p) >= _Thresholds.x; }

float Seed(ivec2 p) {
#ifdef ANCHOR
  if (Fetch(_AnchorTex, p).r < 0.5) return 0.0;
#endif
  return Magnitude(p);
}

ivec2 Next(ivec2 p) {
  ivec2 q = p + ivec2(floor(Fetch(_TraceTex, p).rg * 4.0 + 0.5)) - 2;
  q = MirrorPixel(q, textureSize(_CannyTex, 0));
  return IsCandidate(q) ? q : p;
}

vec4 EncodeState(ivec2 p, float seed) {
  uint x = uint(p.x), y = uint(p.y);
  uint high = ((x >> 8u) & 15u) | (((y >> 8u) & 15u) << 4u);
  return vec4(float(x & 255u), float(y & 255u), float(high), floor(clamp(seed, 0.0, 1.0) * 255.0 + 0.5)) / 255.0;
}

void DecodeState(vec4 v, out ivec2 p, out float seed) {
  uvec4 b = uvec4(floor(v * 255.0 + 0.5));
  p = ivec2(int(b.r | ((b.b & 15u) << 8u)), int(b.g | ((b.b >> 4u) << 8u)));
  seed = float(b.a) / 255.0;
}

float StoredSeed(ivec2 p) {
  ivec2 ignored;
  float seed;
  DecodeState(Fetch(_MainTex, p), ignored, seed);
  return seed;
}

void main() {
  ivec2 p = Pixel();
  bool candidate = IsCandidate(p);
  ivec2 pointer = p;
  float seed = 0.0;
#if defined(TRACE)
  if (candidate) {
#if defined(INIT_UV_MAG)
    ivec2 q1 = Next(p);
    pointer = Next(q1);
    seed = max(Seed(p), max(Seed(q1), Seed(pointer)));
#elif defined(INIT_UV)
    ivec2 q1 = Next(p);
    pointer = Next(q1);
    seed = max(StoredSeed(p), max(StoredSeed(q1), StoredSeed(pointer)));
#else
    DecodeState(Fetch(_MainTex, p), pointer, seed);
    // Bounded by the parameter, the loop is not unrolled, and lanes leave it
    // at their chain's end: no full walk for every lane of a block.
    int lookups = 1 << clamp(_Jumps, 1, 5);
    for (int i = 1; i < lookups; ++i) {
      ivec2 ahead;
      float aheadSeed;
      DecodeState(Fetch(_MainTex, pointer), ahead, aheadSeed);
      seed = max(seed, aheadSeed);
      // The end of a chain points at itself: every later lookup is this one.
      if (ahead == pointer) break;
      pointer = ahead;
    }
#endif
  }
#else
  if (candidate) {
    for (int y = -1; y <= 1; ++y) {
      for (int x = -1; x <= 1; ++x) seed = max(seed, Seed(p + ivec2(x, y)));
    }
  }
#endif
#ifdef FINAL
  fragColor = EdgeColor(candidate && seed >= _Thresholds.y);
#else
  fragColor = EncodeState(pointer, seed);
#endif
}
#endif
