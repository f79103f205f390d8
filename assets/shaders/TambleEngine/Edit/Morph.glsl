// TambleEngine/Edit/Morph: one dilation step of the layers flagged in
// _TargetLayers (one float per layer value, _LayerCount of them, at most 64)
// over the layer texture _MainTex, with a K x K window (keyword x3 .. x19,
// odd sizes; x1 without one). A pixel whose layer is flagged keeps its
// texel; any other pixel takes the flagged layer most frequent in its
// window (the lower value on ties) with difference 0, or stays as it is
// when the window holds none. Texels past the edge are clamped to it.
#include "UvVertex.glsl"
#include "TambleEngine/Edit/PhotoGeoCommon.glsl"
#pragma blend off
uniform float _TexelWidth;
uniform float _TexelHeight;
uniform float _LayerCount;
uniform float _TargetLayers[64];

#if defined(x19)
#define KERNEL 19
#elif defined(x17)
#define KERNEL 17
#elif defined(x15)
#define KERNEL 15
#elif defined(x13)
#define KERNEL 13
#elif defined(x11)
#define KERNEL 11
#elif defined(x9)
#define KERNEL 9
#elif defined(x7)
#define KERNEL 7
#elif defined(x5)
#define KERNEL 5
#elif defined(x3)
#define KERNEL 3
#else
#define KERNEL 1
#endif

#ifdef FRAGMENT
out vec4 fragColor;

bool Flagged(int layer, int layerCount) { return layer < layerCount && _TargetLayers[layer] != 0.0; }

void main() {
  vec4 current = texture(_MainTex, v_uv);
  int layerCount = min(int(_LayerCount + 0.5), 64);
  if (Flagged(LayerOf(current), layerCount)) {
    fragColor = current;
    return;
  }
  ivec2 size = textureSize(_MainTex, 0);
  ivec2 centre = ivec2(floor(v_uv * vec2(size)));
  int counts[64];
  for (int i = 0; i < 64; ++i) counts[i] = 0;
  int r = (KERNEL - 1) / 2;
  for (int dy = -r; dy <= r; ++dy) {
    for (int dx = -r; dx <= r; ++dx) {
      ivec2 p = clamp(centre + ivec2(dx, dy), ivec2(0), size - 1);
      int layer = LayerOf(texelFetch(_MainTex, p, 0));
      if (Flagged(layer, layerCount)) ++counts[layer];
    }
  }
  int best = -1;
  for (int i = 0; i < 64; ++i) {
    if (counts[i] > 0 && (best < 0 || counts[i] > counts[best])) best = i;
  }
  fragColor = best < 0 ? current : vec4(float(best) / 255.0, 0.0, current.b, current.a);
}
#endif
