// TambleEngine/Play/Transparent: the drawn sheets, meshes and skins.
// _MainTex with transparency, tiled by _ScaleOffset (scale xy, offset zw),
// tinted by _Color and the vertex colour, plus _AddColor.
// ATLAS: the tiled coordinate stays inside the sprite's region _MinMax
// (min x, min y, max x, max y) of the atlas.
// SHADOWMAKER: lit by the two-dimensional lights (_EmitterCount of them,
// their parameters in _EmitterParams1..3, their shadows in _ShadowMapTex,
// a row each, holding closeness to the nearest blocker by angle) over
// _EmitterAmbient. LINE: a drawn line in _Color, its two sides at texture
// coordinates 0 and 1, without texture.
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
#ifdef SHADOWMAKER
#define EMITTERCOUNTMAX 8
uniform sampler2D _ShadowMapTex;
uniform vec4 _EmitterParams1[EMITTERCOUNTMAX];
uniform vec4 _EmitterParams2[EMITTERCOUNTMAX];
uniform vec4 _EmitterParams3[EMITTERCOUNTMAX];
uniform int _EmitterCount;
uniform float _EmitterAmbient;
VARYING vec2 v_world;
#endif
VARYING vec2 v_uv;
VARYING vec4 v_color;

#ifdef VERTEX
void main() {
  v_uv = TRANSFORM_TEX(a_TexCoord0, _ScaleOffset);
  v_color = a_Color * _Color;
  gl_Position = ObjectToClip(a_Position);
#ifdef SHADOWMAKER
  v_world = (_ObjectToWorld * vec4(a_Position, 1.0)).xy;
#endif
}
#endif

#ifdef FRAGMENT
out vec4 fragColor;
#ifdef SHADOWMAKER
const float PI = 3.14159265;
// The light of one emitter here: fall-off with distance and angle, times
// the share of a few neighbouring angles not hidden by a nearer blocker.
float EmitterLight(int i) {
  vec4 p1 = _EmitterParams1[i];
  vec4 p2 = _EmitterParams2[i];
  float radius = _EmitterParams3[i].x;
  vec2 toHere = v_world - p1.xy;
  float distance = length(toHere);
  if (distance >= radius) return 0.0;
  float reach = clamp(1.0 - (distance - p2.w) * p2.z, 0.0, 1.0);
  float light = pow(reach, p1.z);
  float angle = atan(toHere.y, toHere.x);
  float off = abs(mod(angle - p2.x + PI, 2.0 * PI) - PI);
  if (p2.y < PI) light *= pow(clamp(1.0 - off / max(p2.y, 1e-4), 0.0, 1.0), p1.w);
  float v = (float(i) + 0.5) / float(EMITTERCOUNTMAX);
  // Lines are blockers themselves: a point counts as lit up to a little past
  // the nearest blocker (the maps hold 8 bits).
  float allowance = 3.0 / 255.0 + 0.02 / radius;
  float lit = 0.0;
  for (int k = -2; k <= 2; ++k) {
    float u = fract((angle + PI) / (2.0 * PI) + float(k) * 0.0015);
    float blocker = 1.0 - texture(_ShadowMapTex, vec2(u, v)).r;
    lit += distance / radius <= blocker + allowance ? 1.0 : 0.0;
  }
  return light * lit / 5.0;
}
float Lighting() {
  float light = _EmitterAmbient;
  for (int i = 0; i < EMITTERCOUNTMAX; ++i) {
    if (i >= _EmitterCount) break;
    light += EmitterLight(i);
  }
  return clamp(light, 0.0, 1.0);
}
#endif
void main() {
#ifdef LINE
  vec4 color = _Color * v_color;
#else
  vec2 uv = v_uv;
#ifdef ATLAS
  uv = clamp(uv, _MinMax.xy, _MinMax.zw);
#endif
  vec4 color = texture(_MainTex, uv) * v_color;
#endif
#ifdef SHADOWMAKER
  color.rgb *= Lighting();
#endif
  fragColor = vec4(color.rgb + _AddColor.rgb * color.a, color.a);
}
#endif
