// TambleEngine/Edit/GenerateHighlight: marks the pixels of chosen layers in
// a layer texture (_MainTex, red = layer value / 255). A pixel whose layer
// has a non-zero _HighlightLayers entry becomes opaque white; every other
// pixel, and every pixel of no layer (255), transparent black.
#include "UvVertex.glsl"
#pragma blend off
uniform float _HighlightLayers[64];

#ifdef FRAGMENT
out vec4 fragColor;
void main() {
  ivec2 size = textureSize(_MainTex, 0);
  ivec2 texel = clamp(ivec2(v_uv * vec2(size)), ivec2(0), size - 1);
  int layer = int(floor(texelFetch(_MainTex, texel, 0).r * 255.0 + 0.5));
  bool marked = layer < 64 && _HighlightLayers[layer] != 0.0;
  fragColor = marked ? vec4(1.0) : vec4(0.0);
}
#endif
