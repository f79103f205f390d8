// An axis-aligned box of the editor: its centre and its extents (half the
// size on each axis).
#pragma once

#include <algorithm>

#include "platform/engine/Vec.h"

namespace TambleEngine::GraphicalInterface::Editor {

// Stores a box as centre and half-size and derives its size, corners, containment and nearest
// point from those two on each call.
struct EditorBounds {
  using Vec3 = Platform::Engine::Vec3;

  Vec3 center;
  Vec3 extents;

  // A size of (4, 2, 6) around the origin gives extents (2, 1, 3) and corners (-2, -1, -3) and (2,
  // 1, 3).
  static EditorBounds FromCenterAndSize(Vec3 center, Vec3 size) {
    return {center, {size.x * 0.5f, size.y * 0.5f, size.z * 0.5f}};
  }
  Vec3 Size() const { return {extents.x * 2, extents.y * 2, extents.z * 2}; }
  Vec3 Min() const { return center - extents; }
  Vec3 Max() const { return center + extents; }
  // The boundary counts as inside.
  bool Contains(Vec3 point) const {
    const Vec3 low = Min();
    const Vec3 high = Max();
    return point.x >= low.x && point.x <= high.x && point.y >= low.y && point.y <= high.y && point.z >= low.z &&
           point.z <= high.z;
  }
  // A point inside comes back unchanged. Extents must not be negative, because std::clamp needs
  // low <= high.
  Vec3 ClosestPoint(Vec3 point) const {
    const Vec3 low = Min();
    const Vec3 high = Max();
    return {std::clamp(point.x, low.x, high.x), std::clamp(point.y, low.y, high.y), std::clamp(point.z, low.z, high.z)};
  }
  // Compares floats exactly, without a tolerance.
  friend bool operator==(const EditorBounds& a, const EditorBounds& b) {
    return a.center.x == b.center.x && a.center.y == b.center.y && a.center.z == b.center.z &&
           a.extents.x == b.extents.x && a.extents.y == b.extents.y && a.extents.z == b.extents.z;
  }
};

}  // namespace TambleEngine::GraphicalInterface::Editor
