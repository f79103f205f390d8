// An axis-aligned rectangle: position of its lower-left corner and its size.
#pragma once

#include "platform/ui/Vector.h"

#include <algorithm>
#include <optional>

namespace Platform::UI {

struct Rect {
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;

  static constexpr Rect FromMinMax(Vector2 min, Vector2 max) { return {min.x, min.y, max.x - min.x, max.y - min.y}; }

  constexpr Vector2 Min() const { return {x, y}; }
  constexpr Vector2 Max() const { return {x + width, y + height}; }
  constexpr Vector2 Size() const { return {width, height}; }
  constexpr Vector2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  // Edges included, so a point on the border of two touching rectangles
  // hits both.
  constexpr bool Contains(Vector2 p) const { return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height; }
  constexpr bool Overlaps(const Rect& other) const {
    return other.x < x + width && other.x + other.width > x && other.y < y + height && other.y + other.height > y;
  }

  // The common part, or none when they do not overlap.
  std::optional<Rect> Intersect(const Rect& other) const {
    const float x0 = std::max(x, other.x);
    const float y0 = std::max(y, other.y);
    const float x1 = std::min(x + width, other.x + other.width);
    const float y1 = std::min(y + height, other.y + other.height);
    if (x1 < x0 || y1 < y0) return std::nullopt;
    return Rect{x0, y0, x1 - x0, y1 - y0};
  }

  friend constexpr bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace Platform::UI
