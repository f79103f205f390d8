// The engine-backed effect system: sounds louder the nearer the object is
// to the player, particle effects as pooled game objects of their own,
// attached to an object or left at a point, stopped by themselves once a
// run that does not loop is over. Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "level/Systems/EffectSystem.h"
#include "platform/engine/Routine.h"
#include "foundation/TypeName.h"

namespace TambleEngine::Play::Systems::Native {

class EffectSystem : public Systems::EffectSystem {
public:
  static constexpr const char* className =
      ::TambleEngine::Utility::TypeName<::TambleEngine::Play::Systems::Native::EffectSystem>();
  // Effects playing at once in one level; a script cannot grow the scene
  // without bound by starting effects.
  static constexpr std::size_t maxActiveParticleSystems = 128;

  using Systems::EffectSystem::StopParticleSystem;

  explicit EffectSystem(Project& initialProject) : Systems::EffectSystem(initialProject) {}
  ~EffectSystem() override;

  std::string_view ClassName() const override { return className; }

  void PlaySound(DataType::GameObject& gameObject, const std::string& soundName) override;
  void PlayParticleSystemLocal(DataType::GameObject& gameObject, std::uint32_t resourceNumber,
                               std::uint32_t particleID, const DataType::Vector3& localPosition,
                               const DataType::Vector2& up, float scaleMultiplier, float simulationSpeed) override;
  void PlayParticleSystemAtPoint(DataType::GameObject& gameObject, std::uint32_t resourceNumber,
                                 std::uint32_t particleID, const DataType::Vector3& position,
                                 const DataType::Vector2& up, float scaleMultiplier, float simulationSpeed) override;
  // Stops the engine particle systems on the object first.
  bool StopParticleSystem(DataType::GameObject& effectObject) override;
  void ClearAutomaticStop() override;

  // The engine parts effects need: particle-system resources hold
  // engine-backed effects, the effect templates that ship with the game,
  // and a game object's particle stop reaching its level's effect system.
  // Once, on the main thread, before levels are loaded.
  static void RegisterEngineParts();

  // Full up to 5 units from the player, silent from 25, linear between.
  static float VolumeMultiplier(float distance);

private:
  // A pooled effect object of the resource, or a new one; its particle
  // systems play at the speed. None when the resource has no effect.
  std::unique_ptr<DataType::GameObject> InstantiateParticleSystem(std::uint32_t resourceNumber, float simulationSpeed);
  // The stop after duration / speed, for the object while it plays under
  // that id.
  void StartAutomaticStop(DataType::GameObject& effectObject, std::uint32_t particleID, float simulationSpeed);
  // The effect object ready to be placed, or none (logged).
  std::unique_ptr<DataType::GameObject> Begin(std::uint32_t resourceNumber, float simulationSpeed);
  void StartEffect(std::unique_ptr<DataType::GameObject> effectObject, std::uint32_t particleID, float simulationSpeed);
  // An effect of the resource for the object, under the parent (none: left
  // in the world) at the world position, scaled by the object's x scale.
  void Play(DataType::GameObject& gameObject, DataType::GameObject* parent, std::uint32_t resourceNumber,
            std::uint32_t particleID, float x, float y, float z, const DataType::Vector2& up, float scaleMultiplier,
            float simulationSpeed);

  std::vector<Platform::Engine::RoutineHandle> stopCoroutines;
  bool limitLogged = false;
};

}  // namespace TambleEngine::Play::Systems::Native
