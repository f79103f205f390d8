// What the neutral media types (particle effects, animation and audio
// clips) share: they store nothing themselves and load a built-in asset by
// its catalogue name; their engine-backed classes hold the engine objects.
#pragma once

#include <string>

#include "engine_objects/SuperDataType.h"

namespace TambleEngine::DataType {

class EngineMedia : public SuperDataType {
public:
  using SuperDataType::Deserialize;
  using SuperDataType::Serialize;

  Json Serialize(BinaryCollection&) override { return Json::object(); }
  void Deserialize(const Json&, BinaryCollection&) override {}
  void Destroy() override {}

  virtual void LoadDefault(const std::string& path) = 0;
};

}  // namespace TambleEngine::DataType
