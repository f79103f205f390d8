// A three-component vector object, JSON {"x", "y", "z"}.
#pragma once

#include "engine_objects/Vector2.h"

namespace TambleEngine::DataType {

class Vector3 : public VectorObject<Vector3, 3> {
public:
  virtual float Z() const = 0;
  virtual void SetZ(float z) = 0;
  virtual std::unique_ptr<Vector3> XYZ() const = 0;
  virtual void SetXYZ(const Vector3& xyz) = 0;
};

}  // namespace TambleEngine::DataType
