// A four-component vector object, JSON {"x", "y", "z", "w"}; also a colour
// with r, g, b, a in x, y, z, w.
#pragma once

#include "engine_objects/Vector3.h"

namespace TambleEngine::DataType {

class Vector4 : public VectorObject<Vector4, 4> {
public:
  virtual float Z() const = 0;
  virtual void SetZ(float z) = 0;
  virtual float W() const = 0;
  virtual void SetW(float w) = 0;
  virtual std::unique_ptr<Vector3> XYZ() const = 0;
  virtual void SetXYZ(const Vector3& xyz) = 0;
  virtual std::unique_ptr<Vector4> XYZW() const = 0;
  virtual void SetXYZW(const Vector4& xyzw) = 0;
};

}  // namespace TambleEngine::DataType
