// UvVertex.glsl: the vertex stage of passes that read _MainTex at the
// mesh's first texture coordinate.
#include "Common.glsl"
uniform sampler2D _MainTex;
VARYING vec2 v_uv;

#ifdef VERTEX
void main() {
  v_uv = a_TexCoord0;
  gl_Position = ObjectToClip(a_Position);
}
#endif
