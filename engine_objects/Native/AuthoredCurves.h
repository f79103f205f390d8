// The six authored easing curves, one per curve type, over the time range
// 0 to 1 (times outside it are clamped to its ends):
//   LININ      t
//   EASEIN     t^2
//   EASEOUT    1 - (1 - t)^2
//   SMOOTH     t^2 (3 - 2t)
//   JUMP       1 - t^2, the push of a jump: full at its start, none at its end
//   OVERSHOOT  back-out ease, 1 + 2.70158 (t - 1)^3 + 1.70158 (t - 1)^2,
//              rising past 1 (about 1.1 at t = 0.7) before settling at 1
#pragma once

#include "engine_objects/Curve.h"

namespace TambleEngine::DataType::Native {

class AuthoredCurves {
public:
  // Throws std::out_of_range for a type beyond the six.
  static float Evaluate(Curve::CurveType type, float time);
};

}  // namespace TambleEngine::DataType::Native
