// What the level model needs of the play systems that live in the play
// simulation (script, physics, effect, camera, speech). Each class is the
// type the project stores; the bodies here do nothing, so a level runs with
// these until the simulation installs its own systems into the Creator.
#pragma once

#include <atomic>
#include <cstdint>
#include <optional>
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
  // A pair of objects whose collisions are ignored, as saved states keep it.
  // The objects are named by guid: loading a state makes them anew.
  struct IgnoreCollisionData {
    // The timer of a pair ignored until the two are free of each other.
    static constexpr float untilFree = -1;

    std::uint32_t identifierA = 0;
    std::uint32_t identifierB = 0;
    // untilFree, or the seconds still to run.
    float timer = untilFree;

    IgnoreCollisionData Copy() const { return *this; }
    bool operator==(const IgnoreCollisionData&) const = default;
  };

  // The object a ray hit.
  struct RaycastData {
    DataType::GameObject* gameObject = nullptr;
  };

  // How two objects touched in the last contact window.
  struct ContactInformation {
    float xNormal = 0;
    float yNormal = 0;
    float impulse = 0;
    float xImpactVelocity = 0;
    float yImpactVelocity = 0;
    float xPoint = 0;
    float yPoint = 0;
  };

  using SuperSystem::SuperSystem;
  // One fixed step of the tick.
  virtual void Simulate(float) {}
  // The distinct objects touching the object's body (layer -1) or one of its
  // geometry layers. The span is the system's own buffer, valid until the
  // next call; empty with no data when the object has no such layer.
  virtual int GetGameObjectsTouchingLayer(DataType::GameObject&, int, std::span<DataType::GameObject* const>& gameObjects) {
    gameObjects = {};
    return 0;
  }
  // False, recording nothing, for one object twice, objects without bodies,
  // or static bodies unless allowStatic.
  virtual bool IgnoreUntilFree(DataType::GameObject&, DataType::GameObject&, bool) { return false; }
  virtual bool IgnoreFor(DataType::GameObject&, DataType::GameObject&, float, bool) { return false; }
  // Ignores the pair a saved state kept, with the time it had left.
  virtual void Ignore(const IgnoreCollisionData&) {}
  // Takes a dynamic object out of the simulation until the run's first step.
  virtual void IgnoreUntilFree(DataType::GameObject&) {}
  // All zero and false when B did not touch A.
  virtual bool GetContactInformation(DataType::GameObject&, DataType::GameObject&, ContactInformation& contact) {
    contact = {};
    return false;
  }
  virtual void StartSimulation() {}
  virtual bool Raycast(float, float, float, float, float, std::optional<RaycastData>& hit) {
    hit.reset();
    return false;
  }
  virtual std::vector<IgnoreCollisionData> GetIgnoreCollisionData() const { return {}; }
};

class CameraSystem : public SuperSystem {
public:
  using SuperSystem::SuperSystem;
  virtual void Update(float) {}
  virtual void AddTarget(Instance&) {}
  virtual void RemoveTarget(Instance&) {}
  // A shake of the view, replacing any running one.
  virtual void CameraShake(float /*duration*/, float /*magnitude*/) {}

  // The map the view stays inside, set with the level's frame; while the
  // x limits are 0 the view is not clamped.
  void SetMapBounds(float xMin, float xMax, float yMin, float yMax) {
    mapXMin = xMin;
    mapXMax = xMax;
    mapYMin = yMin;
    mapYMax = yMax;
  }
  float GetMapXMin() const { return mapXMin; }
  float GetMapXMax() const { return mapXMax; }
  float GetMapYMin() const { return mapYMin; }
  float GetMapYMax() const { return mapYMax; }

protected:
  float mapXMin = 0;
  float mapXMax = 0;
  float mapYMin = 0;
  float mapYMax = 0;
};

}  // namespace TambleEngine::Play::Systems
