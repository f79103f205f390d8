// Small value types of the renderer: vectors (the shared ones), colours and
// rectangles.
#pragma once

#include <cstdint>

#include "platform/engine/Vec.h"

namespace Platform::Render {

using Vector2 = Engine::Vec2;
using Vector3 = Engine::Vec3;

struct Vector4 {
  float x = 0, y = 0, z = 0, w = 0;
  friend bool operator==(Vector4, Vector4) = default;
};

// Linear colour, channels 0..1.
struct Color {
  float r = 0, g = 0, b = 0, a = 1;
  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
  Vector4 ToVector4() const { return {r, g, b, a}; }
  friend bool operator==(Color, Color) = default;
};

// 8-bit colour, the pixel layout of RGBA32 textures and read-backs.
struct Color32 {
  std::uint8_t r = 0, g = 0, b = 0, a = 255;
  static Color32 FromColor(Color c);
  Color ToColor() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }
  friend bool operator==(Color32, Color32) = default;
};

inline Color32 Color32::FromColor(Color c) {
  auto channel = [](float v) {
    const float clamped = v < 0 ? 0 : (v > 1 ? 1 : v);
    return static_cast<std::uint8_t>(clamped * 255.0f + 0.5f);
  };
  return {channel(c.r), channel(c.g), channel(c.b), channel(c.a)};
}

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  friend bool operator==(Rect, Rect) = default;
};

struct RectInt {
  int x = 0, y = 0, width = 0, height = 0;
  friend bool operator==(RectInt, RectInt) = default;
};

}  // namespace Platform::Render
