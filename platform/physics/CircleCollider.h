// A circle in the collider's units: a radius and an offset. Under uneven
// scale the radius takes the larger of the two scale factors.
#pragma once

#include "platform/physics/Collider.h"

namespace Platform::Physics {

class CircleCollider final : public Collider {
public:
  CircleCollider(Key key, Body& body);

  float Radius() const { return m_radius; }
  Vec2 Offset() const { return m_offset; }
  void SetRadius(float radius);
  void SetOffset(Vec2 offset);

private:
  void BuildShape(ShapeBuilder& builder, Vec2 scale) const override;

  float m_radius = 0.5f;
  Vec2 m_offset;
};

}  // namespace Platform::Physics
