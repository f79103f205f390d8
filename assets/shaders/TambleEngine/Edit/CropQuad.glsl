// CropQuad.glsl: the crop quad _Polyline (four corners x, y in order in
// normalised photo coordinates, y from the bottom) and whether a point lies
// inside it (even-odd rule, so a crossed quad keeps its two lobes).
uniform float _Polyline[8];

#ifdef FRAGMENT
bool Inside(vec2 p) {
  bool inside = false;
  for (int i = 0, j = 3; i < 4; j = i++) {
    vec2 a = vec2(_Polyline[2 * i], _Polyline[2 * i + 1]);
    vec2 b = vec2(_Polyline[2 * j], _Polyline[2 * j + 1]);
    if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
  }
  return inside;
}
#endif
