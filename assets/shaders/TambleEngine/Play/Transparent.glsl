// TambleEngine/Play/Transparent: the drawn sheets, meshes and skins.
// _MainTex with transparency, tiled by _ScaleOffset (scale xy, offset zw),
// tinted by _Color and the vertex colour, plus _AddColor.
// ATLAS: the tiled coordinate stays inside the sprite's region _MinMax
// (min x, min y, max x, max y) of the atlas.
// SHADOWMAKER and LINE select the lit line variant of the shadow renderer;
// until that renderer feeds them they draw as the plain variant.
#include "Common.glsl"
#pragma blend alpha
#pragma default _Color 1 1 1 1
#pragma default _ScaleOffset 1 1 0 0
#pragma default _MinMax 0 0 1 1
uniform sampler2D _MainTex;
uniform vec4 _ScaleOffset;
uniform vec4 _Color;
uniform vec4 _AddColor;
#ifdef ATLAS
uniform vec4 _MinMax;
#endif
VARYING vec2 v_uv;
VARYING vec4 v_color;

#ifdef VERTEX
void main() {
  v_uv = TRANSFORM_TEX(a_TexCoord0, _ScaleOffset);
  v_color = a_Color * _Color;
  gl_Position = ObjectToClip(a_Position);
}
#endif

#ifdef FRAGMENT
out vec4 fragColor;
void main() {
  vec2 uv = v_uv;
#ifdef ATLAS
  uv = clamp(uv, _MinMax.xy, _MinMax.zw);
#endif
  vec4 color = texture(_MainTex, uv) * v_color;
  fragColor = vec4(color.rgb + _AddColor.rgb * color.a, color.a);
}
#endif
