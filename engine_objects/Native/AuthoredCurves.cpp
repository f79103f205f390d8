/*
 * Computes the easing curves as plain formulas of a clamped time, with no stored state, and throws
 * for an unknown type.
 */
#include "engine_objects/Native/AuthoredCurves.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace TambleEngine::DataType::Native {

float AuthoredCurves::Evaluate(Curve::CurveType type, float time) {
  const float t = std::clamp(time, 0.0f, 1.0f);
  switch (type) {
    case Curve::CurveType::LININ: return t;
    case Curve::CurveType::EASEIN: return t * t;
    case Curve::CurveType::EASEOUT: return 1.0f - (1.0f - t) * (1.0f - t);
    case Curve::CurveType::SMOOTH: return t * t * (3.0f - 2.0f * t);
    case Curve::CurveType::JUMP: return 1.0f - t * t;
    case Curve::CurveType::OVERSHOOT: {
      constexpr float c1 = 1.70158f;
      constexpr float c3 = c1 + 1.0f;
      const float u = t - 1.0f;
      // At t = 0, u is -1 and the sum is 1 - 2.70158 + 1.70158 = 0; at t = 1, u is 0 and it is 1.
      return 1.0f + c3 * u * u * u + c1 * u * u;
    }
  }
  // Reached only by a number cast to the enum without a matching case.
  throw std::out_of_range("TambleEngine.DataType.Native.AuthoredCurves.Evaluate: No curve of type " +
                          std::to_string(static_cast<int>(type)) + ".");
}

}  // namespace TambleEngine::DataType::Native
