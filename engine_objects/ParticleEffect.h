// A particle effect taken from a built-in effect template; the engine-backed
// class holds the pooled engine copy.
#pragma once

#include <string>

#include "engine_objects/SuperDataType.h"

namespace TambleEngine::DataType {

class GameObject;

class ParticleEffect : public SuperDataType {
public:
  using SuperDataType::Deserialize;
  using SuperDataType::Serialize;

  Json Serialize(BinaryCollection&) override { return Json::object(); }
  void Deserialize(const Json&, BinaryCollection&) override {}
  void Destroy() override {}

  // Takes the effect template at the path (a catalogue name).
  virtual void LoadDefault(const std::string& path) = 0;
  // Attaches the effect under the game object's engine object.
  virtual void SetParent(GameObject& parent) = 0;
};

}  // namespace TambleEngine::DataType
