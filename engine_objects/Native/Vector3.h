// The engine-backed three-component vector.
#pragma once

#include "engine_objects/Native/EngineBackedVector.h"
#include "engine_objects/Vector3.h"

namespace TambleEngine::DataType::Native {

// Adds the third component to the base, reading and writing it directly in the stored engine
// vector.
class Vector3 : public EngineBackedVector<DataType::Vector3, EngineVector3> {
public:
  Vector3(float x, float y, float z) : EngineBackedVector({x, y, z}) {}
  explicit Vector3(EngineVector3 initialVector) : EngineBackedVector(initialVector) {}

  float Z() const override { return vector.z; }
  void SetZ(float z) override { vector.z = z; }
  // A new object built from the current value, so later changes to either one do not reach the
  // other.
  std::unique_ptr<DataType::Vector3> XYZ() const override { return std::make_unique<Vector3>(vector); }
  void SetXYZ(const DataType::Vector3& xyz) override { FromComponents(vector, xyz.Components()); }
  std::string_view FullClassName() const override { return "TambleEngine.DataType.Native.Vector3"; }
};

}  // namespace TambleEngine::DataType::Native
