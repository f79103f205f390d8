// Unlit/Texture: _MainTex (tiled by _MainTex_ST) tinted by _Color and the
// vertex colour, alpha blended.
#include "Common.glsl"
#pragma blend alpha
#pragma default _Color 1 1 1 1
uniform sampler2D _MainTex;
uniform vec4 _MainTex_ST;
uniform vec4 _Color;
VARYING vec2 v_uv;
VARYING vec4 v_color;

#ifdef VERTEX
void main() {
  v_uv = TRANSFORM_TEX(a_TexCoord0, _MainTex_ST);
  v_color = a_Color * _Color;
  gl_Position = ObjectToClip(a_Position);
}
#endif

#ifdef FRAGMENT
out vec4 fragColor;
void main() { fragColor = texture(_MainTex, v_uv) * v_color; }
#endif
