#include "platform/physics/ConvexDecomposition.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <unordered_map>

namespace Platform::Physics {

namespace {

// Work in double: inputs are floats, so their differences and the cross
// products below are exact enough for sign tests.
struct Point {
  double x;
  double y;
  bool operator==(const Point&) const = default;
};

using Ring = std::vector<Point>;

// Outlines come from other players' levels: these bounds keep the work
// (quadratic in the points of a path) to a fraction of a second whatever
// they hold. Traced and simplified outlines stay far below them.
constexpr std::size_t kMaxPathPoints = 2048;
constexpr std::size_t kMaxTotalPoints = 16384;
constexpr std::size_t kMaxPaths = 1024;
// Ear tests per vertex before a tangled ring is finished by clipping its
// convex corners without looking further.
constexpr long kEarTestsPerVertex = 8;

double Cross(const Point& o, const Point& a, const Point& b) {
  return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

double Distance(const Point& a, const Point& b) { return std::hypot(b.x - a.x, b.y - a.y); }

double Area(const Ring& ring) {
  double area = 0.0;
  for (std::size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
    area += ring[j].x * ring[i].y - ring[i].x * ring[j].y;
  }
  return area * 0.5;
}

// Lengths below this are noise at the outlines' size.
struct Tolerance {
  double length;
};

// b lies on the line through a and c (within the tolerance), or a and c coincide.
bool Collinear(const Point& a, const Point& b, const Point& c, const Tolerance& tol) {
  return std::abs(Cross(a, b, c)) <= tol.length * std::max(Distance(a, c), tol.length);
}

bool ConvexTurn(const Point& a, const Point& b, const Point& c, const Tolerance& tol) {
  return Cross(a, b, c) > tol.length * std::max(Distance(a, c), tol.length);
}

bool Degenerate(const Point& a, const Point& b, const Point& c, const Tolerance& tol) {
  return Distance(a, b) <= tol.length || Collinear(a, b, c, tol);
}

// Drops non-finite and repeated points, collinear points and spikes; an
// empty ring means nothing with area is left.
// Takes every stride-th point, and more sparsely when the path is still too long.
Ring CleanPath(const std::vector<Vec2>& path, std::size_t stride, const Tolerance& tol) {
  Ring out;
  stride = std::max({stride, std::size_t{1}, (path.size() + kMaxPathPoints - 1) / kMaxPathPoints});
  out.reserve(path.size() / stride + 1);
  for (std::size_t index = 0; index < path.size(); index += stride) {
    const Vec2 v = path[index];
    if (!v.IsFinite()) continue;
    const Point p{v.x, v.y};
    if (!out.empty() && Distance(out.back(), p) <= tol.length) continue;
    out.push_back(p);
    while (out.size() >= 3 && Degenerate(out[out.size() - 3], out[out.size() - 2], out.back(), tol)) {
      out.erase(out.end() - 2);
    }
  }
  // The seam between the last and the first point.
  for (bool changed = true; changed && out.size() >= 3;) {
    changed = false;
    if (Distance(out.back(), out.front()) <= tol.length) {
      out.pop_back();
      changed = true;
    } else if (Collinear(out[out.size() - 2], out.back(), out.front(), tol)) {
      out.pop_back();
      changed = true;
    } else if (Collinear(out.back(), out.front(), out[1], tol)) {
      out.erase(out.begin());
      changed = true;
    }
  }
  if (out.size() < 3 || std::abs(Area(out)) <= tol.length * tol.length) out.clear();
  return out;
}

bool PointInRing(const Point& p, const Ring& ring) {
  bool inside = false;
  for (std::size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
    const Point& a = ring[i];
    const Point& b = ring[j];
    if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
  }
  return inside;
}

// A point just inside a counter-clockwise ring, beside its longest edge.
Point InsideSample(const Ring& ring) {
  std::size_t best = 0;
  double bestLength = -1.0;
  for (std::size_t i = 0; i < ring.size(); ++i) {
    const double length = Distance(ring[i], ring[(i + 1) % ring.size()]);
    if (length > bestLength) {
      bestLength = length;
      best = i;
    }
  }
  const Point& a = ring[best];
  const Point& b = ring[(best + 1) % ring.size()];
  const double nx = -(b.y - a.y) / bestLength;
  const double ny = (b.x - a.x) / bestLength;
  const double offset = bestLength * 1e-4;
  return {(a.x + b.x) * 0.5 + nx * offset, (a.y + b.y) * 0.5 + ny * offset};
}

// Whether b lies in the interior angle at vertex i of a counter-clockwise ring.
bool LocallyInside(const Ring& ring, std::size_t i, const Point& b) {
  const Point& prev = ring[(i + ring.size() - 1) % ring.size()];
  const Point& a = ring[i];
  const Point& next = ring[(i + 1) % ring.size()];
  if (Cross(prev, a, next) >= 0.0) return Cross(prev, a, b) >= 0.0 && Cross(a, next, b) >= 0.0;
  return Cross(prev, a, b) >= 0.0 || Cross(a, next, b) >= 0.0;
}

bool InTriangle(const Point& p, const Point& a, const Point& b, const Point& c, bool inclusive) {
  const double d1 = Cross(a, b, p);
  const double d2 = Cross(b, c, p);
  const double d3 = Cross(c, a, p);
  return inclusive ? (d1 >= 0.0 && d2 >= 0.0 && d3 >= 0.0) : (d1 > 0.0 && d2 > 0.0 && d3 > 0.0);
}

// Joins a clockwise hole into a counter-clockwise ring through a
// zero-width cut from the hole's rightmost point to a ring vertex it sees.
// Returns false (the hole then stays filled) when no such vertex exists.
bool BridgeHole(Ring& ring, const Ring& hole) {
  std::size_t m = 0;
  for (std::size_t i = 1; i < hole.size(); ++i) {
    if (hole[i].x > hole[m].x || (hole[i].x == hole[m].x && hole[i].y < hole[m].y)) m = i;
  }
  const Point M = hole[m];

  double bestX = std::numeric_limits<double>::infinity();
  std::size_t edge = ring.size();
  for (std::size_t i = 0; i < ring.size(); ++i) {
    const Point& a = ring[i];
    const Point& b = ring[(i + 1) % ring.size()];
    if ((a.y > M.y && b.y > M.y) || (a.y < M.y && b.y < M.y)) continue;
    double x;
    if (a.y == b.y) {
      x = std::min(a.x, b.x);
      if (x < M.x) x = std::max(a.x, b.x);
    } else {
      x = a.x + (M.y - a.y) * (b.x - a.x) / (b.y - a.y);
    }
    if (x >= M.x && x < bestX) {
      bestX = x;
      edge = i;
    }
  }
  if (edge == ring.size()) return false;

  const Point I{bestX, M.y};
  const std::size_t a = edge;
  const std::size_t b = (edge + 1) % ring.size();
  std::size_t target = ring[a].x > ring[b].x ? a : b;
  if (ring[a] == I) target = a;
  if (ring[b] == I) target = b;
  if (!(ring[target] == I)) {
    // A reflex vertex inside the triangle (M, I, target) would hide target;
    // take the one closest in angle to the ray instead.
    const Point P = ring[target];
    double bestTangent = std::numeric_limits<double>::infinity();
    double bestDistance = std::numeric_limits<double>::infinity();
    for (std::size_t i = 0; i < ring.size(); ++i) {
      if (i == target) continue;
      const Point& v = ring[i];
      const Point& prev = ring[(i + ring.size() - 1) % ring.size()];
      const Point& next = ring[(i + 1) % ring.size()];
      if (Cross(prev, v, next) > 0.0 || v.x <= M.x) continue;
      const bool inside = M.y <= P.y ? InTriangle(v, M, I, P, true) : InTriangle(v, M, P, I, true);
      if (!inside) continue;
      const double tangent = std::abs(v.y - M.y) / (v.x - M.x);
      const double distance = Distance(M, v);
      if (tangent < bestTangent || (tangent == bestTangent && distance < bestDistance)) {
        bestTangent = tangent;
        bestDistance = distance;
        target = i;
      }
    }
  }
  // Earlier cuts leave copies of a vertex; join the copy whose interior angle faces M.
  for (std::size_t i = 0; i < ring.size(); ++i) {
    if (ring[i] == ring[target] && LocallyInside(ring, i, M)) {
      target = i;
      break;
    }
  }

  Ring joined;
  joined.reserve(ring.size() + hole.size() + 2);
  joined.insert(joined.end(), ring.begin(), ring.begin() + static_cast<std::ptrdiff_t>(target) + 1);
  for (std::size_t k = 0; k <= hole.size(); ++k) joined.push_back(hole[(m + k) % hole.size()]);
  joined.push_back(ring[target]);
  joined.insert(joined.end(), ring.begin() + static_cast<std::ptrdiff_t>(target) + 1, ring.end());
  ring = std::move(joined);
  return true;
}

using Triangle = std::array<int, 3>;

class EarClipper {
public:
  EarClipper(const Ring& ring, const Tolerance& tol) : m_ring(ring), m_tol(tol) {}

  std::vector<Triangle> Run() {
    const int n = static_cast<int>(m_ring.size());
    m_budget = kEarTestsPerVertex * n;
    m_prev.resize(n);
    m_next.resize(n);
    m_reflex.resize(n);
    for (int i = 0; i < n; ++i) {
      m_prev[i] = (i + n - 1) % n;
      m_next[i] = (i + 1) % n;
    }
    for (int i = 0; i < n; ++i) UpdateReflex(i);

    int remaining = n;
    int current = 0;
    int stalled = 0;
    while (remaining > 3) {
      if (IsEar(current, true)) {
        current = Clip(current);
        --remaining;
        stalled = 0;
        continue;
      }
      current = m_next[current];
      if (++stalled < remaining) continue;
      // A whole turn without an ear: the ring is not simple here.
      const int fix = Stuck(current);
      if (fix < 0) return m_triangles;
      current = fix;
      --remaining;
      stalled = 0;
    }
    const int a = m_prev[current];
    const int c = m_next[current];
    if (ConvexTurn(m_ring[a], m_ring[current], m_ring[c], m_tol)) m_triangles.push_back({a, current, c});
    return m_triangles;
  }

private:
  void UpdateReflex(int i) { m_reflex[i] = !ConvexTurn(m_ring[m_prev[i]], m_ring[i], m_ring[m_next[i]], m_tol); }

  bool IsEar(int i, bool inclusive) {
    const int a = m_prev[i];
    const int c = m_next[i];
    if (m_reflex[i]) return false;
    if (m_budget <= 0) return true;  // out of patience: any convex corner will do
    --m_budget;
    const Point& pa = m_ring[a];
    const Point& pb = m_ring[i];
    const Point& pc = m_ring[c];
    for (int v = m_next[c]; v != a; v = m_next[v]) {
      if (!m_reflex[v]) continue;
      const Point& p = m_ring[v];
      if (p == pa || p == pb || p == pc) continue;  // copies made by hole cuts
      if (InTriangle(p, pa, pb, pc, inclusive)) return false;
    }
    return true;
  }

  // Removes vertex i and returns the vertex to continue from.
  int Unlink(int i) {
    const int a = m_prev[i];
    const int c = m_next[i];
    m_next[a] = c;
    m_prev[c] = a;
    UpdateReflex(a);
    UpdateReflex(c);
    return c;
  }

  int Clip(int i) {
    m_triangles.push_back({m_prev[i], i, m_next[i]});
    return Unlink(i);
  }

  // Drops a degenerate vertex if there is one, else clips an ear that only
  // touches other vertices, else any convex corner; -1 when none is left.
  int Stuck(int start) {
    int v = start;
    do {
      if (Degenerate(m_ring[m_prev[v]], m_ring[v], m_ring[m_next[v]], m_tol)) return Unlink(v);
      v = m_next[v];
    } while (v != start);
    do {
      if (IsEar(v, false)) return Clip(v);
      v = m_next[v];
    } while (v != start);
    do {
      if (!m_reflex[v]) return Clip(v);
      v = m_next[v];
    } while (v != start);
    return -1;
  }

  const Ring& m_ring;
  Tolerance m_tol;
  std::vector<int> m_prev;
  std::vector<int> m_next;
  std::vector<bool> m_reflex;
  std::vector<Triangle> m_triangles;
  long m_budget = 0;
};

// The corners of a loop of ring indices, without repeated or collinear points.
Ring Corners(const Ring& ring, const std::vector<int>& loop, const Tolerance& tol) {
  Ring points;
  points.reserve(loop.size());
  for (const int i : loop) {
    if (points.empty() || !(points.back() == ring[i])) points.push_back(ring[i]);
  }
  while (points.size() > 1 && points.back() == points.front()) points.pop_back();
  for (bool changed = true; changed && points.size() >= 3;) {
    changed = false;
    for (std::size_t i = 0; i < points.size() && points.size() >= 3; ++i) {
      const std::size_t prev = (i + points.size() - 1) % points.size();
      const std::size_t next = (i + 1) % points.size();
      if (Collinear(points[prev], points[i], points[next], tol)) {
        points.erase(points.begin() + static_cast<std::ptrdiff_t>(i));
        changed = true;
      }
    }
  }
  return points;
}

bool StrictlyConvex(const Ring& corners, const Tolerance& tol) {
  if (corners.size() < 3) return false;
  for (std::size_t i = 0; i < corners.size(); ++i) {
    const Point& a = corners[(i + corners.size() - 1) % corners.size()];
    const Point& c = corners[(i + 1) % corners.size()];
    if (!ConvexTurn(a, corners[i], c, tol)) return false;
  }
  return true;
}

std::uint64_t EdgeKey(int a, int b) {
  return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(a)) << 32) | static_cast<std::uint32_t>(b);
}

// Rotates loop so that it starts at `first`.
std::vector<int> StartingAt(const std::vector<int>& loop, int first) {
  const auto it = std::find(loop.begin(), loop.end(), first);
  std::vector<int> out(it, loop.end());
  out.insert(out.end(), loop.begin(), it);
  return out;
}

// Merges triangles across their shared edges, longest first, while the
// union stays convex within maxVertices corners.
std::vector<std::vector<int>> MergeTriangles(const Ring& ring, const std::vector<Triangle>& triangles,
                                             std::size_t maxVertices, const Tolerance& tol) {
  std::vector<std::vector<int>> polygons;
  polygons.reserve(triangles.size());
  std::unordered_map<std::uint64_t, int> owner;  // directed edge -> polygon
  for (const Triangle& t : triangles) {
    const int id = static_cast<int>(polygons.size());
    polygons.push_back({t[0], t[1], t[2]});
    for (int k = 0; k < 3; ++k) owner[EdgeKey(t[k], t[(k + 1) % 3])] = id;
  }
  struct Diagonal {
    int a;
    int b;
    double length;
  };
  std::vector<Diagonal> diagonals;
  for (const auto& [key, id] : owner) {
    const int a = static_cast<int>(key >> 32);
    const int b = static_cast<int>(key & 0xFFFFFFFFu);
    if (a < b && owner.count(EdgeKey(b, a)) > 0) diagonals.push_back({a, b, Distance(ring[a], ring[b])});
  }
  std::sort(diagonals.begin(), diagonals.end(), [](const Diagonal& l, const Diagonal& r) {
    return l.length != r.length ? l.length > r.length : (l.a != r.a ? l.a < r.a : l.b < r.b);
  });

  std::vector<bool> alive(polygons.size(), true);
  for (const Diagonal& d : diagonals) {
    const auto ab = owner.find(EdgeKey(d.a, d.b));
    const auto ba = owner.find(EdgeKey(d.b, d.a));
    if (ab == owner.end() || ba == owner.end() || ab->second == ba->second) continue;
    const int p = ab->second;
    const int q = ba->second;
    std::vector<int> merged = StartingAt(polygons[p], d.b);  // b ... a
    const std::vector<int> other = StartingAt(polygons[q], d.a);  // a ... b
    merged.insert(merged.end(), other.begin() + 1, other.end() - 1);
    const Ring corners = Corners(ring, merged, tol);
    if (corners.size() > maxVertices || !StrictlyConvex(corners, tol)) continue;

    owner.erase(ab);
    owner.erase(ba);
    for (std::size_t k = 0; k < polygons[q].size(); ++k) {
      const auto it = owner.find(EdgeKey(polygons[q][k], polygons[q][(k + 1) % polygons[q].size()]));
      if (it != owner.end()) it->second = p;
    }
    polygons[p] = std::move(merged);
    polygons[q].clear();
    alive[q] = false;
  }
  std::vector<std::vector<int>> out;
  for (std::size_t i = 0; i < polygons.size(); ++i) {
    if (alive[i]) out.push_back(std::move(polygons[i]));
  }
  return out;
}

struct OuterPath {
  Ring ring;
  std::vector<Ring> holes;
};

// Classifies the cleaned paths by how many others contain them: even depth
// is solid (made counter-clockwise), odd depth a hole of the smallest path
// around it (made clockwise).
std::vector<OuterPath> Nest(std::vector<Ring> rings) {
  const std::size_t n = rings.size();
  std::vector<double> areas(n);
  for (std::size_t i = 0; i < n; ++i) {
    if (Area(rings[i]) < 0.0) std::reverse(rings[i].begin(), rings[i].end());
    areas[i] = Area(rings[i]);
  }
  std::vector<std::vector<std::size_t>> containers(n);
  for (std::size_t i = 0; i < n; ++i) {
    const Point sample = InsideSample(rings[i]);
    for (std::size_t j = 0; j < n; ++j) {
      if (j != i && PointInRing(sample, rings[j])) containers[i].push_back(j);
    }
  }
  std::vector<OuterPath> outers;
  std::vector<int> outerOf(n, -1);
  for (std::size_t i = 0; i < n; ++i) {
    if (containers[i].size() % 2 == 0) {
      outerOf[i] = static_cast<int>(outers.size());
      outers.push_back({rings[i], {}});
    }
  }
  for (std::size_t i = 0; i < n; ++i) {
    if (containers[i].size() % 2 == 0) continue;
    int parent = -1;
    for (const std::size_t j : containers[i]) {
      if (outerOf[j] < 0 || containers[j].size() + 1 != containers[i].size()) continue;
      if (parent < 0 || areas[j] < areas[static_cast<std::size_t>(parent)]) parent = static_cast<int>(j);
    }
    if (parent < 0) continue;
    Ring hole = rings[i];
    std::reverse(hole.begin(), hole.end());
    outers[static_cast<std::size_t>(outerOf[static_cast<std::size_t>(parent)])].holes.push_back(std::move(hole));
  }
  return outers;
}

double MaxX(const Ring& ring) {
  double x = -std::numeric_limits<double>::infinity();
  for (const Point& p : ring) x = std::max(x, p.x);
  return x;
}

}  // namespace

float ConvexDecomposition::SignedArea(std::span<const Vec2> path) {
  double area = 0.0;
  for (std::size_t i = 0, j = path.size() - 1; i < path.size(); j = i++) {
    area += static_cast<double>(path[j].x) * path[i].y - static_cast<double>(path[i].x) * path[j].y;
  }
  return static_cast<float>(area * 0.5);
}

std::vector<std::vector<Vec2>> ConvexDecomposition::Decompose(std::span<const std::vector<Vec2>> paths,
                                                              std::size_t maxVertices) {
  std::vector<std::vector<Vec2>> pieces;
  maxVertices = std::max<std::size_t>(maxVertices, 3);

  double extent = 0.0;
  double minX = std::numeric_limits<double>::infinity();
  double minY = minX;
  double maxX = -minX;
  double maxY = -minX;
  for (const auto& path : paths) {
    for (const Vec2& v : path) {
      if (!v.IsFinite()) continue;
      minX = std::min(minX, double{v.x});
      minY = std::min(minY, double{v.y});
      maxX = std::max(maxX, double{v.x});
      maxY = std::max(maxY, double{v.y});
    }
  }
  extent = std::max(maxX - minX, maxY - minY);
  if (!(extent > 0.0) || !std::isfinite(extent)) return pieces;
  const Tolerance tol{extent * 1e-7};

  std::size_t total = 0;
  for (std::size_t i = 0; i < paths.size() && i < kMaxPaths; ++i) total += paths[i].size();
  const std::size_t stride = (total + kMaxTotalPoints - 1) / kMaxTotalPoints;
  std::vector<Ring> rings;
  for (const auto& path : paths) {
    if (rings.size() == kMaxPaths) break;
    Ring ring = CleanPath(path, stride, tol);
    if (!ring.empty()) rings.push_back(std::move(ring));
  }

  for (OuterPath& outer : Nest(std::move(rings))) {
    std::sort(outer.holes.begin(), outer.holes.end(),
              [](const Ring& l, const Ring& r) { return MaxX(l) > MaxX(r); });
    Ring ring = std::move(outer.ring);
    for (const Ring& hole : outer.holes) BridgeHole(ring, hole);

    const std::vector<Triangle> triangles = EarClipper(ring, tol).Run();
    for (const std::vector<int>& loop : MergeTriangles(ring, triangles, maxVertices, tol)) {
      const Ring corners = Corners(ring, loop, tol);
      if (corners.size() < 3 || corners.size() > maxVertices || !StrictlyConvex(corners, tol)) continue;
      std::vector<Vec2> piece;
      piece.reserve(corners.size());
      for (const Point& p : corners) piece.push_back({static_cast<float>(p.x), static_cast<float>(p.y)});
      pieces.push_back(std::move(piece));
    }
  }
  return pieces;
}

}  // namespace Platform::Physics
