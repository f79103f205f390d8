/*
 * Connects the capsule component to the physics collider: CreateOn adds a CapsuleCollider, and
 * ApplyShape casts to that type and copies three values.
 */
#include "platform/physics/CapsuleCollider2D.h"

#include "platform/physics/Body.h"

namespace Platform::Physics {

Collider& CapsuleCollider2D::CreateOn(Body& body) { return body.AddCapsuleCollider(); }

void CapsuleCollider2D::ApplyShape(Collider& collider) const {
  auto& capsule = static_cast<CapsuleCollider&>(collider);
  capsule.SetSize(size_);
  capsule.SetOffset(offset_);
  capsule.SetDirection(direction_);
}

}  // namespace Platform::Physics
