// TambleEngine/Edit/Draw: one brush stamp into the classic editor's mask.
// The brush texture's alpha is the coverage. Painted texels move towards
// red (1, 0, 0), erased ones (without PAINT) towards green (0, 1, 0); black
// is the untouched mask. The last stroke over a texel wins.
#include "UvVertex.glsl"
#pragma blend alpha

#ifdef FRAGMENT
out vec4 fragColor;
void main() {
  float coverage = texture(_MainTex, v_uv).a;
#ifdef PAINT
  fragColor = vec4(1.0, 0.0, 0.0, coverage);
#else
  fragColor = vec4(0.0, 1.0, 0.0, coverage);
#endif
}
#endif
