// TambleEngine/Edit/GetPixel: writes the sampled _MainTex unchanged (the
// read-back of textures that keep no pixels on the CPU side).
#include "Common.glsl"
#pragma blend off
uniform sampler2D _MainTex;
VARYING vec2 v_uv;

#ifdef VERTEX
void main() {
  v_uv = a_TexCoord0;
  gl_Position = ObjectToClip(a_Position);
}
#endif

#ifdef FRAGMENT
out vec4 fragColor;
void main() { fragColor = texture(_MainTex, v_uv); }
#endif
