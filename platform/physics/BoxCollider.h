// An axis-aligned box in the collider's units: a size and an offset.
#pragma once

#include "platform/physics/Collider.h"

namespace Platform::Physics {

class BoxCollider final : public Collider {
public:
  BoxCollider(Key key, Body& body);

  Vec2 Size() const { return m_size; }
  Vec2 Offset() const { return m_offset; }
  void SetSize(Vec2 size);
  void SetOffset(Vec2 offset);

private:
  void BuildShape(ShapeBuilder& builder, Vec2 scale) const override;

  Vec2 m_size{1.0f, 1.0f};
  Vec2 m_offset;
};

}  // namespace Platform::Physics
