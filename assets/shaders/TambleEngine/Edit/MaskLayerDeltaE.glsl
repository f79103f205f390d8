// TambleEngine/Edit/MaskLayerDeltaE: applies the classic editor's paint and
// erase mask (_TextureMask, drawn by TambleEngine/Edit/Draw: black
// untouched, towards red where painted, towards green where erased). Where
// the stronger of red and green exceeds one half, a painted pixel goes to
// layer 1 with difference 0 and an erased one to no layer (red and green
// 1); elsewhere the layer texel is kept.
#include "UvVertex.glsl"
#pragma blend off
uniform sampler2D _TextureMask;
uniform sampler2D _TextureLayerDeltaE;

#ifdef FRAGMENT
out vec4 fragColor;
void main() {
  vec4 current = texture(_TextureLayerDeltaE, v_uv);
  vec4 mask = texture(_TextureMask, v_uv);
  if (mask.r > 0.5 && mask.r >= mask.g) {
    fragColor = vec4(1.0 / 255.0, 0.0, current.b, current.a);
  } else if (mask.g > 0.5) {
    fragColor = vec4(1.0, 1.0, current.b, current.a);
  } else {
    fragColor = current;
  }
}
#endif
