// The script API objects on a stand-in script system: actions are kept in
// the order they were queued and run when a test says so, the calling
// script is a real Lua script whose interpreter has the API globals, and
// what the objects ask of physics and the camera is recorded.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "level/Instance.h"
#include "simulation/Scripting/Lua/Api/ApiTypes.h"
#include "simulation/Scripting/Lua/Api/ScriptApiContext.h"
#include "simulation/Scripting/Lua/Script.h"

namespace SimulationTest {

using namespace TambleEngine;
namespace Api = TambleEngine::Play::Systems::Api;

class RecordingContext final : public Api::ScriptApiContext {
public:
  explicit RecordingContext(Play::Project* initialProject = nullptr) : project(initialProject) {}

  Play::Project& GetProject() override { return *project; }
  void RegisterAsyncAction(AsyncAction action) override { actions.push_back(std::move(action)); }
  DataType::Scripting::Script& GetCurrentScript() override { return *current; }
  std::uint64_t StepNumber() const override { return step; }
  void AddBroadcast(Play::Systems::ScriptSystem::Broadcast broadcast) override { broadcasts.push_back(broadcast); }
  void RequestCheckpoint() override { ++checkpoints; }
  void IgnoreUntilFree(DataType::GameObject& a, DataType::GameObject& b) override { ignored.emplace_back(&a, &b); }
  void IgnoreFor(DataType::GameObject& a, DataType::GameObject& b, float) override { ignored.emplace_back(&a, &b); }
  DataType::GameObject* Raycast(float, float, float, float, float) override {
    ++rays;
    return rayHit;
  }
  void CameraShake(float duration, float magnitude) override { shakes.emplace_back(duration, magnitude); }
  Api::PlayerControls* GetPlayerControls() override { return player; }
  DataType::Scripting::ObjectStateData* TakeHitRecord(DataType::GameObject&) override { return &hitRecord; }

  // Runs the queued actions for the caller, in queue order.
  void Resolve(Play::Instance& caller) {
    std::vector<AsyncAction> run = std::move(actions);
    actions.clear();
    for (AsyncAction& action : run) action(caller);
  }

  Play::Project* project;
  DataType::Scripting::Script* current = nullptr;
  std::uint64_t step = 1;
  std::vector<AsyncAction> actions;
  std::vector<Play::Systems::ScriptSystem::Broadcast> broadcasts;
  int checkpoints = 0;
  int rays = 0;
  std::vector<std::pair<DataType::GameObject*, DataType::GameObject*>> ignored;
  std::vector<std::pair<float, float>> shakes;
  DataType::GameObject* rayHit = nullptr;
  Api::PlayerControls* player = nullptr;
  DataType::Scripting::ObjectStateData hitRecord;
};

// The seven API objects on one context, and a way to give them to a script.
struct ApiObjects {
  explicit ApiObjects(Api::ScriptApiContext& context)
      : game(context), effect(context), speech(context), debug(context), manipulate(context), cast(context) {}

  void AddTo(DataType::Scripting::Lua::Script& script) {
    Platform::Lua::Interpreter& lua = script.GetScript();
    using Platform::Lua::Value;
    lua.SetGlobal("Game", Value::Object(Api::GameType().Ref(game)));
    lua.SetGlobal("Effect", Value::Object(Api::EffectType().Ref(effect)));
    lua.SetGlobal("SpeechBubble", Value::Object(Api::SpeechBubbleType().Ref(speech)));
    lua.SetGlobal("Debug", Value::Object(Api::ScriptDebugType().Ref(debug)));
    lua.SetGlobal("Tag", Value::Object(Api::TagType().Ref(tag)));
    lua.SetGlobal("Manipulate", Value::Object(Api::ManipulateType().Ref(manipulate)));
    lua.SetGlobal("Cast", Value::Object(Api::CastType().Ref(cast)));
  }

  Api::Game game;
  Api::Effect effect;
  Api::SpeechBubble speech;
  Api::ScriptDebug debug;
  Api::Tag tag;
  Api::Manipulate manipulate;
  Api::Cast cast;
};

}  // namespace SimulationTest
