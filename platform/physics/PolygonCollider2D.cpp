/*
 * Holds the component's own copy of the outlines and hands all of them to the physics collider in
 * ApplyShape. Setters only store the data and call ShapeChanged.
 */
#include "platform/physics/PolygonCollider2D.h"

#include "platform/physics/Body.h"
#include "platform/physics/PolygonCollider.h"

namespace Platform::Physics {

std::span<const Vec2> PolygonCollider2D::Path(std::size_t index) const {
  if (index >= paths_.size()) return {};
  return paths_[index];
}

void PolygonCollider2D::SetPathCount(std::size_t count) {
  paths_.resize(count);
  ShapeChanged();
}

void PolygonCollider2D::SetPath(std::size_t index, std::span<const Vec2> points) {
  if (index >= paths_.size()) return;
  paths_[index].assign(points.begin(), points.end());
  ShapeChanged();
}

void PolygonCollider2D::SetPaths(std::vector<std::vector<Vec2>> paths) {
  paths_ = std::move(paths);
  ShapeChanged();
}

Collider& PolygonCollider2D::CreateOn(Body& body) { return body.AddPolygonCollider(); }

// The cast relies on the collider being the kind CreateOn makes; another kind would be undefined
// behaviour.
void PolygonCollider2D::ApplyShape(Collider& collider) const { static_cast<PolygonCollider&>(collider).SetPaths(paths_); }

}  // namespace Platform::Physics
