/*
 * Passes the curve's own type and the time on to AuthoredCurves.
 */
#include "engine_objects/Native/Curve.h"

#include "engine_objects/Native/AuthoredCurves.h"

namespace TambleEngine::DataType::Native {

float Curve::GetValue(float time) const { return AuthoredCurves::Evaluate(type, time); }

}  // namespace TambleEngine::DataType::Native
