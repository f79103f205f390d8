#include "platform/physics/CircleCollider2D.h"

#include "platform/physics/Body.h"
#include "platform/physics/CircleCollider.h"

namespace Platform::Physics {

void CircleCollider2D::SetRadius(float radius) {
  radius_ = radius;
  ShapeChanged();
}

void CircleCollider2D::SetOffset(Vec2 offset) {
  offset_ = offset;
  ShapeChanged();
}

Collider& CircleCollider2D::CreateOn(Body& body) { return body.AddCircleCollider(); }

void CircleCollider2D::ApplyShape(Collider& collider) const {
  auto& circle = static_cast<CircleCollider&>(collider);
  circle.SetRadius(radius_);
  circle.SetOffset(offset_);
}

}  // namespace Platform::Physics
