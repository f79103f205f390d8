// TambleEngine/Edit/CropLayerDeltaE: keeps the layer texel where the pixel's
// normalised position lies inside the polygon _Polyline (four corners x, y
// in order, y from the bottom; even-odd rule, so a crossed quad keeps its
// two lobes); outside, the pixel has no layer (red 1) and the largest
// difference (green 1). The photo (_TextureColor) is not read.
#include "UvVertex.glsl"
#pragma blend off
uniform sampler2D _TextureLayerDeltaE;
#include "TambleEngine/Edit/CropQuad.glsl"

#ifdef FRAGMENT
out vec4 fragColor;

void main() {
  vec4 current = texture(_TextureLayerDeltaE, v_uv);
  fragColor = Inside(v_uv) ? current : vec4(1.0, 1.0, current.b, current.a);
}
#endif
