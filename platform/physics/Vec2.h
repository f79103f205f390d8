// Plain two-dimensional values of the physics layer: the shared vector and
// axis-aligned boxes, in world units (metres) unless a name says otherwise.
#pragma once

#include <algorithm>

#include "platform/engine/Vec.h"

namespace Platform::Physics {

using Vec2 = Engine::Vec2;
using Engine::Cross;
using Engine::Dot;

// World-space box from min to max; a box with min > max holds nothing.
struct Aabb {
  Vec2 min;
  Vec2 max;

  constexpr Vec2 Center() const { return {(min.x + max.x) * 0.5f, (min.y + max.y) * 0.5f}; }
  constexpr Vec2 Size() const { return {max.x - min.x, max.y - min.y}; }
  constexpr bool Contains(Vec2 p) const {
    return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
  }
  constexpr bool Intersects(const Aabb& o) const {
    return min.x <= o.max.x && o.min.x <= max.x && min.y <= o.max.y && o.min.y <= max.y;
  }
  constexpr void Include(Vec2 p) {
    min = {std::min(min.x, p.x), std::min(min.y, p.y)};
    max = {std::max(max.x, p.x), std::max(max.y, p.y)};
  }
};

}  // namespace Platform::Physics
