/*
 * Builds, multiplies, applies and inverts 4x4 transforms. Elements are mostly reached by row and
 * column, so the column-major storage matters chiefly in Inverse, which works on the raw array.
 * Vectors are columns on the right, so in a product the right-hand matrix acts first.
 */
#include "platform/render/Matrix4x4.h"

#include <cmath>
#include <numbers>

namespace Platform::Render {

Matrix4x4 Matrix4x4::Identity() {
  Matrix4x4 r;
  for (int i = 0; i < 4; ++i) r(i, i) = 1;
  return r;
}

// The offsets sit in the last column, which is multiplied by w: points (w = 1) move, directions (w
// = 0) do not.
Matrix4x4 Matrix4x4::Translate(Vector3 t) {
  Matrix4x4 r = Identity();
  r(0, 3) = t.x;
  r(1, 3) = t.y;
  r(2, 3) = t.z;
  return r;
}

Matrix4x4 Matrix4x4::Scale(Vector3 s) {
  Matrix4x4 r = Identity();
  r(0, 0) = s.x;
  r(1, 1) = s.y;
  r(2, 2) = s.z;
  return r;
}

// At 90 degrees c is about 0 and s is 1, which takes (1, 0) to (0, 1).
Matrix4x4 Matrix4x4::RotateZ(float degrees) {
  const double radians = degrees * std::numbers::pi / 180.0;
  const float c = static_cast<float>(std::cos(radians));
  const float s = static_cast<float>(std::sin(radians));
  Matrix4x4 r = Identity();
  r(0, 0) = c;
  r(0, 1) = -s;
  r(1, 0) = s;
  r(1, 1) = c;
  return r;
}

Matrix4x4 Matrix4x4::TRS(Vector3 position, float rotationZDegrees, Vector3 scale) {
  // Acts from right to left. With scale 2, 90 degrees and position (5, 0, 0), the point (1, 0, 0)
  // becomes (2, 0, 0), then (0, 2, 0), then (5, 2, 0).
  return Translate(position) * RotateZ(rotationZDegrees) * Scale(scale);
}

// Scales each axis to a length of 2 and centres it on 0: with left 0 and right 800, x = 200 gives
// 200 * 2 / 800 - 1 = -0.5. Opposite planes must differ, or the divisions are by zero.
Matrix4x4 Matrix4x4::Ortho(float left, float right, float bottom, float top, float nearPlane, float farPlane) {
  Matrix4x4 r = Identity();
  r(0, 0) = 2 / (right - left);
  r(1, 1) = 2 / (top - bottom);
  // The minus sign turns depth around: z = -nearPlane maps to -1 and z = -farPlane to 1.
  r(2, 2) = -2 / (farPlane - nearPlane);
  r(0, 3) = -(right + left) / (right - left);
  r(1, 3) = -(top + bottom) / (top - bottom);
  r(2, 3) = -(farPlane + nearPlane) / (farPlane - nearPlane);
  return r;
}

Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b) {
  Matrix4x4 r;
  for (int row = 0; row < 4; ++row) {
    for (int col = 0; col < 4; ++col) {
      float sum = 0;
      for (int k = 0; k < 4; ++k) sum += a(row, k) * b(k, col);
      r(row, col) = sum;
    }
  }
  return r;
}

Vector4 Matrix4x4::Multiply(Vector4 v) const {
  const Matrix4x4& a = *this;
  return {a(0, 0) * v.x + a(0, 1) * v.y + a(0, 2) * v.z + a(0, 3) * v.w,
          a(1, 0) * v.x + a(1, 1) * v.y + a(1, 2) * v.z + a(1, 3) * v.w,
          a(2, 0) * v.x + a(2, 1) * v.y + a(2, 2) * v.z + a(2, 3) * v.w,
          a(3, 0) * v.x + a(3, 1) * v.y + a(3, 2) * v.z + a(3, 3) * v.w};
}

Vector3 Matrix4x4::MultiplyPoint(Vector3 p) const {
  const Vector4 r = Multiply({p.x, p.y, p.z, 1});
  // w stays 1 under TRS and Ortho matrices, so the divide changes nothing there; a w of 0 is
  // replaced by 1 to avoid dividing by zero.
  const float w = r.w != 0 ? r.w : 1;
  return {r.x / w, r.y / w, r.z / w};
}

// Inverse by cofactors; a singular matrix gives the identity rather than
// infinities, which callers would only pass on to the screen.
Matrix4x4 Matrix4x4::Inverse() const {
  // Indices follow the column-major storage: a[4] is row 0, column 1. inv first collects the
  // transposed cofactors, which are the inverse before the division by the determinant.
  const float* a = m.data();
  std::array<float, 16> inv{};
  inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
           a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
  inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] -
           a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
  inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
           a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
  inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] -
            a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
  inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] -
           a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
  inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
           a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
  inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
           a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
  inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
            a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
  inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
           a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
  inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
           a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
  inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
            a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
  inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
            a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
  inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] -
           a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
  inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
           a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
  inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
            a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
  inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
            a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
  // Row 0 of inv times column 0 of the matrix gives the determinant without new cofactors. For
  // Scale({2, 4, 1}), inv[0] is 4 and det is 8, so the result's first element is 0.5.
  const float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
  // Only an exact zero counts as singular, as with Scale({1, 1, 0}).
  if (det == 0) return Identity();
  Matrix4x4 r;
  for (int i = 0; i < 16; ++i) r.m[i] = inv[i] / det;
  return r;
}

}  // namespace Platform::Render
