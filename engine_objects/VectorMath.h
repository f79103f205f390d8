// Component-wise arithmetic shared by the vector objects, on plain arrays of
// 32-bit floats, so that Vector2, Vector3 and Vector4 follow one definition.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

namespace TambleEngine::DataType::VectorMath {

template <std::size_t N>
std::array<float, N> Add(const std::array<float, N>& a, const std::array<float, N>& b) {
  std::array<float, N> r{};
  for (std::size_t i = 0; i < N; ++i) r[i] = a[i] + b[i];
  return r;
}

template <std::size_t N>
std::array<float, N> Subtract(const std::array<float, N>& a, const std::array<float, N>& b) {
  std::array<float, N> r{};
  for (std::size_t i = 0; i < N; ++i) r[i] = a[i] - b[i];
  return r;
}

template <std::size_t N>
std::array<float, N> Scale(const std::array<float, N>& a, float s) {
  std::array<float, N> r{};
  for (std::size_t i = 0; i < N; ++i) r[i] = a[i] * s;
  return r;
}

template <std::size_t N>
std::array<float, N> Divide(const std::array<float, N>& a, float d) {
  std::array<float, N> r{};
  for (std::size_t i = 0; i < N; ++i) r[i] = a[i] / d;
  return r;
}

template <std::size_t N>
float Dot(const std::array<float, N>& a, const std::array<float, N>& b) {
  float sum = 0;
  for (std::size_t i = 0; i < N; ++i) sum += a[i] * b[i];
  return sum;
}

template <std::size_t N>
float MagnitudeSqr(const std::array<float, N>& a) {
  return Dot(a, a);
}

template <std::size_t N>
float Magnitude(const std::array<float, N>& a) {
  return std::sqrt(MagnitudeSqr(a));
}

// Each component c becomes min(max(c, low), high): high wins when low > high.
template <std::size_t N>
std::array<float, N> Clamp(const std::array<float, N>& a, float low, float high) {
  std::array<float, N> r{};
  for (std::size_t i = 0; i < N; ++i) r[i] = std::min(std::max(a[i], low), high);
  return r;
}

// Every component divided by the magnitude, taken once first.
template <std::size_t N>
std::array<float, N> Normalized(const std::array<float, N>& a) {
  return Divide(a, Magnitude(a));
}

// Degrees in [0, 180]; 180 when either vector is shorter than 0.01. The cosine
// is clamped to [-1, 1], so rounding cannot turn parallel vectors into NaN.
template <std::size_t N>
float Angle(const std::array<float, N>& a, const std::array<float, N>& b) {
  const float m1 = Magnitude(a);
  const float m2 = Magnitude(b);
  if (m1 < 0.01f || m2 < 0.01f) return 180.0f;
  const float cosine = std::clamp(Dot(a, b) / (m1 * m2), -1.0f, 1.0f);
  return static_cast<float>(std::acos(static_cast<double>(cosine))) * 180.0f / 3.1415927f;
}

}  // namespace TambleEngine::DataType::VectorMath
