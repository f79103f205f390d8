// UI/Default: canvas graphics. _MainTex (white when unset) times the vertex
// colour, which carries the graphic's colour, tint and canvas-group alpha;
// straight alpha, blended over what is already drawn.
#include "Common.glsl"
#pragma blend alpha
uniform sampler2D _MainTex;
VARYING vec2 v_uv;
VARYING vec4 v_color;

#ifdef VERTEX
void main() {
  v_uv = a_TexCoord0;
  v_color = a_Color;
  gl_Position = ObjectToClip(a_Position);
}
#endif

#ifdef FRAGMENT
out vec4 fragColor;
void main() { fragColor = texture(_MainTex, v_uv) * v_color; }
#endif
