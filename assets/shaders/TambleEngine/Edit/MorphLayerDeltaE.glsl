// TambleEngine/Edit/MorphLayerDeltaE: one closing step on the pixels of
// layer _CurrentLayerIndex: a pixel of another layer (or none) whose four
// edge neighbours ("_TexelWidth", "_TexelHeight" apart) belong to the layer
// at least three times joins it, with the mean difference of those
// neighbours. One-pixel notches and holes close; nothing else changes.
// Neighbours past the edge do not count.
#include "UvVertex.glsl"
#include "TambleEngine/Edit/PhotoGeoCommon.glsl"
#pragma blend off
uniform sampler2D _TextureLayerDeltaE;
uniform float _TexelWidth;
uniform float _TexelHeight;
uniform float _CurrentLayerIndex;

#ifdef FRAGMENT
out vec4 fragColor;
void main() {
  vec4 current = texture(_TextureLayerDeltaE, v_uv);
  int layer = int(_CurrentLayerIndex + 0.5);
  if (LayerOf(current) == layer) {
    fragColor = current;
    return;
  }
  vec2 offsets[4] = vec2[4](vec2(_TexelWidth, 0.0), vec2(-_TexelWidth, 0.0), vec2(0.0, _TexelHeight),
                            vec2(0.0, -_TexelHeight));
  int count = 0;
  float green = 0.0;
  for (int i = 0; i < 4; ++i) {
    vec2 uv = v_uv + offsets[i];
    if (uv.x < 0.0 || uv.x > 1.0 || uv.y < 0.0 || uv.y > 1.0) continue;
    vec4 neighbour = texture(_TextureLayerDeltaE, uv);
    if (LayerOf(neighbour) == layer) {
      ++count;
      green += neighbour.g;
    }
  }
  fragColor = count >= 3 ? vec4(float(layer) / 255.0, green / float(count), current.b, current.a) : current;
}
#endif
