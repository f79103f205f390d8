// The engine's plain vectors of 2, 3 and 4 floats, as the engine-backed
// objects store them, and their components as arrays.
#pragma once

#include <array>

#include "platform/engine/Vec.h"

namespace TambleEngine::DataType::Native {

// The engine's own plain vectors.
using EngineVector2 = Platform::Engine::Vec2;
using EngineVector3 = Platform::Engine::Vec3;

struct EngineVector4 {
  float x = 0;
  float y = 0;
  float z = 0;
  float w = 0;
};

constexpr std::array<float, 2> ToComponents(EngineVector2 v) { return {v.x, v.y}; }
constexpr std::array<float, 3> ToComponents(EngineVector3 v) { return {v.x, v.y, v.z}; }
constexpr std::array<float, 4> ToComponents(EngineVector4 v) { return {v.x, v.y, v.z, v.w}; }

inline void FromComponents(EngineVector2& v, const std::array<float, 2>& c) { v = {c[0], c[1]}; }
inline void FromComponents(EngineVector3& v, const std::array<float, 3>& c) { v = {c[0], c[1], c[2]}; }
inline void FromComponents(EngineVector4& v, const std::array<float, 4>& c) { v = {c[0], c[1], c[2], c[3]}; }

}  // namespace TambleEngine::DataType::Native
