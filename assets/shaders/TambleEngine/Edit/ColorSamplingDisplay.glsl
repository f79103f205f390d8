// TambleEngine/Edit/ColorSamplingDisplay: the photo (_MainTex) as the
// colour-sampling page shows it. Outside the sheet's corners (_Polyline:
// four corners x, y in order, y from the bottom) the photo is shaded towards
// the desk, so the player sees what the sheet keeps. The pixels whose layer
// in _TextureLayerDeltaE (red = layer value / 255, read without filtering)
// is _LayerIndexHighlight are tinted with the accent colour by
// _FactorHighlight (0: no tint).
#include "UvVertex.glsl"
#include "TambleEngine/Edit/Polyline.glsl"
#pragma blend off
uniform sampler2D _TextureLayerDeltaE;
uniform float _LayerIndexHighlight;
uniform float _FactorHighlight;

#ifdef FRAGMENT
out vec4 fragColor;

const vec3 desk = vec3(0.13, 0.15, 0.20);
const vec3 accent = vec3(0.95, 0.50, 0.23);

void main() {
  vec4 colour = texture(_MainTex, v_uv);
  if (_FactorHighlight > 0.0 && _LayerIndexHighlight >= 0.0) {
    ivec2 size = textureSize(_TextureLayerDeltaE, 0);
    ivec2 texel = clamp(ivec2(v_uv * vec2(size)), ivec2(0), size - 1);
    float layer = floor(texelFetch(_TextureLayerDeltaE, texel, 0).r * 255.0 + 0.5);
    if (abs(layer - _LayerIndexHighlight) < 0.5) {
      colour.rgb = mix(colour.rgb, accent, 0.75 * _FactorHighlight);
      colour.a = max(colour.a, _FactorHighlight);
    }
  }
  if (!InsidePolyline(v_uv)) colour.rgb = mix(colour.rgb, desk, 0.55);
  fragColor = colour;
}
#endif
