// The engine-backed four-component vector.
#pragma once

#include "engine_objects/Native/EngineBackedVector.h"
#include "engine_objects/Vector4.h"

namespace TambleEngine::DataType::Native {

// Adds Z, W and the whole-vector access to the base, all working on the stored engine vector. The
// XYZ pair treats the first three components as a vector of their own.
class Vector4 : public EngineBackedVector<DataType::Vector4, EngineVector4> {
public:
  Vector4(float x, float y, float z, float w) : EngineBackedVector({x, y, z, w}) {}
  explicit Vector4(EngineVector4 initialVector) : EngineBackedVector(initialVector) {}

  float Z() const override { return vector.z; }
  void SetZ(float z) override { vector.z = z; }
  float W() const override { return vector.w; }
  void SetW(float w) override { vector.w = w; }
  std::unique_ptr<DataType::Vector3> XYZ() const override { return Creator::Vector3(vector.x, vector.y, vector.z); }
  // Leaves w untouched: (1,2,3,4) set to (5,6,7) becomes (5,6,7,4). Reading through the accessors
  // accepts any implementation of the interface.
  void SetXYZ(const DataType::Vector3& xyz) override {
    vector.x = xyz.X();
    vector.y = xyz.Y();
    vector.z = xyz.Z();
  }
  std::unique_ptr<DataType::Vector4> XYZW() const override { return std::make_unique<Vector4>(vector); }
  void SetXYZW(const DataType::Vector4& xyzw) override { FromComponents(vector, xyzw.Components()); }
  std::string_view FullClassName() const override { return "TambleEngine.DataType.Native.Vector4"; }
};

}  // namespace TambleEngine::DataType::Native
