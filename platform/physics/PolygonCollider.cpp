/*
 * Keeps the outlines as given and, beside them, the convex pieces derived from them. Each setter
 * that changes the outlines runs Decompose, and BuildShape then scales the stored pieces without
 * splitting again.
 */
#include "platform/physics/PolygonCollider.h"

#include "platform/physics/ConvexDecomposition.h"
#include "platform/physics/ShapeBuilder.h"

namespace Platform::Physics {

PolygonCollider::PolygonCollider(Key key, Body& body) : Collider(key, body, ColliderKind::Polygon) {}

std::span<const Vec2> PolygonCollider::Path(std::size_t index) const {
  if (index >= m_paths.size()) return {};
  return m_paths[index];
}

void PolygonCollider::SetPaths(std::vector<std::vector<Vec2>> paths) {
  m_paths = std::move(paths);
  Decompose();
}

void PolygonCollider::SetPathCount(std::size_t count) {
  if (count == m_paths.size()) return;
  m_paths.resize(count);
  Decompose();
}

void PolygonCollider::SetPath(std::size_t index, std::span<const Vec2> points) {
  if (index >= m_paths.size()) return;
  m_paths[index].assign(points.begin(), points.end());
  Decompose();
}

void PolygonCollider::Decompose() {
  // BuildShape reads the pieces and not the paths, so they must be renewed before Rebuild.
  m_convexPieces = ConvexDecomposition::Decompose(m_paths, kMaxPolygonVertices);
  Rebuild();
}

void PolygonCollider::BuildShape(ShapeBuilder& builder, Vec2 scale) const {
  std::vector<Vec2> scaled;
  for (const std::vector<Vec2>& piece : m_convexPieces) {
    scaled.clear();
    // Mirroring by a negative scale reverses the winding, which is harmless because AddConvex
    // orders the points anew.
    for (const Vec2& p : piece) scaled.push_back({p.x * scale.x, p.y * scale.y});
    builder.AddConvex(scaled);
  }
}

}  // namespace Platform::Physics
