// What scripts ask for besides movement: sounds at objects, animations and
// particle effects. This base keeps the effects now playing (each with the
// id its script was given) and the id counter; the engine-backed system of
// the play simulation plays and stops them. Main thread only, except
// GenerateParticleID, which script workers call while they run.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine_objects/GameObject.h"
#include "engine_objects/Vector2.h"
#include "engine_objects/Vector3.h"
#include "level/Systems/SuperSystem.h"
#include "foundation/TypeName.h"

namespace TambleEngine::Play::Systems {

class EffectSystem : public SuperSystem {
public:
  // A playing effect: its object (owned here while it plays) and its id.
  using ActiveParticleSystem = std::pair<std::unique_ptr<DataType::GameObject>, std::uint32_t>;

  static constexpr const char* className =
      ::TambleEngine::Utility::TypeName<::TambleEngine::Play::Systems::EffectSystem>();

  using SuperSystem::SuperSystem;
  ~EffectSystem() override;

  virtual std::string_view ClassName() const { return className; }

  // The engine-backed system plays these; the base plays nothing.
  virtual void PlaySound(DataType::GameObject& gameObject, const std::string& soundName);
  virtual void PlayParticleSystemLocal(DataType::GameObject& gameObject, std::uint32_t resourceNumber,
                                       std::uint32_t particleID, const DataType::Vector3& localPosition,
                                       const DataType::Vector2& up, float scaleMultiplier, float simulationSpeed);
  virtual void PlayParticleSystemAtPoint(DataType::GameObject& gameObject, std::uint32_t resourceNumber,
                                         std::uint32_t particleID, const DataType::Vector3& position,
                                         const DataType::Vector2& up, float scaleMultiplier, float simulationSpeed);
  // Detaches and deactivates a playing effect object and hands it to the
  // pooling system under its resource number; an object that is not playing
  // is logged and refused.
  virtual bool StopParticleSystem(DataType::GameObject& effectObject);
  // The effect's object stops through its own particle stop; an unknown id
  // is false without a message.
  virtual bool StopParticleSystem(std::uint32_t particleID);
  virtual void ClearAutomaticStop() {}
  // Stops every pending automatic stop, then every playing effect.
  void Clear() override;

  // The counter, then one more; one atomic step, so ids stay unique when
  // several workers ask at once.
  std::uint32_t GenerateParticleID() { return particleIDCounter.fetch_add(1, std::memory_order_relaxed); }
  // The Animation resource of that number on the object; an unknown number
  // is a warning.
  void PlayAnimation(DataType::GameObject& gameObject, std::uint32_t animationResourceNumber);
  void StopAnimation(DataType::GameObject& gameObject) { gameObject.StopAnimation(); }

  const std::vector<ActiveParticleSystem>& GetActiveParticleSystems() const { return activeParticleSystems; }
  // The effect object playing under the id, or none.
  DataType::GameObject* FindParticleSystem(std::uint32_t particleID) const;
  bool IsPlaying(const DataType::GameObject& effectObject) const;

protected:
  // Takes over a started effect object.
  void AddActiveParticleSystem(std::unique_ptr<DataType::GameObject> effectObject, std::uint32_t particleID);

  std::vector<ActiveParticleSystem> activeParticleSystems;
  std::atomic<std::uint32_t> particleIDCounter{0};
};

}  // namespace TambleEngine::Play::Systems
