// ShadowMaker/ShadowMapFinal: the 1024 × 8 final shadow map from the
// initial one (_ShadowMap). A column is an angle from -pi to pi; the
// initial map's part past pi belongs to the angles a turn lower, and the
// nearer of the two counts. The final map holds closeness, 1 - distance
// as a fraction of the radius: black (as the map is when shadows are off)
// means nothing blocks the light.
#pragma blend off
const float PI = 3.14159265;
const float ROWS = 8.0;

#ifdef VERTEX
layout(location = 0) in vec3 a_Position;
void main() { gl_Position = vec4(a_Position.xy, 0.0, 1.0); }
#endif

#ifdef FRAGMENT
uniform sampler2D _ShadowMap;
out vec4 fragColor;
void main() {
  float angle = gl_FragCoord.x / 1024.0 * 2.0 * PI - PI;
  float v = (floor(gl_FragCoord.y) + 0.5) / ROWS;
  float distance = texture(_ShadowMap, vec2((angle + PI) / (3.0 * PI), v)).r;
  float folded = (angle + 3.0 * PI) / (3.0 * PI);
  if (folded <= 1.0) distance = min(distance, texture(_ShadowMap, vec2(folded, v)).r);
  float closeness = 1.0 - distance;
  fragColor = vec4(closeness, closeness, closeness, 1.0);
}
#endif
