// What a tween can animate: any type with a TweenValue specialisation that
// packs it into up to four floats. Other vector types plug in by adding one.
#pragma once

#include "platform/ui/Color.h"
#include "platform/ui/Vector.h"

#include <array>
#include <concepts>

namespace Platform::UI {

using TweenComponents = std::array<float, 4>;

template <typename T>
struct TweenValue;

template <typename T>
concept Tweenable = requires(const T& value, const TweenComponents& packed) {
  { TweenValue<T>::kSize } -> std::convertible_to<int>;
  { TweenValue<T>::Pack(value) } -> std::same_as<TweenComponents>;
  { TweenValue<T>::Unpack(packed) } -> std::same_as<T>;
};

template <>
struct TweenValue<float> {
  static constexpr int kSize = 1;
  static TweenComponents Pack(float v) { return {v, 0, 0, 0}; }
  static float Unpack(const TweenComponents& c) { return c[0]; }
};

template <>
struct TweenValue<Vector2> {
  static constexpr int kSize = 2;
  static TweenComponents Pack(const Vector2& v) { return {v.x, v.y, 0, 0}; }
  static Vector2 Unpack(const TweenComponents& c) { return {c[0], c[1]}; }
};

template <>
struct TweenValue<Vector3> {
  static constexpr int kSize = 3;
  static TweenComponents Pack(const Vector3& v) { return {v.x, v.y, v.z, 0}; }
  static Vector3 Unpack(const TweenComponents& c) { return {c[0], c[1], c[2]}; }
};

template <>
struct TweenValue<Color> {
  static constexpr int kSize = 4;
  static TweenComponents Pack(const Color& v) { return {v.r, v.g, v.b, v.a}; }
  static Color Unpack(const TweenComponents& c) { return {c[0], c[1], c[2], c[3]}; }
};

}  // namespace Platform::UI
