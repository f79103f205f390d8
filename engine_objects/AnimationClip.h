// A built-in animation clip that game objects play on their graphics; the
// engine-backed class holds the engine clip.
#pragma once

#include <string>

#include "engine_objects/SuperDataType.h"

namespace TambleEngine::DataType {

class AnimationClip : public SuperDataType {
public:
  using SuperDataType::Deserialize;
  using SuperDataType::Serialize;

  Json Serialize(BinaryCollection&) override { return Json::object(); }
  void Deserialize(const Json&, BinaryCollection&) override {}
  void Destroy() override {}

  // Loads the built-in clip at the path (a catalogue name).
  virtual void LoadDefault(const std::string& path) = 0;
};

}  // namespace TambleEngine::DataType
