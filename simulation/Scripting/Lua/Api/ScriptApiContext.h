// What the script API objects need of the script system that runs them:
// the level, the queue of actions for the calling worker's script, the
// calling script, and what the queued actions hand back to the system
// (broadcasts, the checkpoint request, cast-hit records). The Lua script
// system provides it; tests provide a stand-in.
#pragma once

#include <cstdint>
#include <functional>

#include "engine_objects/Scripting/ObjectStateData.h"
#include "level/Systems/PlaySystems.h"
#include "simulation/Scripting/Lua/Api/PlayerServices.h"

namespace TambleEngine::Play {
class Instance;
class Project;
}  // namespace TambleEngine::Play
namespace TambleEngine::DataType {
class GameObject;
}
namespace TambleEngine::DataType::Scripting {
class Script;
}

namespace TambleEngine::Play::Systems::Api {

class ScriptApiContext {
public:
  using AsyncAction = std::function<void(Instance&)>;

  virtual ~ScriptApiContext() = default;

  virtual Project& GetProject() = 0;
  // Worker side: queue an action for the calling worker's current
  // instance, and the script that worker runs. Both throw outside a step.
  virtual void RegisterAsyncAction(AsyncAction action) = 0;
  virtual DataType::Scripting::Script& GetCurrentScript() = 0;
  // A number that changes from one script step to the next.
  virtual std::uint64_t StepNumber() const = 0;

  // Main side, inside queued actions.
  virtual void AddBroadcast(ScriptSystem::Broadcast broadcast) = 0;
  virtual void RequestCheckpoint() = 0;
  // Collisions between the two objects off until they no longer overlap,
  // or for that many seconds (static bodies included).
  virtual void IgnoreUntilFree(DataType::GameObject& first, DataType::GameObject& second) = 0;
  virtual void IgnoreFor(DataType::GameObject& first, DataType::GameObject& second, float time) = 0;
  // The first object a ray hits, or none.
  virtual DataType::GameObject* Raycast(float originX, float originY, float dirX, float dirY, float distance) = 0;
  virtual void CameraShake(float duration, float magnitude) = 0;
  // The player's control scheme, or none.
  virtual PlayerControls* GetPlayerControls() = 0;
  // A record filled from the hit object that is merged onto it after the
  // next step, or none when the system cannot take one.
  virtual DataType::Scripting::ObjectStateData* TakeHitRecord(DataType::GameObject& hit) = 0;
};

}  // namespace TambleEngine::Play::Systems::Api
