// Stands in for the engine object layer's two-dimensional vector, which
// the foundation only knows by name.
#pragma once

namespace TambleEngine::DataType {

class Vector2 {
public:
  Vector2(float initialX, float initialY) : x(initialX), y(initialY) {}
  float x;
  float y;
};

}  // namespace TambleEngine::DataType
