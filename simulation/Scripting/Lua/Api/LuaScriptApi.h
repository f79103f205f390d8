// The script API of one Lua script system: the seven API objects with
// their operations, made with the system and given to every script it
// registers as the globals "Game", "Effect", "SpeechBubble", "Debug",
// "Tag", "Manipulate" and "Cast" ("Input" and "Time" are the system's own).
// It is the objects' way into the system, the level's physics, camera and
// player. Main thread, except what the objects call on the workers.
#pragma once

#include <memory>

#include "simulation/Scripting/Lua/Api/ApiTypes.h"
#include "simulation/Scripting/Lua/Api/ScriptApiContext.h"

namespace TambleEngine::Play::Systems::Lua {
class ScriptSystem;
}

namespace TambleEngine::Play::Systems::Api {

class LuaScriptApi final : public ScriptApiContext {
public:
  // Adds the objects to the system's globals; the system outlives this.
  explicit LuaScriptApi(Lua::ScriptSystem& system);

  Game& GetGame() { return game; }
  Effect& GetEffect() { return effect; }
  Manipulate& GetManipulate() { return manipulate; }

  Project& GetProject() override;
  void RegisterAsyncAction(AsyncAction action) override;
  DataType::Scripting::Script& GetCurrentScript() override;
  std::uint64_t StepNumber() const override;
  void AddBroadcast(ScriptSystem::Broadcast broadcast) override;
  void RequestCheckpoint() override;
  void IgnoreUntilFree(DataType::GameObject& first, DataType::GameObject& second) override;
  void IgnoreFor(DataType::GameObject& first, DataType::GameObject& second, float time) override;
  DataType::GameObject* Raycast(float originX, float originY, float dirX, float dirY, float distance) override;
  void CameraShake(float duration, float magnitude) override;
  PlayerControls* GetPlayerControls() override;
  DataType::Scripting::ObjectStateData* TakeHitRecord(DataType::GameObject& hit) override;

private:
  Lua::ScriptSystem& system;
  Game game;
  Effect effect;
  SpeechBubble speechBubble;
  ScriptDebug debug;
  Tag tag;
  Manipulate manipulate;
  Cast cast;
};

}  // namespace TambleEngine::Play::Systems::Api
