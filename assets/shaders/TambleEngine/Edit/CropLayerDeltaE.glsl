// TambleEngine/Edit/CropLayerDeltaE: keeps the layer texel where the pixel's
// normalised position lies inside the polygon _Polyline (four corners x, y
// in order, y from the bottom; even-odd rule, so a crossed quad keeps its
// two lobes); outside, the pixel has no layer (red 1) and the largest
// difference (green 1). The photo (_TextureColor) is not read.
#include "UvVertex.glsl"
#pragma blend off
uniform sampler2D _TextureLayerDeltaE;
uniform float _Polyline[8];

#ifdef FRAGMENT
out vec4 fragColor;

bool Inside(vec2 p) {
  bool inside = false;
  for (int i = 0, j = 3; i < 4; j = i++) {
    vec2 a = vec2(_Polyline[2 * i], _Polyline[2 * i + 1]);
    vec2 b = vec2(_Polyline[2 * j], _Polyline[2 * j + 1]);
    if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
  }
  return inside;
}

void main() {
  vec4 current = texture(_TextureLayerDeltaE, v_uv);
  fragColor = Inside(v_uv) ? current : vec4(1.0, 1.0, current.b, current.a);
}
#endif
