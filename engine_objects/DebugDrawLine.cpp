// The log front's line drawing (declared in foundation/Debug.h): it reads
// the engine-backed vectors, so it lives with them.
#include "foundation/Debug.h"
#include "foundation/DebugLines.h"
#include "engine_objects/Native/Vector2.h"
#include "engine_objects/Native/Vector3.h"

namespace TambleEngine {
namespace {

// The colour vector carries no alpha, so lines are given full opacity.
Platform::Render::Color ColourOf(const DataType::Vector3& colour) { return {colour.X(), colour.Y(), colour.Z(), 1.0f}; }

}  // namespace

void Debug::DrawLine(const DataType::Vector2& start, const DataType::Vector2& end, const DataType::Vector3& colour,
                     float duration) {
  // A cast to a reference throws std::bad_cast when the vector is not the engine-backed class, so
  // in that case no line is added.
  const auto& from = dynamic_cast<const DataType::Native::Vector2&>(start);
  const auto& to = dynamic_cast<const DataType::Native::Vector2&>(end);
  // Flat points are placed at z = 0: a line from (1, 2) to (3, 4) is added as (1, 2, 0) to (3, 4,
  // 0).
  DebugLines::Add({from.X(), from.Y(), 0.0f}, {to.X(), to.Y(), 0.0f}, ColourOf(colour), duration);
}

void Debug::DrawLine(const DataType::Vector3& start, const DataType::Vector3& end, const DataType::Vector3& colour,
                     float duration) {
  const auto& from = dynamic_cast<const DataType::Native::Vector3&>(start);
  const auto& to = dynamic_cast<const DataType::Native::Vector3&>(end);
  DebugLines::Add({from.X(), from.Y(), from.Z()}, {to.X(), to.Y(), to.Z()}, ColourOf(colour), duration);
}

}  // namespace TambleEngine
