// TambleEngine/Edit/CannyToLayer: an edge map (_MainTex, edge pixels bright
// in red) as a layer texture. Drawn lines go to layer 1, the layer that
// makes ground in the classic editor's two-layer map behaviour; every other
// pixel goes to layer 0, the background. Green (the colour difference) is 0:
// the assignment is certain.
#include "UvVertex.glsl"
#pragma blend off

#ifdef FRAGMENT
out vec4 fragColor;
void main() {
  bool edge = texture(_MainTex, v_uv).r > 0.5;
  fragColor = vec4(edge ? 1.0 / 255.0 : 0.0, 0.0, 0.0, 1.0);
}
#endif
