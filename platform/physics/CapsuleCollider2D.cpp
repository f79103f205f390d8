#include "platform/physics/CapsuleCollider2D.h"

#include "platform/physics/Body.h"

namespace Platform::Physics {

void CapsuleCollider2D::SetSize(Vec2 size) {
  size_ = size;
  ShapeChanged();
}

void CapsuleCollider2D::SetOffset(Vec2 offset) {
  offset_ = offset;
  ShapeChanged();
}

void CapsuleCollider2D::SetDirection(CapsuleDirection direction) {
  direction_ = direction;
  ShapeChanged();
}

Collider& CapsuleCollider2D::CreateOn(Body& body) { return body.AddCapsuleCollider(); }

void CapsuleCollider2D::ApplyShape(Collider& collider) const {
  auto& capsule = static_cast<CapsuleCollider&>(collider);
  capsule.SetSize(size_);
  capsule.SetOffset(offset_);
  capsule.SetDirection(direction_);
}

}  // namespace Platform::Physics
