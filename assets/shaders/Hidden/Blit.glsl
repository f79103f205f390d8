// Hidden/Blit: copies _MainTex onto the target unchanged.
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
