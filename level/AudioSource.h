// A sound emitter: a blueprint holding it gives its objects an engine sound
// emitter, through which they play sounds. It carries no data of its own.
#pragma once

#include "engine_objects/GameObject.h"
#include "level/Resource.h"

namespace TambleEngine::Play {

class AudioSource : public Resource {
public:
  explicit AudioSource(Project& initialProject) : Resource(initialProject) {}

  static std::string GetID() { return "AudioSource"; }
  std::string_view FullClassName() const override { return "TambleEngine.Play.AudioSource"; }
  bool ApplyTo(DataType::GameObject& gameObject) override {
    gameObject.SetAudioSource(this);
    return true;
  }
};

}  // namespace TambleEngine::Play
