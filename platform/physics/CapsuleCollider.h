// A capsule (a box with a half circle at each end) in the collider's units.
// The engine has no capsule shape: it is built as a box and two circles
// whose densities add up to the capsule's own area. A capsule shorter along
// its direction than it is thick becomes one circle.
#pragma once

#include "platform/physics/Collider.h"

namespace Platform::Physics {

enum class CapsuleDirection { Vertical, Horizontal };

class CapsuleCollider final : public Collider {
public:
  CapsuleCollider(Key key, Body& body);

  Vec2 Size() const { return m_size; }
  Vec2 Offset() const { return m_offset; }
  CapsuleDirection Direction() const { return m_direction; }
  void SetSize(Vec2 size);
  void SetOffset(Vec2 offset);
  void SetDirection(CapsuleDirection direction);

private:
  void BuildShape(ShapeBuilder& builder, Vec2 scale) const override;

  Vec2 m_size{0.5f, 1.0f};
  Vec2 m_offset;
  CapsuleDirection m_direction = CapsuleDirection::Vertical;
};

}  // namespace Platform::Physics
