/*
 * Binds the API objects to one Lua script system and answers what they ask of it. Construction
 * builds the objects and then adds them as globals; afterwards their requests come back through
 * the overrides, which pass them on to the system or to the level's physics, camera and
 * controllers. Those level parts are fetched anew at each call, and a missing one means no effect
 * or a null result.
 */
#include "simulation/Scripting/Lua/Api/LuaScriptApi.h"

#include <optional>

#include "level/Project.h"
#include "level/Systems/ControllerSystem.h"
#include "simulation/Scripting/Lua/ScriptSystem.h"

namespace TambleEngine::Play::Systems::Api {

// The objects receive *this while it is still being built. system is declared before them, so it
// is already bound, but objects declared later do not exist yet when an earlier one is
// constructed.
LuaScriptApi::LuaScriptApi(Lua::ScriptSystem& initialSystem)
    : system(initialSystem),
      game(*this, &initialSystem.GetGame()),
      effect(*this),
      speechBubble(*this),
      debug(*this),
      manipulate(*this),
      cast(*this) {
  initialSystem.AddGlobalObject("Game", GameType().Ref(game));
  initialSystem.AddGlobalObject("Effect", EffectType().Ref(effect));
  initialSystem.AddGlobalObject("SpeechBubble", SpeechBubbleType().Ref(speechBubble));
  initialSystem.AddGlobalObject("Debug", ScriptDebugType().Ref(debug));
  initialSystem.AddGlobalObject("Tag", TagType().Ref(tag));
  initialSystem.AddGlobalObject("Manipulate", ManipulateType().Ref(manipulate));
  initialSystem.AddGlobalObject("Cast", CastType().Ref(cast));
}

Project& LuaScriptApi::GetProject() { return system.GetProject(); }

void LuaScriptApi::RegisterAsyncAction(AsyncAction action) { system.RegisterAsyncAction(std::move(action)); }

DataType::Scripting::Script& LuaScriptApi::GetCurrentScript() { return system.GetCurrentScript(); }

std::uint64_t LuaScriptApi::StepNumber() const { return system.StepNumber(); }

void LuaScriptApi::AddBroadcast(ScriptSystem::Broadcast broadcast) { system.AddBroadcast(std::move(broadcast)); }

void LuaScriptApi::RequestCheckpoint() { system.RequestCheckpoint(); }

void LuaScriptApi::IgnoreUntilFree(DataType::GameObject& first, DataType::GameObject& second) {
  if (PhysicsSystem* physics = GetProject().GetPhysicsSystem()) physics->IgnoreUntilFree(first, second, true);
}

void LuaScriptApi::IgnoreFor(DataType::GameObject& first, DataType::GameObject& second, float time) {
  if (PhysicsSystem* physics = GetProject().GetPhysicsSystem()) physics->IgnoreFor(first, second, time, true);
}

// Both the return value and the optional must report a hit before it is read; the physics check
// comes first because the call goes through that pointer.
DataType::GameObject* LuaScriptApi::Raycast(float originX, float originY, float dirX, float dirY, float distance) {
  PhysicsSystem* physics = GetProject().GetPhysicsSystem();
  std::optional<PhysicsSystem::RaycastData> hit;
  if (physics == nullptr || !physics->Raycast(originX, originY, dirX, dirY, distance, hit) || !hit) return nullptr;
  return hit->gameObject;
}

void LuaScriptApi::CameraShake(float duration, float magnitude) {
  if (auto* camera = GetProject().GetCameraSystem()) camera->CameraShake(duration, magnitude);
}

// A control scheme that does not implement PlayerControls gives null, just like no scheme at all,
// so callers need only one check.
PlayerControls* LuaScriptApi::GetPlayerControls() {
  const ControllerSystem* controllers = GetProject().GetControllerSystem();
  return controllers != nullptr ? dynamic_cast<PlayerControls*>(controllers->GetPlayerControlScheme()) : nullptr;
}

DataType::Scripting::ObjectStateData* LuaScriptApi::TakeHitRecord(DataType::GameObject& hit) {
  return &system.TakeMergeRecord(hit);
}

}  // namespace TambleEngine::Play::Systems::Api
