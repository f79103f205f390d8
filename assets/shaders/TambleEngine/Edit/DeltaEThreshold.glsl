// TambleEngine/Edit/DeltaEThreshold: over a layer texture (_MainTex: red =
// layer value / 255, green = colour difference), the pixels of the layer
// whose value arrives in the second texture coordinate and whose stored
// difference exceeds _Threshold lose their layer (red and green 1); every
// other texel is written unchanged. The texture is read at the position
// the full-screen quad covers, whatever uvs the quad carries, so the
// layer texture is never flipped.
#include "Common.glsl"
#pragma blend off
uniform sampler2D _MainTex;
uniform float _Threshold;
VARYING vec2 v_uv;
VARYING float v_layer;

#ifdef VERTEX
void main() {
  gl_Position = ObjectToClip(a_Position);
  v_uv = gl_Position.xy / gl_Position.w * 0.5 + 0.5;
  v_layer = a_TexCoord1.x;
}
#endif

#ifdef FRAGMENT
out vec4 fragColor;
void main() {
  vec4 texel = texture(_MainTex, v_uv);
  bool inLayer = abs(texel.r - v_layer) < 0.5 / 255.0;
  fragColor = inLayer && texel.g > _Threshold ? vec4(1.0, 1.0, texel.b, texel.a) : texel;
}
#endif
