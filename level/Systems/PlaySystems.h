// What the level model needs of the play systems that live in the play
// simulation (script, physics, effect, camera, speech). Each class is the
// type the project stores; the bodies here do nothing, so a level runs with
// these until the simulation installs its own systems into the Creator.
#pragma once

#include <atomic>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "level/Systems/EffectSystem.h"
#include "level/Systems/SpeechSystem.h"
#include "level/Systems/SuperSystem.h"

namespace TambleEngine::DataType {
class GameObject;
}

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

  // The player's controls, held or not, as the play screen (or the level
  // runner) last set them before the tick. The control scheme and the
  // scripts read them, the scripts on worker threads, hence atomic.
  struct Input {
    std::atomic<bool> right{false};
    std::atomic<bool> left{false};
    std::atomic<bool> up{false};
    // Never set: there is no down control.
    std::atomic<bool> down{false};
  };

  // The script API objects that scripts see as globals; the play
  // simulation defines them.
  class ScriptClass;
  class Time;
  class Game;
  class Manipulate;
  class Effect;
  class SpeechBubble;
  class ScriptDebug;
  class Tag;
  class Cast;

  using SuperSystem::SuperSystem;
  // One fixed step of the tick.
  virtual void Update(float) {}
  // Applies the results of a step whose workers have all finished.
  virtual void EarlyResolveWork() {}
  // The run went back to its latest checkpoint.
  virtual void Restarted() {}
  virtual std::vector<Broadcast> GetBroadcastList() const { return {}; }
  virtual void SetBroadcastList(const std::vector<Broadcast>&) {}

  Input input;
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

  // What the engine reported of the contact between two objects.
  struct ContactInformation {
    float xNormal = 0, yNormal = 0;
    float impulse = 0;
    float xImpactVelocity = 0, yImpactVelocity = 0;
    float xPoint = 0, yPoint = 0;
  };

  using SuperSystem::SuperSystem;
  virtual void Simulate(float) {}
  virtual std::vector<IgnoreCollisionData> GetIgnoreCollisionData() const { return {}; }
  virtual void Ignore(const IgnoreCollisionData&) {}
  // The distinct objects touching the object's layer (-1: its whole body):
  // the first count entries of objects, valid until the next call.
  virtual int GetGameObjectsTouchingLayer(DataType::GameObject&, int /*layer*/,
                                          std::span<DataType::GameObject* const>& objects) {
    objects = {};
    return 0;
  }
  // The contact of a (first) with b; false when there is none.
  virtual bool GetContactInformation(DataType::GameObject&, DataType::GameObject&, ContactInformation& contact) {
    contact = {};
    return false;
  }
};

class CameraSystem : public SuperSystem {
public:
  using SuperSystem::SuperSystem;
  virtual void Update(float) {}
  virtual void AddTarget(Instance&) {}
  virtual void RemoveTarget(Instance&) {}
};

}  // namespace TambleEngine::Play::Systems
