// EdgeDetectionGPU/CannyTracing: hysteresis of the thinned gradient
// (_CannyTex) with _Thresholds (low, high) by pointer jumping along the
// chains of steps from pixel to pixel (Include/TraceStep.glsl): taken
// straight from _CannyTex, or with TRACE_MAP from the trace map in
// _TraceTex. A candidate is a pixel of at least the low threshold; a seed
// counts its magnitude (with ANCHOR only on the anchors of _AnchorTex,
// elsewhere 0). The state of each pixel (the pair's texture) is a pointer to
// a pixel further along its chain, 12 bits per axis, and the largest seed
// met on the way, 8 bits:
//   r x & 255, g y & 255, b (x >> 8) | (y >> 8) << 4, a the seed.
// INIT_UV_MAG starts the chains along the clockwise steps, INIT_UV re-starts
// them along the counter-clockwise ones keeping the seeds found, TRACE jumps
// once (the reach doubles; with _Jumps n from 2 to 10, n times in one pass,
// which gives what n single passes give: the walk of 2^n pointers that they
// make; the walk stops early at the end of a chain), FINAL writes the edge
// image: candidates whose chain met a seed of at least the high threshold.
// A state whose seed reaches _FinalSeed (the high threshold, or above any
// seed for the full walks) is final: whoever meets it becomes an edge
// whatever lies further on, so its pointer is no longer followed, nor
// walked on. Without TRACE (no tracing passes) a candidate is
// an edge when it or one of its eight neighbours is a seed of at least the
// high threshold.
#include "EdgeDetectionGPU/Include/Pixels.glsl"
#include "EdgeDetectionGPU/Include/TraceStep.glsl"
uniform sampler2D _CannyTex;
uniform sampler2D _TraceTex;
uniform sampler2D _AnchorTex;
uniform vec4 _Thresholds;
uniform int _Jumps;
uniform float _FinalSeed;

#ifdef FRAGMENT
out vec4 fragColor;

// The seed of p (a pixel of the image, as every position handed on here),
// whose thinned gradient's texel is gradient.
float SeedOf(ivec2 p, vec4 gradient) {
#ifdef ANCHOR
  if (texelFetch(_AnchorTex, p, 0).r < 0.5) return 0.0;
#endif
  return gradient.r;
}
float Seed(ivec2 p) { return SeedOf(MirrorPixel(p, textureSize(_CannyTex, 0)), Fetch(_CannyTex, p)); }

#if defined(INIT_UV_MAG)
const bool kClockwise = true;
#else
const bool kClockwise = false;
#endif

// The next pixel of a candidate's chain: the step's pixel when it is a
// candidate, otherwise the candidate itself (the end of its chain).
// gradient, the thinned gradient's texel of p, becomes that of the pixel
// returned, so that what the later steps read of it is fetched once.
ivec2 Next(ivec2 p, inout vec4 gradient) {
#if defined(TRACE_MAP)
  ivec2 q = p + ivec2(floor(Fetch(_TraceTex, p).rg * 4.0 + 0.5)) - 2;
  q = MirrorPixel(q, textureSize(_CannyTex, 0));
  vec4 texel = texelFetch(_CannyTex, q, 0);
#else
  // No step gives a texel without magnitude.
  vec4 texel;
  ivec2 q = MirrorPixel(p + TraceStep(_CannyTex, p, gradient, kClockwise, texel), textureSize(_CannyTex, 0));
  if (texel.r <= 0.0) return p;
#endif
  if (texel.r >= _Thresholds.x) {
    gradient = texel;
    return q;
  }
  return p;
}

// A seed as the state stores it.
float StoredValue(float seed) { return floor(clamp(seed, 0.0, 1.0) * 255.0 + 0.5) / 255.0; }
bool IsFinal(float storedSeed) { return storedSeed >= _FinalSeed; }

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
  DecodeState(texelFetch(_MainTex, p, 0), ignored, seed);
  return seed;
}

// The seed a start pass takes in of a pixel: its own, or with INIT_UV the
// one its state has found.
float StartSeed(ivec2 p, vec4 gradient) {
#if defined(INIT_UV)
  return StoredSeed(p);
#else
  return SeedOf(p, gradient);
#endif
}

void main() {
  ivec2 p = Pixel();
#if defined(TRACE) && !defined(INIT_UV_MAG) && !defined(INIT_UV) && !defined(FINAL)
  // A walk keeps the state of a pixel that is no candidate as it is (its
  // own position and no seed, an end of a chain): no need to look.
  const bool candidate = true;
#else
  vec4 own = texelFetch(_CannyTex, p, 0);
  bool candidate = own.r >= _Thresholds.x;
#endif
  ivec2 pointer = p;
  float seed = 0.0;
#if defined(TRACE)
  if (candidate) {
#if defined(INIT_UV_MAG) || defined(INIT_UV)
    seed = StartSeed(p, own);
    if (!IsFinal(StoredValue(seed))) {
      vec4 gradient = own;
      pointer = Next(p, gradient);
      seed = max(seed, StartSeed(pointer, gradient));
#if !defined(SINGLE)
      pointer = Next(pointer, gradient);
      seed = max(seed, StartSeed(pointer, gradient));
#endif
    }
#else
    DecodeState(texelFetch(_MainTex, p, 0), pointer, seed);
    // Bounded by the parameter, the loop is not unrolled, and lanes leave it
    // at their chain's end or at a final seed: no full walk for every lane
    // of a block. Pointers are pixels of the image: no mirroring.
    int lookups = IsFinal(seed) ? 0 : 1 << clamp(_Jumps, 1, 10);
    for (int i = 1; i < lookups; ++i) {
      ivec2 ahead;
      float aheadSeed;
      DecodeState(texelFetch(_MainTex, pointer, 0), ahead, aheadSeed);
      seed = max(seed, aheadSeed);
      // The end of a chain points at itself: every later lookup is this one.
      if (ahead == pointer || IsFinal(seed)) break;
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
