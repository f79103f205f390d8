/*
 * Builds a box as one convex piece of four corners, with the scale applied here.
 */
#include "platform/physics/BoxCollider.h"

#include <array>
#include <cmath>

#include "platform/physics/ShapeBuilder.h"

namespace Platform::Physics {

BoxCollider::BoxCollider(Key key, Body& body) : Collider(key, body, ColliderKind::Box) {}

void BoxCollider::SetSize(Vec2 size) { SetParameter(m_size, size); }

void BoxCollider::SetOffset(Vec2 offset) { SetParameter(m_offset, offset); }

void BoxCollider::BuildShape(ShapeBuilder& builder, Vec2 scale) const {
  const Vec2 c{m_offset.x * scale.x, m_offset.y * scale.y};
  // A negative scale mirrors the offset but not the extents: size (2, 1), offset (1, 0) and scale
  // (-3, 2) span (-6, -1) to (0, 1).
  const float hx = std::abs(m_size.x * scale.x) * 0.5f;
  const float hy = std::abs(m_size.y * scale.y) * 0.5f;
  const std::array<Vec2, 4> corners{{{c.x - hx, c.y - hy}, {c.x + hx, c.y - hy}, {c.x + hx, c.y + hy}, {c.x - hx, c.y + hy}}};
  builder.AddConvex(corners);
}

}  // namespace Platform::Physics
