// Geometric and colour helpers of the photo pipeline, and the read-back of
// render targets into textures.
#pragma once

// Colour conversions and texture passes.
#include <array>
#include <memory>
#include <vector>

#include "platform/physics/Vec2.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Texture.h"
#include "platform/render/Texture2D.h"
#include "platform/render/Vector.h"

namespace TambleEngine::Edit::Modules::PhotoGeo::Core {

class Utl {
public:
  static constexpr const char* kClassName = "TambleEngine.Edit.Modules.PhotoGeo.Core.Utl";

  // Colour conversions and texture passes.

  // Geometry and the processor-side helpers.
  using Point = Platform::Physics::Vec2;
  using Vector3 = Platform::Render::Vector3;

  // Squared distance from p to the segment q..r. For a segment of zero
  // length the answer is NaN, so that no comparison with it holds: the
  // outline simplification relies on that to keep nothing against it.
  static float ShortestDistanceSqr(Point p, Point q, Point r);
  static int ClampInt(int value, int min, int max);
  static float Dot(Point a, Point b);
  static float DistanceSqr(Point a, Point b);
  static double EuclideanDistanceSqr(Vector3 a, Vector3 b);
  static double EuclideanLengthSqr(Vector3 v);

  // The 256 linearised values of an 8-bit colour component, made on first use.
  static const std::array<float, 256>& linearLockupTable();
  // The table entry of component * 255, cut toward zero to its low 8 bits.
  static float ToLinear(float component);
  static Vector3 ToLinear(Vector3 rgb);

  // Packed CIELAB (L / 100, 0.5 + a / 254, 0.5 + b / 254), D65, back to sRGB.
  static Vector3 LabToRgb(Vector3 lab);
};

}  // namespace TambleEngine::Edit::Modules::PhotoGeo::Core
