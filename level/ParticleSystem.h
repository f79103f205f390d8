// A particle effect that the effect system starts on objects. Stored as "particleEffect" after
// the resource keys.
#pragma once

#include "level/MediaResource.h"

namespace TambleEngine::Play {

class ParticleSystem : public MediaResource {
public:
  explicit ParticleSystem(Project& initialProject)
      : MediaResource(initialProject, MediaFactory::Kind::ParticleEffect, "particleEffect", "Particle Effect") {}

  static std::string GetID() { return "ParticleSystem"; }
  std::string_view FullClassName() const override { return "TambleEngine.Play.ParticleSystem"; }
  // The item itself (none after Clear).
  DataType::SuperDataType* GetParticleEffect() const { return Item(); }
};

}  // namespace TambleEngine::Play
