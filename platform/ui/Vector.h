// Small plain vectors for the UI layer's values (anchors, offsets, scales).
#pragma once

namespace Platform::UI {

struct Vector2 {
  float x = 0.0f;
  float y = 0.0f;

  friend constexpr Vector2 operator+(Vector2 p, Vector2 q) { return {p.x + q.x, p.y + q.y}; }
  friend constexpr Vector2 operator-(Vector2 p, Vector2 q) { return {p.x - q.x, p.y - q.y}; }
  friend constexpr Vector2 operator*(Vector2 p, float k) { return {p.x * k, p.y * k}; }
  friend constexpr bool operator==(Vector2, Vector2) = default;
};

struct Vector3 {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;

  friend constexpr Vector3 operator+(Vector3 p, Vector3 q) { return {p.x + q.x, p.y + q.y, p.z + q.z}; }
  friend constexpr Vector3 operator-(Vector3 p, Vector3 q) { return {p.x - q.x, p.y - q.y, p.z - q.z}; }
  friend constexpr Vector3 operator*(Vector3 p, float k) { return {p.x * k, p.y * k, p.z * k}; }
  friend constexpr bool operator==(Vector3, Vector3) = default;
};

}  // namespace Platform::UI
