// Stands in for the engine object layer's two-dimensional vector, which
// the foundation only knows by name.
#pragma once

namespace TambleEngine::DataType {

class Vector2 {
public:
  Vector2(float x, float y) : x(x), y(y) {}
  float x;
  float y;
};

}  // namespace TambleEngine::DataType
