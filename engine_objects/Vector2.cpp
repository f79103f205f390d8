/*
 * Implements the two-component operations that need a square root, trigonometry or the factory.
 */
#include "engine_objects/Vector2.h"

#include <cmath>

namespace TambleEngine::DataType {

// The length is taken before x changes, so both components are divided by the same value: (3, 4)
// becomes (0.6, 0.8).
void Vector2::Normalize(float& x, float& y) {
  const float m = Magnitude(x, y);
  x /= m;
  y /= m;
}

float Vector2::Magnitude(float x, float y) { return std::sqrt(MagnitudeSqr(x, y)); }

std::unique_ptr<Vector2> Vector2::Clamp(const Vector2& v, float min, float max) {
  return Make(VectorMath::Clamp(v.Components(), min, max));
}

std::unique_ptr<Vector2> Vector2::Rotate(const Vector2& v, double degrees) {
  return RotateRadians(v, degrees * degreeToRadMult);
}

// Positive angles turn from x towards y: (1, 0) turned by 90 degrees gives about (0, 1).
std::unique_ptr<Vector2> Vector2::RotateRadians(const Vector2& v, double radians) {
  const auto c = static_cast<float>(std::cos(radians));
  const auto s = static_cast<float>(std::sin(radians));
  return Creator::Vector2(v.X() * c - v.Y() * s, v.Y() * c + v.X() * s);
}

}  // namespace TambleEngine::DataType
