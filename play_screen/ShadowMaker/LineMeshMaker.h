// Turns the closed outlines of a drawn layer into one flat mesh of lines of
// constant width: a band centred on each outline, with bevelled outer
// corners and limited inner corners. Left vertices (seen along the
// outline) carry the texture coordinate (0, 0), right ones (1, 1).
#pragma once

#include <memory>
#include <vector>

#include "platform/render/Vector.h"
#include "play_screen/ShadowMaker/LightReceiver.h"

namespace ShadowMaker {

class LightReceiver::LineMeshMaker {
public:
  using Vector2 = Platform::Render::Vector2;
  using Outlines = std::vector<std::vector<Vector2>>;

  // The two sides of one outline as they are collected.
  struct Data {
    std::vector<Vector2> vertices;
    std::vector<std::uint32_t> indices;
  };

  static constexpr const char* meshName = "LineMesh";

  // An outline whose corners are all straight or degenerate (points on one
  // line, a spike of two points, repeated points only) has no band to draw
  // and is left out.
  static std::unique_ptr<Platform::Render::Mesh> CreateLineMesh(const Outlines& outlines, float z, float width);

  // Lines origin + t × direction; false and (0, 0) when they are (nearly)
  // parallel.
  static bool GetIntersectionPointCoordinates(Vector2 originA, Vector2 directionA, Vector2 originB, Vector2 directionB,
                                              Vector2& intersection);

  static Vector2 Rotate90(Vector2 v) { return {-v.y, v.x}; }

private:
  // Appends the corner's two (left, right) pairs; false when it adds none.
  static bool AddCorner(Vector2 a, Vector2 b, Vector2 c, float width, Data& data);
};

}  // namespace ShadowMaker
