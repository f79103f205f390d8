// TambleEngine/Edit/Polyline: the sheet's corners as passes read them
// (included, never drawn with): _Polyline holds four corners x, y in order,
// y from the bottom, in normalised photo coordinates.
uniform float _Polyline[8];

// Even-odd rule, so a crossed quad keeps its two lobes.
bool InsidePolyline(vec2 p) {
  bool inside = false;
  for (int i = 0, j = 3; i < 4; j = i++) {
    vec2 a = vec2(_Polyline[2 * i], _Polyline[2 * i + 1]);
    vec2 b = vec2(_Polyline[2 * j], _Polyline[2 * j + 1]);
    if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
  }
  return inside;
}
