// The base of the two physics query services (Overlap, Ray): process-wide
// singletons that hold no state, store as {} and read nothing.
#pragma once

#include "engine_objects/LayerHandle.h"
#include "engine_objects/SuperDataType.h"

namespace TambleEngine::DataType {

class QueryService : public SuperDataType {
public:
  using SuperDataType::Deserialize;
  using SuperDataType::Serialize;
  // A bit set of physics layers.
  using Layer = LayerHandle::Layer;

  Json Serialize(BinaryCollection&) override { return Json::object(); }
  void Deserialize(const Json&, BinaryCollection&) override {}
  void Destroy() override { Clear(); }
  void Clear() override {}
};

}  // namespace TambleEngine::DataType
