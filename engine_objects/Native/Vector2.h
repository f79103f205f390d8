// The engine-backed two-component vector.
#pragma once

#include "engine_objects/Native/EngineBackedVector.h"

namespace TambleEngine::DataType::Native {

// Supplies only constructors and the class name; storage and component access come from the base,
// which holds the value as an EngineVector2.
class Vector2 : public EngineBackedVector<DataType::Vector2, EngineVector2> {
public:
  Vector2(float x, float y) : EngineBackedVector({x, y}) {}
  explicit Vector2(EngineVector2 initialVector) : EngineBackedVector(initialVector) {}
  std::string_view FullClassName() const override { return "TambleEngine.DataType.Native.Vector2"; }
};

}  // namespace TambleEngine::DataType::Native
