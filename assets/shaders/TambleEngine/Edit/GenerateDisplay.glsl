// TambleEngine/Edit/GenerateDisplay: the photo (_MainTex) with the pixels of
// non-opaque layers made transparent. The layer of a pixel is read from
// _LayerTexture (red = layer value / 255) at the same normalised position,
// without filtering, so neighbouring layer values never mix. A layer value
// whose _OpaqueLayers entry is 0 gives alpha 0; pixels of no layer (255)
// keep their colour.
#include "UvVertex.glsl"
#pragma blend off
uniform sampler2D _LayerTexture;
uniform float _OpaqueLayers[64];

#ifdef FRAGMENT
out vec4 fragColor;
void main() {
  vec4 colour = texture(_MainTex, v_uv);
  ivec2 size = textureSize(_LayerTexture, 0);
  ivec2 texel = clamp(ivec2(v_uv * vec2(size)), ivec2(0), size - 1);
  int layer = int(floor(texelFetch(_LayerTexture, texel, 0).r * 255.0 + 0.5));
  if (layer < 64 && _OpaqueLayers[layer] == 0.0) colour.a = 0.0;
  fragColor = colour;
}
#endif
