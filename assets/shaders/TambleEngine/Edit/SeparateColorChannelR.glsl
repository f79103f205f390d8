// TambleEngine/Edit/SeparateColorChannelR: the red channel of _MainTex as
// an opaque grey (red in red, green and blue; alpha 1).
#include "UvVertex.glsl"
#pragma blend off

#ifdef FRAGMENT
out vec4 fragColor;
void main() {
  float red = texture(_MainTex, v_uv).r;
  fragColor = vec4(red, red, red, 1.0);
}
#endif
