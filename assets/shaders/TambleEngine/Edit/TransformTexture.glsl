// TambleEngine/Edit/TransformTexture: draws _MainTex through _TransformMat
// about the image centre, so that a camera image that arrives rotated or
// mirrored is drawn upright and unmirrored. The matrix turns the target's
// coordinates into the source's: rotation in degrees about z, scale -1 on y
// for a vertically mirrored feed.
#include "UvVertex.glsl"
#pragma blend off
uniform mat4 _TransformMat;

#ifdef FRAGMENT
out vec4 fragColor;
void main() {
  vec2 source = (_TransformMat * vec4(v_uv - 0.5, 0.0, 1.0)).xy + 0.5;
  fragColor = texture(_MainTex, source);
}
#endif
