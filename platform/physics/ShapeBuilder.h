// Collects the convex pieces of a collider while it is rebuilt, turning
// them into the body's frame and dropping those that would be degenerate
// there (too few distinct points, no area, thinner than the engine's slop).
#pragma once

#include <span>

#include "platform/physics/Collider.h"
#include "platform/physics/Vec2.h"

namespace Platform::Physics {

namespace Internal {
struct PieceList;
}

class ShapeBuilder {
public:
  // Points of one convex piece (any winding, at most 8 after merging
  // near-duplicates); returns whether a piece was kept.
  bool AddConvex(std::span<const Vec2> points, float density = 1.0f);
  bool AddCircle(Vec2 center, float radius, float density = 1.0f);

private:
  friend class Collider;
  ShapeBuilder(Internal::PieceList& pieces, const LocalTransform& transform);

  Internal::PieceList& m_pieces;
  Vec2 m_position;
  float m_cos;
  float m_sin;
};

}  // namespace Platform::Physics
