// A polygon collider made of closed paths (outlines). Paths inside an odd
// number of other paths are holes. The area is split into convex pieces of
// at most 8 vertices once per change of the paths; degenerate paths
// (collinear, repeated points, slivers, self-touching) never fail.
#pragma once

#include <span>
#include <vector>

#include "platform/physics/Collider.h"

namespace Platform::Physics {

class PolygonCollider final : public Collider {
public:
  PolygonCollider(Key key, Body& body);

  std::size_t PathCount() const { return m_paths.size(); }
  std::span<const Vec2> Path(std::size_t index) const;
  void SetPaths(std::vector<std::vector<Vec2>> paths);
  // Grows or shrinks the path list; new paths are empty.
  void SetPathCount(std::size_t count);
  // Out-of-range indices are refused.
  void SetPath(std::size_t index, std::span<const Vec2> points);

private:
  void Decompose();
  void BuildShape(ShapeBuilder& builder, Vec2 scale) const override;

  std::vector<std::vector<Vec2>> m_paths;
  std::vector<std::vector<Vec2>> m_convexPieces;  // collider units, unscaled
};

}  // namespace Platform::Physics
