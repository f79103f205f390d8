// The edit-time particle-system resource; it stores nothing more.
#pragma once

#include "level/ParticleSystem.h"

namespace TambleEngine::Edit {

class ParticleSystem : public Play::ParticleSystem {
public:
  using Play::ParticleSystem::ParticleSystem;
  std::string_view FullClassName() const override { return "TambleEngine.Edit.ParticleSystem"; }
};

}  // namespace TambleEngine::Edit
