/*
 * Turns a size, an offset and a direction into a box with two circles, or into one circle when no
 * straight part is left.
 */
#include "platform/physics/CapsuleCollider.h"

#include <array>
#include <cmath>

#include "platform/physics/ShapeBuilder.h"

namespace Platform::Physics {

CapsuleCollider::CapsuleCollider(Key key, Body& body) : Collider(key, body, ColliderKind::Capsule) {}

void CapsuleCollider::SetSize(Vec2 size) { SetParameter(m_size, size); }

void CapsuleCollider::SetOffset(Vec2 offset) { SetParameter(m_offset, offset); }

void CapsuleCollider::SetDirection(CapsuleDirection direction) { SetParameter(m_direction, direction); }

// The box covers the straight middle; each end circle overlaps the box by
// half, so the circles count at half density and the mass is the capsule's.
void CapsuleCollider::BuildShape(ShapeBuilder& builder, Vec2 scale) const {
  const Vec2 c{m_offset.x * scale.x, m_offset.y * scale.y};
  const float width = std::abs(m_size.x * scale.x);
  const float height = std::abs(m_size.y * scale.y);
  const bool vertical = m_direction == CapsuleDirection::Vertical;
  const float length = vertical ? height : width;
  const float thickness = vertical ? width : height;
  const float radius = thickness * 0.5f;
  // Distance from the centre to each end circle. The default size (0.5, 1), vertical and unscaled,
  // gives radius 0.25 and half 0.25, so the ends reach 0.5 from the centre.
  const float half = (length - thickness) * 0.5f;
  if (half <= 0.0f) {
    builder.AddCircle(c, radius);
    return;
  }
  const Vec2 axis = vertical ? Vec2{0.0f, 1.0f} : Vec2{1.0f, 0.0f};
  const Vec2 side = vertical ? Vec2{1.0f, 0.0f} : Vec2{0.0f, 1.0f};
  const Vec2 a = axis * half;
  const Vec2 s = side * radius;
  // These corners run clockwise for a vertical capsule and counter-clockwise for a horizontal one,
  // so AddConvex receives both orders.
  const std::array<Vec2, 4> box{{c - a - s, c + a - s, c + a + s, c - a + s}};
  builder.AddConvex(box);
  builder.AddCircle(c + a, radius, 0.5f);
  builder.AddCircle(c - a, radius, 0.5f);
}

}  // namespace Platform::Physics
