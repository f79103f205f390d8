// A colour as four floating-point channels (0 to 1 in normal use). Channels
// are not clamped: colour states add offsets that may go below 0 or above 1.
#pragma once

namespace Platform::UI {

struct Color {
  float r = 0.0f;
  float g = 0.0f;
  float b = 0.0f;
  float a = 0.0f;

  static constexpr Color White() { return {1.0f, 1.0f, 1.0f, 1.0f}; }
  static constexpr Color Black() { return {0.0f, 0.0f, 0.0f, 1.0f}; }
  static constexpr Color Clear() { return {0.0f, 0.0f, 0.0f, 0.0f}; }

  constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }

  friend constexpr Color operator+(Color x, Color y) { return {x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a}; }
  friend constexpr Color operator-(Color x, Color y) { return {x.r - y.r, x.g - y.g, x.b - y.b, x.a - y.a}; }
  friend constexpr Color operator*(Color x, float k) { return {x.r * k, x.g * k, x.b * k, x.a * k}; }
  friend constexpr bool operator==(Color, Color) = default;
};

}  // namespace Platform::UI
