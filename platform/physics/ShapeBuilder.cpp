/*
 * Turns convex point sets and circles into Box2D pieces placed in the body's frame, and appends
 * them to the caller's list. A polygon is transformed, wrapped in a hull, stripped of needless
 * corners and measured before Box2D sees it. Input that fails a check returns false and leaves the
 * list untouched, so one bad piece does not spoil the others.
 */
#include "platform/physics/ShapeBuilder.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/physics/Body.h"
#include "platform/physics/internal/State.h"

namespace Platform::Physics {

namespace {

using Internal::Piece;

// Box2D asserts on polygons with repeated or collinear points and on
// pieces without area; these limits keep every piece well clear of that.
constexpr double kWeldDistance = b2_linearSlop;         // Box2D welds at half of it
constexpr double kCollinearDistance = 0.25 * b2_linearSlop;
constexpr double kCollinearSine = 1e-4;                  // float-safe turn
constexpr double kMinThickness = b2_linearSlop;
constexpr double kMinArea = b2_linearSlop * b2_linearSlop;
constexpr float kMinRadius = 0.5f * b2_linearSlop;
constexpr std::size_t kMaxInputPoints = 64;

struct P {
  double x;
  double y;
};

double Cross(const P& o, const P& a, const P& b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }
double Dist(const P& a, const P& b) { return std::hypot(b.x - a.x, b.y - a.y); }

// Counter-clockwise convex hull (monotone chain); collinear points dropped.
std::size_t Hull(std::array<P, kMaxInputPoints>& pts, std::size_t n, std::array<P, 2 * kMaxInputPoints>& hull) {
  std::sort(pts.begin(), pts.begin() + static_cast<std::ptrdiff_t>(n),
            [](const P& l, const P& r) { return l.x != r.x ? l.x < r.x : l.y < r.y; });
  std::size_t k = 0;
  for (std::size_t i = 0; i < n; ++i) {
    while (k >= 2 && Cross(hull[k - 2], hull[k - 1], pts[i]) <= 0.0) --k;
    hull[k++] = pts[i];
  }
  // The way back builds the upper chain. The bound lower keeps it from popping points of the
  // finished lower chain. n must not be zero, or n - 1 would wrap; AddConvex passes at least 3.
  for (std::size_t i = n - 1, lower = k + 1; i-- > 0;) {
    while (k >= lower && Cross(hull[k - 2], hull[k - 1], pts[i]) <= 0.0) --k;
    hull[k++] = pts[i];
  }
  // The upper chain ends by pushing the starting point again, so the last entry is dropped: a unit
  // square leaves k at 5 and returns 4.
  return k > 1 ? k - 1 : k;
}

// Removes corners closer than the weld distance or too flat to turn, in
// place on a convex counter-clockwise loop.
std::size_t Simplify(std::array<P, 2 * kMaxInputPoints>& loop, std::size_t n) {
  for (bool changed = true; changed && n >= 3;) {
    changed = false;
    for (std::size_t i = 0; i < n && n >= 3; ++i) {
      const P& prev = loop[(i + n - 1) % n];
      const P& next = loop[(i + 1) % n];
      const double cross = Cross(prev, loop[i], next);
      const double base = Dist(prev, next);
      // Cross equals base times the corner's height over the line from prev to next, so the first
      // test limits that height. With a slop of 0.005, corner (1, -0.001) between (0, 0) and (2,
      // 0) gives 0.002 against 0.0025 and is flat. The second test limits the sine of the turn,
      // whatever the edge lengths.
      const bool flat = cross <= kCollinearDistance * base ||
                        cross <= kCollinearSine * Dist(prev, loop[i]) * Dist(loop[i], next);
      if (Dist(prev, loop[i]) < kWeldDistance || flat) {
        // The following corner slides into slot i and is skipped in this pass, so changed forces
        // another; the loop ends only after a pass that removes nothing.
        std::copy(loop.begin() + static_cast<std::ptrdiff_t>(i) + 1, loop.begin() + static_cast<std::ptrdiff_t>(n),
                  loop.begin() + static_cast<std::ptrdiff_t>(i));
        --n;
        changed = true;
      }
    }
  }
  return n;
}

double Area(const std::array<P, 2 * kMaxInputPoints>& loop, std::size_t n) {
  double area = 0.0;
  for (std::size_t i = 1; i + 1 < n; ++i) area += Cross(loop[0], loop[i], loop[i + 1]);
  return area * 0.5;
}

// The narrowest width of a convex loop is measured across one of its edges.
double Thickness(const std::array<P, 2 * kMaxInputPoints>& loop, std::size_t n) {
  double thinnest = std::numeric_limits<double>::max();
  for (std::size_t i = 0; i < n; ++i) {
    const P& a = loop[i];
    const P& b = loop[(i + 1) % n];
    const double length = Dist(a, b);
    double widest = 0.0;
    // Cross over length is a corner's distance from the edge's line. Simplify has left no edge
    // shorter than the weld distance, so the length is not zero.
    for (std::size_t j = 0; j < n; ++j) widest = std::max(widest, Cross(a, b, loop[j]) / length);
    thinnest = std::min(thinnest, widest);
  }
  return thinnest;
}

}  // namespace

ShapeBuilder::ShapeBuilder(Internal::PieceList& pieces, const LocalTransform& transform)
    : m_pieces(pieces),
      m_position(transform.position),
      m_cos(std::cos(transform.rotation * Internal::kDegreesToRadians)),
      m_sin(std::sin(transform.rotation * Internal::kDegreesToRadians)) {}

bool ShapeBuilder::AddConvex(std::span<const Vec2> points, float density) {
  // Writing the density test as a negated comparison also refuses NaN.
  if (points.size() < 3 || points.size() > kMaxInputPoints || !(density > 0.0f) || !std::isfinite(density)) {
    return false;
  }
  // Place first and test the float values Box2D will see.
  std::array<P, kMaxInputPoints> placed{};
  for (std::size_t i = 0; i < points.size(); ++i) {
    const Vec2 p = points[i];
    const float x = m_position.x + m_cos * p.x - m_sin * p.y;
    const float y = m_position.y + m_sin * p.x + m_cos * p.y;
    if (!std::isfinite(x) || !std::isfinite(y) || std::abs(x) > kMaxMagnitude || std::abs(y) > kMaxMagnitude) {
      return false;
    }
    placed[i] = {x, y};
  }
  std::array<P, 2 * kMaxInputPoints> loop{};
  // Hull fills loop through its reference before Simplify's body starts, so both work on the same
  // array.
  std::size_t n = Simplify(loop, Hull(placed, points.size(), loop));
  // Too many corners refuse the whole piece instead of cutting it, which also keeps the fixed
  // vertices array within bounds.
  if (n < 3 || n > b2_maxPolygonVertices) return false;
  // Area alone would let long slivers through: with a slop of 0.005, a triangle 10 long and 0.004
  // high has area 0.02, far above 0.000025, but fails on thickness.
  if (Area(loop, n) < kMinArea || Thickness(loop, n) < kMinThickness) return false;

  std::array<b2Vec2, b2_maxPolygonVertices> vertices;
  // Hull and Simplify only pick among the placed points, so these casts restore the exact floats
  // tested above.
  for (std::size_t i = 0; i < n; ++i) vertices[i].Set(static_cast<float>(loop[i].x), static_cast<float>(loop[i].y));
  Piece piece;
  piece.polygon.Set(vertices.data(), static_cast<int32>(n));
  piece.density = density;
  m_pieces.pieces.push_back(piece);
  return true;
}

bool ShapeBuilder::AddCircle(Vec2 center, float radius, float density) {
  if (!center.IsFinite() || !std::isfinite(radius) || radius < kMinRadius || radius > kMaxMagnitude ||
      !(density > 0.0f) || !std::isfinite(density)) {
    return false;
  }
  const float x = m_position.x + m_cos * center.x - m_sin * center.y;
  const float y = m_position.y + m_sin * center.x + m_cos * center.y;
  if (!std::isfinite(x) || !std::isfinite(y) || std::abs(x) > kMaxMagnitude || std::abs(y) > kMaxMagnitude) {
    return false;
  }
  Piece piece;
  piece.isCircle = true;
  piece.circle.m_p.Set(x, y);
  piece.circle.m_radius = radius;
  piece.density = density;
  m_pieces.pieces.push_back(piece);
  return true;
}

}  // namespace Platform::Physics
