// A collider component made of closed paths (see PolygonCollider).
#pragma once

#include <span>
#include <vector>

#include "platform/physics/Collider2D.h"

namespace Platform::Physics {

class PolygonCollider2D final : public Collider2D {
public:
  std::size_t PathCount() const { return paths_.size(); }
  std::span<const Vec2> Path(std::size_t index) const;
  // Grows or shrinks the path list; new paths are empty.
  void SetPathCount(std::size_t count);
  // Out-of-range indices are refused.
  void SetPath(std::size_t index, std::span<const Vec2> points);
  void SetPaths(std::vector<std::vector<Vec2>> paths);

private:
  Collider& CreateOn(Body& body) override;
  void ApplyShape(Collider& collider) const override;

  std::vector<std::vector<Vec2>> paths_;
};

}  // namespace Platform::Physics
