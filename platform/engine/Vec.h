// The plain vectors every platform layer shares (engine, physics, render,
// UI): two or three floats held by value, copied freely, never on the heap.
// The script-facing vector objects of the data types wrap these where the
// stored form needs them.
#pragma once

#include <cmath>

namespace Platform::Engine {

// The constructors let containers build a vector in place from its
// components (emplace_back(x, y)) on compilers without parenthesised
// aggregate initialisation, such as the clang of the fuzz build.
struct Vec2 {
  float x = 0.0f;
  float y = 0.0f;

  constexpr Vec2() = default;
  constexpr Vec2(float initialX, float initialY) : x(initialX), y(initialY) {}

  friend constexpr Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
  friend constexpr Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
  friend constexpr Vec2 operator*(Vec2 v, float s) { return {v.x * s, v.y * s}; }
  constexpr Vec2 operator-() const { return {-x, -y}; }
  constexpr Vec2& operator+=(Vec2 o) {
    x += o.x;
    y += o.y;
    return *this;
  }
  constexpr Vec2& operator-=(Vec2 o) {
    x -= o.x;
    y -= o.y;
    return *this;
  }
  friend constexpr bool operator==(Vec2, Vec2) = default;

  float Length() const { return std::sqrt(x * x + y * y); }
  constexpr float LengthSquared() const { return x * x + y * y; }
  bool IsFinite() const { return std::isfinite(x) && std::isfinite(y); }
};

constexpr float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
constexpr float Cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }

struct Vec3 {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;

  constexpr Vec3() = default;
  constexpr Vec3(float initialX, float initialY, float initialZ = 0.0f) : x(initialX), y(initialY), z(initialZ) {}

  friend constexpr Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
  friend constexpr Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
  friend constexpr Vec3 operator*(Vec3 v, float s) { return {v.x * s, v.y * s, v.z * s}; }
  friend constexpr bool operator==(Vec3, Vec3) = default;

  constexpr Vec2 XY() const { return {x, y}; }
  constexpr float LengthSquared() const { return x * x + y * y + z * z; }
};

}  // namespace Platform::Engine
