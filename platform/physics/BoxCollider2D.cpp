/*
 * Connects the box component to the physics collider: CreateOn adds a BoxCollider, and
 * ApplyShape's cast relies on getting that type.
 */
#include "platform/physics/BoxCollider2D.h"

#include "platform/physics/Body.h"
#include "platform/physics/BoxCollider.h"

namespace Platform::Physics {

Collider& BoxCollider2D::CreateOn(Body& body) { return body.AddBoxCollider(); }

void BoxCollider2D::ApplyShape(Collider& collider) const {
  auto& box = static_cast<BoxCollider&>(collider);
  box.SetSize(size_);
  box.SetOffset(offset_);
}

}  // namespace Platform::Physics
