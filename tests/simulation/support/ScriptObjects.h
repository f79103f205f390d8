// Scripted objects for the script system's tests and benchmark, without
// an engine: game objects that keep their position and velocity and take
// part in physics, instances that own them, and a play-time level.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine_objects/Creator.h"

#include "level/Instance.h"
#include "level/Project.h"
#include "level/Scene.h"
#include "simulation/Scripting/Lua/Script.h"
#include "tests/engine_objects/support/Fakes.h"

namespace ScriptLevelTest {

using namespace TambleEngine;

class MovingObject : public TestSupport::FakeGameObject {
public:
  using FakeGameObject::FakeGameObject;
  using FakeGameObject::GetPosition;
  using FakeGameObject::GetVelocity;
  using FakeGameObject::SetPosition;
  using FakeGameObject::SetVelocity;

  bool Simulated() const override { return simulated; }
  void GetPosition(float& px, float& py, float& pz) const override {
    px = x;
    py = y;
    pz = 0;
  }
  void SetPosition(float px, float py, float) override {
    x = px;
    y = py;
  }
  void GetVelocity(float& vx, float& vy) const override {
    vx = xVel;
    vy = yVel;
  }
  void SetVelocity(float vx, float vy, float) override {
    xVel = vx;
    yVel = vy;
  }

  bool simulated = true;
  float x = 0, y = 0;
  float xVel = 0, yVel = 0;
};

class TestInstance : public Play::Instance {
public:
  TestInstance(Play::Scene& initialScene, std::uint32_t guid) : Instance(initialScene) {
    gameObject->Destroy();
    gameObject = std::make_unique<MovingObject>(guid);
  }
  ~TestInstance() override {
    gameObject->Destroy();
    gameObject.reset();
    variableInstanceList.reset();
  }
  MovingObject& Object() { return static_cast<MovingObject&>(*gameObject); }
};

class LevelProject : public Play::Project {
public:
  LevelProject() : Play::Project(true) { CountProject(); }
  // A stored level, read and initialised as the level runner's loader does.
  LevelProject(std::string_view json, std::span<const std::uint8_t> bytes) : Play::Project(true) {
    LoadDocument(json, bytes, SerializeAttribute::Flag::Edit, true);
    CountProject();
  }
  ~LevelProject() override {
    if (!IsDestroyed()) Destroy();
  }
};

// An instance whose object carries one compiled script per source on
// layer 0; null when the factory makes no Lua scripts.
inline std::unique_ptr<TestInstance> MakeScripted(Play::Scene& scene, std::uint32_t guid,
                                                  const std::vector<std::string>& sources, float x = 0) {
  auto instance = std::make_unique<TestInstance>(scene, guid);
  MovingObject& object = instance->Object();
  object.x = x;
  object.SetName("Object" + std::to_string(guid));
  int n = 0;
  for (const std::string& source : sources) {
    std::unique_ptr<DataType::Scripting::ObjectScript> made =
        DataType::Creator::Script("Script" + std::to_string(n++), object);
    auto* script = dynamic_cast<DataType::Scripting::Lua::Script*>(made.get());
    if (script == nullptr) return nullptr;
    script->LoadCode(source);
    script->SetStartState();
    script->SetLayerIndex(0);
    object.GetScriptDictionary()[0].push_back(std::move(made));
  }
  return instance;
}

}  // namespace ScriptLevelTest
