// Splits closed outlines into convex pieces: paths inside an odd number of
// others are holes, each outer path with its holes is triangulated by ear
// clipping, and neighbouring triangles are merged while the result stays
// convex and within the vertex limit. Works in the outlines' own units with
// tolerances relative to their size; bad input yields fewer pieces, never a
// failure. Paths longer than 2048 points, or together longer than 16384,
// are thinned evenly and paths past the 1024th ignored, so that no outline
// can stall the game.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "platform/physics/Vec2.h"

namespace Platform::Physics {

class ConvexDecomposition {
public:
  // Pieces are counter-clockwise, strictly convex, 3..maxVertices points.
  static std::vector<std::vector<Vec2>> Decompose(std::span<const std::vector<Vec2>> paths,
                                                  std::size_t maxVertices = 8);
  // Signed area (positive when counter-clockwise).
  static float SignedArea(std::span<const Vec2> path);
};

}  // namespace Platform::Physics
