// A collider component: a circle in its object's units (see CircleCollider).
#pragma once

#include "platform/physics/Collider2D.h"

namespace Platform::Physics {

class CircleCollider2D final : public Collider2D {
public:
  float Radius() const { return radius_; }
  void SetRadius(float radius) { SetShapeValue(radius_, radius); }
  Vec2 Offset() const { return offset_; }
  void SetOffset(Vec2 offset) { SetShapeValue(offset_, offset); }

private:
  Collider& CreateOn(Body& body) override;
  void ApplyShape(Collider& collider) const override;

  float radius_ = 0.5f;
  Vec2 offset_;
};

}  // namespace Platform::Physics
