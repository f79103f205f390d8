// A sound clip that the play systems play by name. Stored as "audioClip" after
// the resource keys.
#pragma once

#include "engine_objects/GameObjectResources.h"
#include "level/MediaResource.h"

namespace TambleEngine::Play {

class Sound : public MediaResource, public DataType::ISoundResource {
public:
  explicit Sound(Project& initialProject)
      : MediaResource(initialProject, MediaFactory::Kind::AudioClip, "audioClip", "Audio Clip") {}

  static std::string GetID() { return "Sound"; }
  std::string_view FullClassName() const override { return "TambleEngine.Play.Sound"; }
  // The item itself (none after Clear).
  DataType::SuperDataType* GetAudioClip() const override { return Item(); }
};

}  // namespace TambleEngine::Play
