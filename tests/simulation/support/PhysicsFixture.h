// A level with the engine-backed physics and script systems and engine-backed
// game objects: instances of one blueprint in one active scene, given sheets,
// and the play tick's script and physics steps (a script step, which moves
// the physics clients' contact window, on every second tick).
#pragma once

#include <functional>
#include <memory>

#include "engine_objects/support/NativeFixture.h"
#include "level/support/PlayFixture.h"
#include "platform/physics/Collider2D.h"
#include "simulation/Physics/PhysicsSystem.h"
#include "simulation/Scripting/Lua/ScriptSystem.h"

namespace PhysicsTest {

using namespace TestSupport;
using TambleEngine::Play::Instance;
using PhysicsSystem = TambleEngine::Play::Systems::Native::PhysicsSystem;
using ScriptSystem = TambleEngine::Play::Systems::Lua::ScriptSystem;
using IgnoreCollisionData = PhysicsSystem::IgnoreCollisionData;
using Platform::Physics::Collider2D;

// Its instances' game objects carry a body and what a sheet needs.
class SheetBlueprint : public TambleEngine::Play::Blueprint {
public:
  explicit SheetBlueprint(TambleEngine::Play::Project& initialProject) : Blueprint(initialProject, false, Types()) {}

private:
  static std::span<const Key> Types() {
    static const Key types[] = {typeid(SheetResource)};
    return types;
  }
};

class PhysicsFixture : public NativeFixture {
protected:
  void SetUp() override {
    NativeFixture::SetUp();
    TambleEngine::Play::ResourceTypes::RegisterEditType<SheetBlueprint, TambleEngine::Play::Blueprint>();
    TambleEngine::Play::Systems::Creator::Install({
        [](TambleEngine::Play::Project& p) { return std::make_unique<ScriptSystem>(p, ScriptSystem::Deterministic()); },
        [](TambleEngine::Play::Project& p) { return std::make_unique<PhysicsSystem>(p); },
        {}, {}, {}, {}});
    MakeLevel();
  }

  // A new level in place of the test's one.
  void MakeLevel() {
    project.reset();
    project = std::make_unique<LevelTest::TestProject>();
    blueprint = &project->Create<SheetBlueprint>();
    scene = &project->Create<TambleEngine::Play::Scene>();
    scene->SetActive(true);
    physics = dynamic_cast<PhysicsSystem*>(project->GetPhysicsSystem());
    ASSERT_NE(physics, nullptr);
  }

  void TearDown() override {
    project.reset();
    TambleEngine::Play::Systems::Creator::Install({});
    NativeFixture::TearDown();
  }

  // An instance of guid `guid` with a sheet of the layers at (x, y);
  // dynamic without gravity unless made static.
  Native::GameObject& PlaceSheet(std::uint32_t guid, float x, float y, Geometry::LayerDataList layers,
                                 bool isStatic = false) {
    Instance* instance = scene->AddToInstanceList(std::make_unique<Instance>(*scene));
    const TambleEngine::Json stored = {{"blueprint", {{"index", project->GetIndexOfResource(*blueprint)}}},
                                       {"gameObject", {{"guid", guid}, {"scale", {{"x", 1}, {"y", 1}, {"z", 1}}}}}};
    instance->Deserialize(stored, collection, LevelTest::Flag::Edit);
    instance->Initialize();
    auto& object = static_cast<Native::GameObject&>(*instance->GetGameObject());
    object.SetName("object" + std::to_string(guid));
    geometries.push_back(std::make_unique<Native::Geometry>(std::move(layers)));
    object.AttachGeometry(*geometries.back(), Native::GameObject::CollisionDetectionMode::Continuous);
    if (isStatic) {
      object.SetStatic();
    } else {
      object.SetDynamic();
      object.GetRigidbody()->SetGravityScale(0);
    }
    object.SetPosition(x, y, 0);
    object.ToggleColliders(true);
    // Registered before its sheet and body type were set: register it again
    // as a finished object, whose dynamic body is held for the run's start.
    object.GetRigidbody()->SetSimulated(true);
    physics->OnRegisterInstance(*instance);
    return object;
  }

  // The same with a w x h box centred on the object.
  Native::GameObject& Place(std::uint32_t guid, float x, float y, float w = 1, float h = 1, bool isStatic = false) {
    return PlaceSheet(guid, x, y, Layers(Outline({Rectangle(w, h)})), isStatic);
  }

  // The run starts with the placed instances (the scene is active from the start).
  void Activate() { project->PrepareActiveScenesForPlay(); }

  // Script system, then physics system, as the play tick runs them.
  void Tick(int count = 1) {
    for (int i = 0; i < count; ++i) {
      const float before = Scripts().GetTotalTime();
      project->UpdateScriptSystem(0.02f);
      if (Scripts().GetTotalTime() > before && onScriptStep) onScriptStep();
      physics->Simulate(0.02f);
    }
  }

  ScriptSystem& Scripts() const { return dynamic_cast<ScriptSystem&>(*project->GetScriptSystem()); }

  static Platform::Physics::Collider& ColliderOf(Native::GameObject& object) {
    return *object.GetGeometryObject()->Child(0)->GetComponent<Collider2D>()->Attached();
  }

  static bool Ignoring(Native::GameObject& a, Native::GameObject& b) {
    return Platform::Physics::Rigidbody2D::SimulationWorld().IsIgnoringCollision(ColliderOf(a), ColliderOf(b));
  }

  static float X(const Native::GameObject& object) {
    float x, y, z;
    object.GetPosition(x, y, z);
    return x;
  }

  static float Y(const Native::GameObject& object) {
    float x, y, z;
    object.GetPosition(x, y, z);
    return y;
  }

  std::unique_ptr<LevelTest::TestProject> project;
  SheetBlueprint* blueprint = nullptr;
  TambleEngine::Play::Scene* scene = nullptr;
  PhysicsSystem* physics = nullptr;
  // Runs at each script step, where the script system asks its questions.
  std::function<void()> onScriptStep;
};

}  // namespace PhysicsTest
