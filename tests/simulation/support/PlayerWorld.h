// A small world for the player's control scheme and the play camera: a
// playing level whose instances carry engine-backed game objects with box
// colliders (ground, platforms, walls), a player character whose
// Controller makes its control scheme through the controller system, the
// play camera, and the fixed step the way the play tick runs it.
#pragma once

#include <memory>
#include <vector>

#include "engine_objects/support/NativeFixture.h"
#include "level/Blueprint.h"
#include "level/Camera.h"
#include "level/Controller.h"
#include "level/Instance.h"
#include "level/ResourceTypes.h"
#include "level/Scene.h"
#include "level/Systems/ControllerSystem.h"
#include "level/Systems/Creator.h"
#include "level/Tamble.h"
#include "level/support/TestProject.h"
#include "platform/render/GraphicsContext.h"
#include "simulation/Camera/CameraSystem.h"
#include "simulation/Control/CharacterGraphicsTemplate.h"
#include "simulation/Control/ControlScheme.h"
#include "simulation/Control/GraphicsObject.h"
#include "level/QueryHitLookup.h"

namespace PlayerTest {

using namespace TambleEngine;
using Play::Instance;
using TAG = Play::TagItem::TAG;
using Scheme = DataType::Native::ControlScheme;
using Flag = SerializeAttribute::Flag;

// A blueprint whose held resources the world sets.
class WorldBlueprint : public Play::Blueprint {
public:
  explicit WorldBlueprint(Play::Project& initialProject) : Blueprint(initialProject) {}
  // The keys name the resource types the blueprint will hold; the resources themselves are added
  // afterwards with AddResource, which is made public for this.
  WorldBlueprint(Play::Project& initialProject, std::vector<Key> classes) : Blueprint(initialProject, true, classes) {}
  using Blueprint::AddResource;
};

// A test places boxes, a player and perhaps a camera, sets the input with Hold, advances with Tick
// and then reads positions or the control scheme. Player() must come before Hold's effect can be
// seen and before Animator, Effects, PlayerVelocity or PlayerPosition is used.
class PlayerWorld : public TestSupport::NativeFixture {
protected:
  // Seconds per tick, so Tick(50) plays one second.
  static constexpr float step = 0.02f;

  void SetUp() override {
    NativeFixture::SetUp();
    // The level camera draws through it.
    context = Platform::Render::GraphicsContext::CreateOffscreen(64, 64);
    // The simulation world is shared and not owned by the project. With zero gravity here, the
    // physics step adds no fall of its own to the player's motion.
    Platform::Physics::Rigidbody2D::SimulationWorld().SetGravity({0, 0});
    Play::ResourceTypes::RegisterEditType<WorldBlueprint, Play::Blueprint>();
    DataType::Native::GameObject::RegisterResourceComponents(typeid(Play::Tamble),
                                                             DataType::Native::GameObject::SheetComponents());
    Play::Control::CharacterGraphicsTemplate::Register();
    Play::QueryHitLookup::Register();
    Play::Systems::Creator::Factories factories;
    factories.camera = [](Play::Project& p) { return std::make_unique<Play::Systems::Native::CameraSystem>(p); };
    factories.controlScheme = &Scheme::Make;
    // Installed before the project is made, so that the factories are in place when it needs its
    // systems.
    Play::Systems::Creator::Install(std::move(factories));
    project = std::make_unique<LevelTest::TestProject>();
    scene = &project->Create<Play::Scene>();
    // It holds no resources, because Box attaches a geometry to each instance directly.
    solid = &project->Create<WorldBlueprint>(std::vector<Play::Resource::Key>{});
    // Colliders switch on only in an active hierarchy.
    scene->SetActive(true);
    Play::Project::SetPlayingProject(project.get());
  }

  void TearDown() override {
    // The playing project is a static pointer and would dangle if the project were destroyed
    // first.
    Play::Project::SetPlayingProject(nullptr);
    project.reset();
    // The factories are global too; emptying them keeps this world's systems out of later tests.
    Play::Systems::Creator::Install({});
    NativeFixture::TearDown();
    // Last, because the project's cameras draw through it.
    context.reset();
  }

  // Goes through the stored form, as a loaded level would. The blueprint has to belong to this
  // project, since it is stored by index. The scene owns the instance, and callers set the
  // position afterwards.
  Instance& PlaceInstance(Play::Blueprint& of, TAG tag) {
    Instance* instance = scene->AddToInstanceList(std::make_unique<Instance>(*scene));
    const Json stored = {{"tag", static_cast<std::int32_t>(tag)},
                         {"blueprint", {{"index", project->GetIndexOfResource(of)}}},
                         {"gameObject", {{"guid", scene->GenerateGameObjectID()}, {"scale", {{"x", 1}, {"y", 1}, {"z", 1}}}}}};
    instance->Deserialize(stored, collection, Flag::Edit);
    instance->Initialize();
    return *instance;
  }

  DataType::Native::GameObject& Native(Instance& instance) {
    // The cast is unchecked and relies on the instances here carrying engine-backed game objects.
    return static_cast<DataType::Native::GameObject&>(*instance.GetGameObject());
  }

  // A static box of the size centred at the position.
  Instance& Box(float x, float y, float width, float height, TAG tag = TAG::Ground, bool oneway = false) {
    Instance& instance = PlaceInstance(*solid, tag);
    DataType::Native::GameObject& object = Native(instance);
    // AttachGeometry takes a reference, so the geometry is kept in the fixture's list. Being
    // centred, a box of height 2 at y -1 has its top at 0.
    geometries.push_back(std::make_unique<DataType::Native::Geometry>(Layers(Outline({Rectangle(width, height)}))));
    // Set before attaching, so that the object receives a geometry that is already one-way.
    geometries.back()->SetOneway(oneway);
    object.AttachGeometry(*geometries.back(), DataType::Native::GameObject::CollisionDetectionMode::Continuous);
    object.SetStatic();
    object.SetPosition(x, y, 0);
    object.ToggleColliders(true);
    return instance;
  }

  // The player character standing with its feet at the height.
  Scheme& Player(float x, float feet) {
    Play::Controller& controller = project->Create<Play::Controller>();
    BinaryCollectionArray none;
    // The path selects the character template registered in SetUp, and the flag marks this
    // controller as the player's. There is no binary data, hence the empty collection.
    controller.Deserialize(Json{{"prefabPath", Play::Control::CharacterGraphicsTemplate::path}, {"player", true}}, none,
                           Flag::Edit);
    auto& blueprint = project->Create<WorldBlueprint>(std::vector<Play::Resource::Key>{typeid(Play::Controller)});
    // The controller has to be in the blueprint before an instance is placed from it, because the
    // control scheme comes from there.
    blueprint.AddResource(&controller);
    player = &PlaceInstance(blueprint, TAG::Player);
    DataType::Native::GameObject& object = Native(*player);
    // Keeps the box upright when it hits an edge, so its feet stay its lowest side.
    object.FreezeRotation(true);
    geometries.push_back(std::make_unique<DataType::Native::Geometry>(Layers(Outline({Rectangle(1, 1.5f)}))));
    object.AttachGeometry(*geometries.back(), DataType::Native::GameObject::CollisionDetectionMode::Continuous);
    object.SetDynamic();
    // The box is 1.5 high and centred on the object, so feet at 0 put the centre at 0.75.
    object.SetPosition(x, feet + 0.75f, 0);
    object.ToggleColliders(true);
    player->SetCameraFollow(true);
    return *Controls();
  }

  Instance& CameraAt(float x, float y) {
    Play::Camera& camera = project->Create<Play::Camera>();
    auto& blueprint = project->Create<WorldBlueprint>(std::vector<Play::Resource::Key>{typeid(Play::Camera)});
    blueprint.AddResource(&camera);
    Instance& instance = PlaceInstance(blueprint, TAG::Hidden);
    // Set back from the level, whose boxes and player lie at z 0.
    instance.GetGameObject()->SetPosition(x, y, -10);
    return instance;
  }

  // Null when there is no player scheme or it is of another type. Animator and Effects dereference
  // the result unchecked.
  Scheme* Controls() const {
    return dynamic_cast<Scheme*>(project->GetControllerSystem()->GetPlayerControlScheme());
  }
  Play::Systems::Native::CameraSystem& Camera() const {
    // Holds because SetUp installs the factory that makes this type of camera system.
    return static_cast<Play::Systems::Native::CameraSystem&>(*project->GetCameraSystem());
  }
  Play::Control::CharacterAnimator& Animator() const {
    return static_cast<Play::Control::CharacterAnimator&>(*Controls()->GetGraphicsObject()->GetAnimationController());
  }
  Play::Control::CharacterEffects& Effects() const {
    return static_cast<Play::Control::CharacterEffects&>(*Controls()->GetGraphicsObject()->GetEffectController());
  }

  // Sets all three keys at once and they stay so until the next call, so Hold(false, false, false)
  // releases everything.
  void Hold(bool left, bool right, bool jump) {
    auto& input = project->GetScriptSystem()->input;
    input.left = left;
    input.right = right;
    input.up = jump;
  }

  // One fixed step: the control schemes, then the physics; the camera as
  // a frame of the same length.
  void Tick(int count = 1) {
    for (int i = 0; i < count; ++i) {
      // The order matters: the scheme steers the body, the physics moves it, and the camera then
      // follows the position reached in this same step.
      project->GetControllerSystem()->Update(step);
      Platform::Physics::Rigidbody2D::Simulate(step);
      project->GetCameraSystem()->Update(step);
    }
  }

  void PlayerVelocity(float& x, float& y) const { player->GetGameObject()->GetVelocity(x, y); }
  void PlayerPosition(float& x, float& y) const {
    float z = 0;
    player->GetGameObject()->GetPosition(x, y, z);
  }

  // Declared before the project, so it outlives the project even without TearDown.
  std::unique_ptr<Platform::Render::GraphicsContext> context;
  std::unique_ptr<LevelTest::TestProject> project;
  // This and the two pointers below refer to objects the project owns, and are invalid once it is
  // reset. The player stays null until Player() is called.
  Play::Scene* scene = nullptr;
  WorldBlueprint* solid = nullptr;
  Instance* player = nullptr;
};

}  // namespace PlayerTest
