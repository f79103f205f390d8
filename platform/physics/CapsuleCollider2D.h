// A collider component: a capsule in its object's units (see CapsuleCollider).
#pragma once

#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Collider2D.h"

namespace Platform::Physics {

class CapsuleCollider2D final : public Collider2D {
public:
  Vec2 Size() const { return size_; }
  // The setters hand the field itself to SetShapeValue, so a new shape value should take the same
  // route and also be copied in ApplyShape.
  void SetSize(Vec2 size) { SetShapeValue(size_, size); }
  Vec2 Offset() const { return offset_; }
  void SetOffset(Vec2 offset) { SetShapeValue(offset_, offset); }
  CapsuleDirection Direction() const { return direction_; }
  void SetDirection(CapsuleDirection direction) { SetShapeValue(direction_, direction); }

private:
  Collider& CreateOn(Body& body) override;
  void ApplyShape(Collider& collider) const override;

  // These defaults match CapsuleCollider's own, and ApplyShape overwrites the collider's values
  // with them.
  Vec2 size_{0.5f, 1.0f};
  Vec2 offset_;
  CapsuleDirection direction_ = CapsuleDirection::Vertical;
};

}  // namespace Platform::Physics
