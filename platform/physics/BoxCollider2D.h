// A collider component: an axis-aligned box in its object's units (see BoxCollider).
#pragma once

#include "platform/physics/Collider2D.h"

namespace Platform::Physics {

class BoxCollider2D final : public Collider2D {
public:
  Vec2 Size() const { return size_; }
  void SetSize(Vec2 size) { SetShapeValue(size_, size); }
  Vec2 Offset() const { return offset_; }
  void SetOffset(Vec2 offset) { SetShapeValue(offset_, offset); }

private:
  Collider& CreateOn(Body& body) override;
  void ApplyShape(Collider& collider) const override;

  Vec2 size_{1.0f, 1.0f};
  Vec2 offset_;
};

}  // namespace Platform::Physics
