// A sound that game objects play; a level carries its sounds as samples in
// its byte collection. The engine-backed class holds the engine clip.
#pragma once

#include <string>

#include "engine_objects/SuperDataType.h"

namespace TambleEngine::DataType {

class AudioClip : public SuperDataType {
public:
  using SuperDataType::Deserialize;
  using SuperDataType::Serialize;

  Json Serialize(BinaryCollection&) override { return Json::object(); }
  void Deserialize(const Json&, BinaryCollection&) override {}
  void Destroy() override {}

  // Loads the built-in sound at the path (a catalogue name).
  virtual void LoadDefault(const std::string& path) = 0;
};

}  // namespace TambleEngine::DataType
