/*
 * Connects the circle component to the physics collider: CreateOn adds a CircleCollider, and
 * ApplyShape's cast relies on getting exactly that type.
 */
#include "platform/physics/CircleCollider2D.h"

#include "platform/physics/Body.h"
#include "platform/physics/CircleCollider.h"

namespace Platform::Physics {

Collider& CircleCollider2D::CreateOn(Body& body) { return body.AddCircleCollider(); }

void CircleCollider2D::ApplyShape(Collider& collider) const {
  auto& circle = static_cast<CircleCollider&>(collider);
  circle.SetRadius(radius_);
  circle.SetOffset(offset_);
}

}  // namespace Platform::Physics
