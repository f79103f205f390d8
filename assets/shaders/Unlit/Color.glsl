// Unlit/Color: _Color times the vertex colour, alpha blended.
#include "Common.glsl"
#pragma blend alpha
#pragma default _Color 1 1 1 1
uniform vec4 _Color;
VARYING vec4 v_color;

#ifdef VERTEX
void main() {
  v_color = a_Color * _Color;
  gl_Position = ObjectToClip(a_Position);
}
#endif

#ifdef FRAGMENT
out vec4 fragColor;
void main() { fragColor = v_color; }
#endif
