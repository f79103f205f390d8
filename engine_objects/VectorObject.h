// What the vector objects have in common, written once for 2, 3 and 4
// components: the x and y components, the stored form, the magnitude and the
// arithmetic whose definition is the same for every size. Each result is a
// new vector object from the factory.
#pragma once

#include <array>
#include <cstddef>
#include <memory>

#include "engine_objects/Creator.h"
#include "engine_objects/SuperDataType.h"
#include "engine_objects/VectorJson.h"
#include "engine_objects/VectorMath.h"

namespace TambleEngine::DataType {

class Vector2;

template <class Self, std::size_t N>
class VectorObject : public SuperDataType {
public:
  using SuperDataType::Deserialize;
  using SuperDataType::Serialize;

  virtual float X() const = 0;
  virtual void SetX(float x) = 0;
  virtual float Y() const = 0;
  virtual void SetY(float y) = 0;
  // A new vector of (X, Y); changing it leaves this one alone.
  virtual std::unique_ptr<Vector2> XY() const = 0;
  virtual void SetXY(const Vector2& xy) = 0;

  // {"x", "y", ...}, each a JSON number; nothing goes into the collection.
  Json Serialize(BinaryCollection&) override { return VectorJson::Write(Components()); }
  // A missing component reads as 0.
  void Deserialize(const Json& token, BinaryCollection&) override { SetComponents(VectorJson::Read<N>(token)); }
  void Destroy() override { Clear(); }
  void Clear() override {}

  float MagnitudeSqr() const { return VectorMath::MagnitudeSqr(Components()); }
  float Magnitude() const { return VectorMath::Magnitude(Components()); }

  std::array<float, N> Components() const {
    const Self& self = static_cast<const Self&>(*this);
    if constexpr (N == 2) {
      return {self.X(), self.Y()};
    } else if constexpr (N == 3) {
      return {self.X(), self.Y(), self.Z()};
    } else {
      return {self.X(), self.Y(), self.Z(), self.W()};
    }
  }

  void SetComponents(const std::array<float, N>& c) {
    Self& self = static_cast<Self&>(*this);
    self.SetX(c[0]);
    self.SetY(c[1]);
    if constexpr (N > 2) self.SetZ(c[2]);
    if constexpr (N > 3) self.SetW(c[3]);
  }

  friend std::unique_ptr<Self> operator+(const Self& a, const Self& b) {
    return Make(VectorMath::Add(a.Components(), b.Components()));
  }
  friend std::unique_ptr<Self> operator-(const Self& a, const Self& b) {
    return Make(VectorMath::Subtract(a.Components(), b.Components()));
  }
  friend std::unique_ptr<Self> operator*(const Self& v, float s) { return Make(VectorMath::Scale(v.Components(), s)); }
  friend std::unique_ptr<Self> operator/(const Self& v, float d)
    requires(N > 2)
  {
    return Make(VectorMath::Divide(v.Components(), d));
  }

  // (a - b) squared.
  static float DistanceSqr(const Self& a, const Self& b) { return (a - b)->MagnitudeSqr(); }
  // In place: every component divided by the magnitude, taken once.
  static void Normalize(Self& v) { v.SetComponents(VectorMath::Normalized(v.Components())); }
  static float Dot(const Self& a, const Self& b) { return VectorMath::Dot(a.Components(), b.Components()); }
  static std::unique_ptr<Self> Clamp01(const Self& v) { return Make(VectorMath::Clamp(v.Components(), 0.0f, 1.0f)); }
  // Degrees in [0, 180]; 180 when either vector is shorter than 0.01.
  static float Angle(const Self& vec1, const Self& vec2) {
    return VectorMath::Angle(vec1.Components(), vec2.Components());
  }

protected:
  static std::unique_ptr<Self> Make(const std::array<float, N>& c) {
    if constexpr (N == 2) {
      return Creator::Vector2(c[0], c[1]);
    } else if constexpr (N == 3) {
      return Creator::Vector3(c[0], c[1], c[2]);
    } else {
      return Creator::Vector4(c[0], c[1], c[2], c[3]);
    }
  }
};

}  // namespace TambleEngine::DataType
