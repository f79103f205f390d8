// A level with the engine-backed physics system and engine-backed game
// objects: instances of one blueprint in one active scene, given sheets, and a
// play tick that runs a script step (moving the physics clients' window) on
// every second tick before the physics step.
#pragma once

#include <functional>
#include <memory>

#include "engine_objects/support/NativeFixture.h"
#include "level/support/PlayFixture.h"
#include "platform/physics/Collider2D.h"
#include "simulation/Physics/PhysicsSystem.h"

namespace PhysicsTest {

using namespace TestSupport;
using TambleEngine::Play::Instance;
using PhysicsSystem = TambleEngine::Play::Systems::Native::PhysicsSystem;
using IgnoreCollisionData = PhysicsSystem::IgnoreCollisionData;
using Platform::Physics::Collider2D;

// Its instances' game objects carry a body and what a sheet needs.
class SheetBlueprint : public TambleEngine::Play::Blueprint {
public:
  explicit SheetBlueprint(TambleEngine::Play::Project& project) : Blueprint(project, false, Types()) {}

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
    TambleEngine::Play::Systems::Creator::Install(
        {{}, [](TambleEngine::Play::Project& p) { return std::make_unique<PhysicsSystem>(p); }, {}, {}, {}, {}});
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

  void Tick(int count = 1) {
    for (int i = 0; i < count; ++i) {
      if (++ticks % 2 == 0) {
        scriptTime += 0.04f;
        Native::Utility::Physics2DClient::SetScriptSystemTime(scriptTime);
        if (onScriptStep) onScriptStep();
      }
      physics->Simulate(0.02f);
    }
  }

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
  std::function<void()> onScriptStep;
  int ticks = 0;
};

}  // namespace PhysicsTest
