// TambleEngine/Edit/Cutout: the crop photo (_TextureRGBCrop) where the
// pixel's layer (round(red * 255) of _TextureLayerDeltaE at the same
// position) has a non-zero _OpaqueLayers entry; transparent black where it
// has none, a zero entry, or no layer. Layer values past the array count
// as not opaque.
#include "UvVertex.glsl"
#include "TambleEngine/Edit/PhotoGeoCommon.glsl"
#pragma blend off
uniform sampler2D _TextureRGBCrop;
uniform sampler2D _TextureLayerDeltaE;
uniform float _OpaqueLayers[128];

#ifdef FRAGMENT
out vec4 fragColor;
void main() {
  int layer = LayerOf(texture(_TextureLayerDeltaE, v_uv));
  bool opaque = layer < 128 && _OpaqueLayers[layer] != 0.0;
  fragColor = opaque ? texture(_TextureRGBCrop, v_uv) : vec4(0.0);
}
#endif
