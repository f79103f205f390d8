// A two-component vector object, JSON {"x", "y"}. The engine-backed class
// stores the components.
#pragma once

#include "engine_objects/VectorObject.h"

namespace TambleEngine::DataType {

class Vector2 : public VectorObject<Vector2, 2> {
public:
  static constexpr double degreeToRadMult = 0.017453292519943295;

  using VectorObject::MagnitudeSqr;
  using VectorObject::Magnitude;
  using VectorObject::Normalize;
  using VectorObject::DistanceSqr;

  friend std::unique_ptr<Vector2> operator-(const Vector2& v) { return Creator::Vector2(-v.X(), -v.Y()); }
  friend std::unique_ptr<Vector2> operator*(float s, const Vector2& v) { return v * s; }

  static void Normalize(float& x, float& y);
  static float MagnitudeSqr(float x, float y) { return x * x + y * y; }
  static float Magnitude(float x, float y);
  static float DistanceSqr(float ax, float ay, float bx, float by) { return MagnitudeSqr(ax - bx, ay - by); }
  // Each component c becomes min(max(c, min), max).
  static std::unique_ptr<Vector2> Clamp(const Vector2& v, float min, float max);
  static std::unique_ptr<Vector2> Rotate(const Vector2& v, double degrees);
  // cos and sin in 64 bits, rounded to 32 before they are applied.
  static std::unique_ptr<Vector2> RotateRadians(const Vector2& v, double radians);
};

}  // namespace TambleEngine::DataType
