// What the level model needs of the play systems that live in the play
// simulation (script, physics, effect, camera, speech). Each class is the
// type the project stores; the bodies here do nothing, so a level runs with
// these until the simulation installs its own systems into the Creator.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "level/Systems/EffectSystem.h"
#include "level/Systems/SpeechSystem.h"
#include "level/Systems/SuperSystem.h"

namespace TambleEngine::Play::Systems {

class ScriptSystem : public SuperSystem {
public:
  // A pending broadcast: message, value, channel, sender guid.
  struct Broadcast {
    std::string message;
    float value = 0;
    int channel = 0;
    std::uint32_t sender = 0;
    bool operator==(const Broadcast&) const = default;
  };

  using SuperSystem::SuperSystem;
  // One fixed step of the tick.
  virtual void Update(float) {}
  // Applies the results of a step whose workers have all finished.
  virtual void EarlyResolveWork() {}
  // The run went back to its latest checkpoint.
  virtual void Restarted() {}
  virtual std::vector<Broadcast> GetBroadcastList() const { return {}; }
  virtual void SetBroadcastList(const std::vector<Broadcast>&) {}
};

class PhysicsSystem : public SuperSystem {
public:
  // Collisions between two objects switched off (or on again).
  struct IgnoreCollisionData {
    std::uint32_t first = 0;
    std::uint32_t second = 0;
    bool ignore = true;
    bool operator==(const IgnoreCollisionData&) const = default;
  };

  using SuperSystem::SuperSystem;
  virtual void Simulate(float) {}
  virtual std::vector<IgnoreCollisionData> GetIgnoreCollisionData() const { return {}; }
  virtual void Ignore(const IgnoreCollisionData&) {}
};

class CameraSystem : public SuperSystem {
public:
  using SuperSystem::SuperSystem;
  virtual void Update(float) {}
  virtual void AddTarget(Instance&) {}
  virtual void RemoveTarget(Instance&) {}
};

}  // namespace TambleEngine::Play::Systems
