// Column-major 4x4 matrix, the layout GL uniforms take.
#pragma once

#include <array>

#include "platform/render/Vector.h"

namespace Platform::Render {

class Matrix4x4 {
public:
  // Element at row r, column c.
  float operator()(int r, int c) const { return m[c * 4 + r]; }
  float& operator()(int r, int c) { return m[c * 4 + r]; }
  const float* Data() const { return m.data(); }

  static Matrix4x4 Identity();
  static Matrix4x4 Translate(Vector3 t);
  static Matrix4x4 Scale(Vector3 s);
  // Rotation about z by the given degrees (counter-clockwise).
  static Matrix4x4 RotateZ(float degrees);
  // Translation, then rotation about z, then scale: T * Rz * S.
  static Matrix4x4 TRS(Vector3 position, float rotationZDegrees, Vector3 scale);
  // Maps the box [left, right] x [bottom, top] x [-near, -far] (view space
  // looks down -z) onto GL clip space.
  static Matrix4x4 Ortho(float left, float right, float bottom, float top, float nearPlane, float farPlane);

  Matrix4x4 Inverse() const;
  Vector3 MultiplyPoint(Vector3 p) const;  // with the perspective divide
  Vector4 Multiply(Vector4 v) const;

  friend Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b);
  friend bool operator==(const Matrix4x4&, const Matrix4x4&) = default;

private:
  std::array<float, 16> m{};
};

}  // namespace Platform::Render
