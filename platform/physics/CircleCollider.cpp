/*
 * Builds one circle piece from a radius and an offset.
 */
#include "platform/physics/CircleCollider.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/ShapeBuilder.h"

namespace Platform::Physics {

CircleCollider::CircleCollider(Key key, Body& body) : Collider(key, body, ColliderKind::Circle) {}

void CircleCollider::SetRadius(float radius) { SetParameter(m_radius, radius); }

void CircleCollider::SetOffset(Vec2 offset) { SetParameter(m_offset, offset); }

void CircleCollider::BuildShape(ShapeBuilder& builder, Vec2 scale) const {
  // A circle cannot become an ellipse: radius 0.5 under scale (2, -3) becomes 1.5, while an offset
  // of (1, 1) still scales by axis to (2, -3).
  const float factor = std::max(std::abs(scale.x), std::abs(scale.y));
  builder.AddCircle({m_offset.x * scale.x, m_offset.y * scale.y}, std::abs(m_radius) * factor);
}

}  // namespace Platform::Physics
