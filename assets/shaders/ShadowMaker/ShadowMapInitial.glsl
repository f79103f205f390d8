// ShadowMaker/ShadowMapInitial: draws one blocker segment into the row of
// one emitter (_EmitterIndex) of the 1536 × 8 initial shadow map. A column
// is an angle around the emitter, from -pi at the left edge to 2 pi at the
// right, so a segment across the -pi/pi seam lies whole within the map
// (its part past pi is folded back by the final pass). Each fragment holds
// the distance along its angle to the segment, as a fraction of the
// emitter's radius; the min blend keeps the nearest segment. The map is
// cleared to white: nothing in the way.
// _EmitterParams: emitter world x, y, angle (radians), radius.
#include "Common.glsl"
#pragma blend min
uniform vec4 _EmitterParams;
uniform int _EmitterIndex;
const float PI = 3.14159265;
const float ROWS = 8.0;

#ifdef VERTEX
flat out vec2 v_from;
flat out vec2 v_to;
void main() {
  vec2 here = (_ObjectToWorld * vec4(a_Position, 1.0)).xy;
  vec2 there = (_ObjectToWorld * vec4(a_TexCoord0, 0.0, 1.0)).xy;
  vec2 toHere = here - _EmitterParams.xy;
  vec2 toThere = there - _EmitterParams.xy;
  float angle = atan(toHere.y, toHere.x);
  float otherAngle = atan(toThere.y, toThere.x);
  // The end below zero moves a turn up when the segment crosses the seam.
  if (abs(angle - otherAngle) > PI && angle < 0.0) angle += 2.0 * PI;
  v_from = here;
  v_to = there;
  float x = (angle + PI) / (3.0 * PI) * 2.0 - 1.0;
  float y = (float(_EmitterIndex) + 0.5) / ROWS * 2.0 - 1.0;
  gl_Position = vec4(x, y, 0.0, 1.0);
}
#endif

#ifdef FRAGMENT
flat in vec2 v_from;
flat in vec2 v_to;
out vec4 fragColor;
float Cross(vec2 a, vec2 b) { return a.x * b.y - a.y * b.x; }
void main() {
  float angle = gl_FragCoord.x / 1536.0 * 3.0 * PI - PI;
  vec2 ray = vec2(cos(angle), sin(angle));
  vec2 segment = v_to - v_from;
  float denominator = Cross(ray, segment);
  float distance = 1.0;
  if (abs(denominator) > 1e-6) {
    float t = Cross(v_from - _EmitterParams.xy, segment) / denominator;
    float s = Cross(v_from - _EmitterParams.xy, ray) / denominator;
    // The ends are widened a little so that neighbouring segments meet.
    if (t >= 0.0 && s >= -0.01 && s <= 1.01) distance = clamp(t / max(_EmitterParams.w, 1e-4), 0.0, 1.0);
  } else {
    // Seen edge on: the nearer end.
    distance = clamp(min(length(v_from - _EmitterParams.xy), length(v_to - _EmitterParams.xy)) /
                     max(_EmitterParams.w, 1e-4), 0.0, 1.0);
  }
  fragColor = vec4(distance, distance, distance, 1.0);
}
#endif
