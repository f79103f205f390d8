// "Effect": sounds, animations and particle effects on the caller's object
// or another object, played by the level's effect system when the step is
// resolved. A particle id is taken at the call, on the worker, so the
// script has it at once; scripts may start at most maxParticlesPerStep
// effects in one step (the effect system caps those playing at once in the
// level).
#pragma once

#include <cstdint>
#include <string>

#include "simulation/Scripting/Lua/Api/ScriptApiContext.h"
#include "simulation/Scripting/Lua/Api/SpawnLimit.h"

namespace TambleEngine::Play::Systems::Api {

class Effect {
public:
  static constexpr const char* className = "TambleEngine.Play.Systems.ScriptSystem+Effect";
  static constexpr std::uint32_t maxParticlesPerStep = 32;

  explicit Effect(ScriptApiContext& context);

  // callerID is not used: the caller is the calling script's instance.
  void PlaySound(std::uint32_t callerID, std::string soundName);
  void PlayAnimation(std::uint32_t callerID, std::uint32_t animationResourceNumber);
  void StopAnimation(std::uint32_t callerID);
  std::uint32_t PlayParticleEffect(std::uint32_t callerID, std::uint32_t particleResourceNumber, bool asChild, float x,
                                   float y, float z, float xUp, float yUp, float scaleMult, float simulationSpeed);
  std::uint32_t PlayParticleEffectOnObject(std::uint32_t objectID, std::uint32_t particleResourceNumber, float x,
                                           float y, float z, float xUp, float yUp, float scaleMult,
                                           float simulationSpeed);
  void StopParticleEffect(std::uint32_t particleID);

private:
  Systems::EffectSystem* Effects() const;
  // The next id of the level's effect system (0 when it has none).
  std::uint32_t NextID() const;

  ScriptApiContext& context;
  SpawnLimit particles;
};

}  // namespace TambleEngine::Play::Systems::Api
