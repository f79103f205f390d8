#include "platform/physics/BoxCollider.h"

#include <array>
#include <cmath>

#include "platform/physics/ShapeBuilder.h"

namespace Platform::Physics {

BoxCollider::BoxCollider(Key key, Body& body) : Collider(key, body, ColliderKind::Box) {}

void BoxCollider::SetSize(Vec2 size) {
  if (!size.IsFinite() || size == m_size) return;
  m_size = size;
  Rebuild();
}

void BoxCollider::SetOffset(Vec2 offset) {
  if (!offset.IsFinite() || offset == m_offset) return;
  m_offset = offset;
  Rebuild();
}

void BoxCollider::BuildShape(ShapeBuilder& builder, Vec2 scale) const {
  const Vec2 c{m_offset.x * scale.x, m_offset.y * scale.y};
  const float hx = std::abs(m_size.x * scale.x) * 0.5f;
  const float hy = std::abs(m_size.y * scale.y) * 0.5f;
  const std::array<Vec2, 4> corners{{{c.x - hx, c.y - hy}, {c.x + hx, c.y - hy}, {c.x + hx, c.y + hy}, {c.x - hx, c.y + hy}}};
  builder.AddConvex(corners);
}

}  // namespace Platform::Physics
