// The crop quad of a drawn sheet: four corners in normalised sheet
// coordinates marking the part of the photographed page that is the drawing.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "engine_objects/Vector2.h"

namespace TambleEngine::DataType {

class Quad : public SuperDataType {
public:
  using SuperDataType::Deserialize;
  using SuperDataType::Serialize;

  Quad(std::unique_ptr<Vector2> p0, std::unique_ptr<Vector2> p1, std::unique_ptr<Vector2> p2,
       std::unique_ptr<Vector2> p3);

  // The corner itself (not a copy), or null with a logged line for an index
  // outside the corners.
  Vector2* GetPoint(int index) const;
  // x0, y0 .. x3, y3 of the first four corners (0 for a missing corner).
  std::array<float, 8> GetRawPolyline() const;
  // The bounding box of the corners, each clamped to [0, 1] first.
  void GetRect(std::unique_ptr<Vector2>& min, std::unique_ptr<Vector2>& max) const;
  // ((max.x - min.x) / 2 - 0.5, (max.y - min.y) / 2 - 0.5) of GetRect.
  std::unique_ptr<Vector2> GetPivot() const;
  // By the winding sum of the angles the corners turn around the point.
  bool PointInside(const Vector2& point) const;
  // The signed angle from (p1x, p1y) to (p2x, p2y), in [-pi, pi].
  static double DeltaAngle(float p1x, float p1y, float p2x, float p2y);

  int CornerCount() const { return static_cast<int>(polyline.size()); }

  // {"polyline": [{"x", "y"}, ...]}
  Json Serialize(BinaryCollection& collection) override;
  // The corners become one new vector per element of "polyline"; a document
  // without "polyline" keeps the corners.
  void Deserialize(const Json& token, BinaryCollection& collection) override;
  void Destroy() override { Clear(); }
  void Clear() override {}
  std::string_view FullClassName() const override { return "TambleEngine.DataType.Quad"; }

private:
  std::vector<std::unique_ptr<Vector2>> polyline;
};

}  // namespace TambleEngine::DataType
