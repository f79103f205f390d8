// TambleEngine/Edit/CropDisplay: the crop page's photo. Inside the crop
// quad _Polyline (four corners x, y in normalised photo coordinates) the
// photo shows as it is; outside it is dimmed towards the desk's ink so the
// player sees what the sheet will keep.
#include "UvVertex.glsl"
#pragma blend off
uniform float _Polyline[8];

#ifdef FRAGMENT
out vec4 fragColor;

bool Inside(vec2 p) {
  bool inside = false;
  for (int i = 0, j = 3; i < 4; j = i++) {
    vec2 a = vec2(_Polyline[2 * i], _Polyline[2 * i + 1]);
    vec2 b = vec2(_Polyline[2 * j], _Polyline[2 * j + 1]);
    if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
  }
  return inside;
}

void main() {
  vec4 photo = texture(_MainTex, v_uv);
  if (Inside(v_uv)) {
    fragColor = vec4(photo.rgb, 1.0);
  } else {
    fragColor = vec4(mix(photo.rgb, vec3(0.10, 0.11, 0.16), 0.6), 1.0);
  }
}
#endif
