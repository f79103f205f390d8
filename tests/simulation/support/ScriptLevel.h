// A playing level for the script system's tests: the scripted objects of
// ScriptObjects.h, a physics stand-in whose contacts a test sets, the real
// Lua scripts, and a "Probe" object that scripts call to queue actions and
// broadcasts the way the script API does.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine_objects/Creator.h"
#include "engine_objects/support/Fakes.h"
#include "foundation/support/LogCapture.h"
#include "ScriptChecks.h"
#include "level/GameSession.h"
#include "level/Instance.h"
#include "level/Project.h"
#include "level/Scene.h"
#include "level/Systems/Creator.h"
#include "platform/lua/HostClass.h"
#include "simulation/Scripting/Lua/Script.h"
#include "simulation/Scripting/Lua/ScriptFactory.h"
#include "simulation/Scripting/Lua/ScriptSystem.h"
#include "ScriptObjects.h"

namespace ScriptLevelTest {

using namespace TambleEngine;
using DataType::GameObject;
using LuaScript = DataType::Scripting::Lua::Script;
using LuaSystem = Play::Systems::Lua::ScriptSystem;
using LogType = Debug::LogType;

// Contacts as a test sets them: object -> the objects touching it, and the
// contact data of a pair (none: no contact reported).
class ContactPhysics : public Play::Systems::PhysicsSystem {
public:
  using PhysicsSystem::PhysicsSystem;
  // The span handed back points into the vector held in `touching`, so it stays valid only until a
  // test changes or erases that entry. The layer argument is ignored, and an object without an
  // entry gets an empty span and 0.
  int GetGameObjectsTouchingLayer(GameObject& object, int, std::span<GameObject* const>& objects) override {
    const auto found = touching.find(&object);
    if (found == touching.end()) {
      objects = {};
      return 0;
    }
    objects = found->second;
    return static_cast<int>(found->second.size());
  }
  bool GetContactInformation(GameObject& a, GameObject& b, ContactInformation& contact) override {
    // The key is ordered, so a contact stored for {a, b} is not found for {b, a}; a test that
    // wants both sides to see it stores both. On a miss `contact` is left as the caller passed it.
    const auto found = contacts.find({&a, &b});
    if (found == contacts.end()) return false;
    contact = found->second;
    return true;
  }
  // Keyed by address and owning nothing. Entries stay until the test erases them, even after
  // ScriptLevel::Remove has destroyed the object.
  std::map<GameObject*, std::vector<GameObject*>> touching;
  std::map<std::pair<GameObject*, GameObject*>, ContactInformation> contacts;
};

// What scripts reach through the global "Probe": actions queued on the
// worker and run on the main thread, as the script API queues them.
struct Probe {
  // Filled in by the ScriptLevel constructor before any script is spawned; the methods below use
  // it without a null check.
  LuaSystem* system = nullptr;
  // Labels in the order the queued actions ran, which need not be the moment the scripts queued
  // them.
  std::vector<std::string> ran;
  int checkpoints = 0;
  DataType::Scripting::ObjectStateData* record = nullptr;
};

// Built once, on the first call, and shared by every ScriptLevel. The lambdas therefore capture no
// level; whatever differs between levels reaches them through the Probe argument.
inline const Platform::Lua::HostType<Probe>& ProbeType() {
  static const Platform::Lua::HostType<Probe> type = [] {
    Platform::Lua::HostType<Probe> t("Probe");
    t.Method("Queue", [](Probe& probe, Platform::Lua::Call& call) {
      // The label is captured by value because the action can run after this call has returned.
      // The probe is captured by reference and so has to outlive the queued action.
      std::string label(call.String(0));
      probe.system->RegisterAsyncAction([&probe, label](Play::Instance&) { probe.ran.push_back(label); });
    });
    t.Method("QueueThrow", [](Probe& probe, Platform::Lua::Call&) {
      // The exception leaves the queued action, not the script's call; Fail below covers the other
      // case by throwing inside the call itself.
      probe.system->RegisterAsyncAction([](Play::Instance&) -> void { throw std::runtime_error("action broke"); });
    });
    t.Method("Broadcast", [](Probe& probe, Platform::Lua::Call& call) {
      std::string message(call.String(0));
      // Missing arguments fall back to zero: Broadcast("hit") queues message "hit" with value 0
      // and channel 0. The sender's GUID is read only when the action runs, from the instance
      // handed to it.
      const float value = call.IsNil(1) ? 0.0f : call.Float(1);
      const int channel = call.IsNil(2) ? 0 : call.Int(2);
      LuaSystem* system = probe.system;
      system->RegisterAsyncAction([system, message, value, channel](Play::Instance& instance) {
        system->AddBroadcast({message, value, channel, instance.GetGUID()});
      });
    });
    t.Method("CheckPoint", [](Probe& probe, Platform::Lua::Call&) {
      LuaSystem* system = probe.system;
      Probe* p = &probe;
      system->RegisterAsyncAction([system, p](Play::Instance&) {
        // Counted inside the action, so `checkpoints` tells how many actions ran, not how often
        // scripts called.
        ++p->checkpoints;
        system->RequestCheckpoint();
      });
    });
    t.Method("Fail", [](Probe&, Platform::Lua::Call&) { throw std::logic_error("host code broke"); });
    t.Method("TakeRecord", [](Probe& probe, Platform::Lua::Call&) {
      Probe* p = &probe;
      // Keeps only the address of the returned record, so the test reads the system's own object
      // and not a copy.
      probe.system->RegisterAsyncAction(
          [p](Play::Instance& instance) { p->record = &p->system->TakeMergeRecord(*instance.GetGameObject()); });
    });
    t.Method("ClearSystem", [](Probe& probe, Platform::Lua::Call&) {
      LuaSystem* system = probe.system;
      system->RegisterAsyncAction([system](Play::Instance&) { system->Clear(); });
    });
    t.Method("Leave", [](Probe& probe, Platform::Lua::Call&) {
      LuaSystem* system = probe.system;
      // Takes the instance out of the system from within an action of its own. The object itself
      // stays alive, since `instances` still owns it.
      system->RegisterAsyncAction([system](Play::Instance& instance) { system->OnUnregisterInstance(instance); });
    });
    t.Method("Win", [](Probe& probe, Platform::Lua::Call&) {
      LuaSystem* system = probe.system;
      system->RegisterAsyncAction(
          [system](Play::Instance&) { system->GetProject().GetGameSession()->SetVictoryGameOver(); });
    });
    return t;
  }();
  return type;
}

// Owns a project with one active scene and the spawned instances, and keeps typed pointers to the
// two systems. Tests spawn scripts, call Tick, then read script globals, the probe or the log.
class ScriptLevel {
public:
  explicit ScriptLevel(LuaSystem::Options options = LuaSystem::Deterministic()) {
    DataType::Scripting::Lua::ScriptFactory::Register();
    Play::Systems::Creator::Factories systems;
    systems.script = [options](Play::Project& p) { return std::make_unique<LuaSystem>(p, options); };
    systems.physics = [](Play::Project& p) { return std::make_unique<ContactPhysics>(p); };
    // Installed before the project is made, so that the systems it hands out are the two types
    // that the casts below expect.
    Play::Systems::Creator::Install(std::move(systems));
    project = std::make_unique<LevelProject>();
    scene = &project->Create<Play::Scene>();
    project->AddActiveScene(*scene);
    system = dynamic_cast<LuaSystem*>(project->GetScriptSystem());
    physics = dynamic_cast<ContactPhysics*>(project->GetPhysicsSystem());
    probe.system = system;
    // Scripts get a reference to the member, so its address must not change while they live; that
    // is one reason the class can't be copied.
    system->AddGlobalObject("Probe", ProbeType().Ref(probe));
  }
  ~ScriptLevel() {
    // The project is shut down while the instances still exist, the instances go next while their
    // scene's project is still allocated, and the project is freed last. Emptying the factories
    // afterwards keeps them from reaching the next test.
    project->Destroy();
    instances.clear();
    project.reset();
    Play::Systems::Creator::Install({});
    DataType::Creator::RegisterScripts({});
  }
  ScriptLevel(const ScriptLevel&) = delete;
  ScriptLevel& operator=(const ScriptLevel&) = delete;

  // An instance whose object carries one script per source, registered.
  TestInstance& Spawn(std::uint32_t guid, const std::vector<std::string>& sources, float x = 0) {
    std::unique_ptr<TestInstance> instance = MakeScripted(*scene, guid, sources, x);
    EXPECT_NE(instance, nullptr);
    system->OnRegisterInstance(*instance);
    // The vector holds pointers, so the returned reference survives later spawns that make it
    // grow.
    instances.push_back(std::move(instance));
    return *instances.back();
  }

  // Unregisters and destroys the instance, as a level removal does.
  void Remove(TestInstance& instance) {
    // Unregistering comes first, because the erase below destroys the instance the system would
    // otherwise still know.
    system->OnUnregisterInstance(instance);
    std::erase_if(instances, [&instance](const std::unique_ptr<TestInstance>& held) { return held.get() == &instance; });
  }

  LuaScript& ScriptOf(TestInstance& instance, int index = 0) {
    // Layer 0 is where MakeScripted puts the scripts, in source order, so `index` is the position
    // in the list given to Spawn. The static cast relies on MakeScripted having checked the type.
    return static_cast<LuaScript&>(*(*instance.Object().GetScriptDictionary().Find(0))[static_cast<std::size_t>(index)]);
  }

  // One fixed tick as the play tick runs it: scripts, physics, early pass.
  void Tick(int count = 1) {
    for (int i = 0; i < count; ++i) {
      system->Update(Play::Project::Settings::fixedDeltaTime);
      system->EarlyResolveWork();
    }
  }

  static double Number(LuaScript& script, std::string_view global) { return ScriptingTest::NumberOf(script, global); }

  bool Logged(LogType type, std::initializer_list<std::string_view> parts) const {
    return ScriptingTest::LoggedLine(log, type, parts);
  }

  // Declared before the project, so the fakes and the log are in place when the constructor body
  // makes it and outlast it on destruction.
  TestSupport::FakeFactories factories;
  TestSupport::LogCapture log;
  std::unique_ptr<LevelProject> project;
  Play::Scene* scene = nullptr;
  LuaSystem* system = nullptr;
  ContactPhysics* physics = nullptr;
  Probe probe;
  std::vector<std::unique_ptr<TestInstance>> instances;
};

}  // namespace ScriptLevelTest
