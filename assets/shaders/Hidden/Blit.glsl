// Hidden/Blit: copies _MainTex onto the target unchanged.
#include "UvVertex.glsl"
#pragma blend off

#ifdef FRAGMENT
out vec4 fragColor;
void main() { fragColor = texture(_MainTex, v_uv); }
#endif
