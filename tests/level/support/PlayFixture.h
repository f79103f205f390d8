// A level that can be played without an engine: game objects that keep
// their activity and position (the position travels in their stored form,
// so checkpoints can be checked), play systems that count what the run asks
// of them, and a control scheme stand-in.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine_objects/support/Fakes.h"
#include "foundation/BinaryCollectionArray.h"
#include "level/Blueprint.h"
#include "level/Controller.h"
#include "level/GameSession.h"
#include "level/Instance.h"
#include "level/ResourceTypes.h"
#include "level/Scene.h"
#include "level/Systems/ControllerSystem.h"
#include "level/Systems/Creator.h"
#include "level/Systems/PoolingSystem.h"
#include "TestProject.h"

namespace LevelTest {

// Keeps in plain public fields whatever is set on it, so a test can read or change the state
// directly. The using declarations are needed because an override hides the base class's other
// overloads of the same name.
class PlayObject : public TestSupport::FakeGameObject {
public:
  using FakeGameObject::FakeGameObject;
  using FakeGameObject::GetPosition;
  using FakeGameObject::SetPosition;
  using FakeGameObject::GetRotation;
  using FakeGameObject::SetRotation;
  using FakeGameObject::GetScale;
  using FakeGameObject::SetScale;
  using FakeGameObject::GetVelocity;
  using FakeGameObject::SetVelocity;

  // Only the turn around z is kept. The setter drops the other two angles, and they read back as
  // 0.
  void GetRotation(float& rx, float& ry, float& rz) const override {
    rx = ry = 0;
    rz = rotation;
  }
  void SetRotation(float, float, float rz) override { rotation = rz; }
  void GetScale(float& sx, float& sy, float& sz) const override { sx = sy = sz = scale; }
  // One factor stands for all three axes, and it is taken from x: setting (2, 3, 4) reads back as
  // (2, 2, 2).
  void SetScale(float sx, float, float) override { scale = sx; }
  void GetVelocity(float& velX, float& velY) const override {
    velX = vx;
    velY = vy;
  }
  void SetVelocity(float velX, float velY, float) override {
    vx = velX;
    vy = velY;
  }
  float GetAngularVelocity() const override { return angularVelocity; }
  void SetAngularVelocity(float value) override { angularVelocity = value; }
  using FakeGameObject::SetColor;
  void SetColor(const DataType::Vector4& rgb) override { color = rgb.XYZW(); }
  void Destroy() override {
    FakeGameObject::Destroy();
    // The count is held through a shared pointer, so a test that copied the pointer beforehand can
    // still read it once the object is gone.
    ++*destroyed;
  }

  bool IsActive() const override { return active; }
  void SetActive(bool value) override { active = value; }
  void GetPosition(float& px, float& py, float& pz) const override {
    px = x;
    py = y;
    pz = 0;
  }
  void SetPosition(float px, float py, float) override {
    x = px;
    y = py;
  }
  void ToggleColliders(bool on) override { colliders = on; }
  using TambleEngine::DataType::SuperDataType::Deserialize;
  using TambleEngine::DataType::SuperDataType::Serialize;
  Json Serialize(BinaryCollection& collection) override {
    Json object = GameObject::Serialize(collection);
    // Adds the position to the stored form as an array of two numbers, for example [3, 4].
    // DeserializeInternalGameObject reads the same key back, so the two must change together.
    object["fakePosition"] = {x, y};
    return object;
  }
  void DeserializeInternalGameObject(const Json& token, BinaryCollection&) override {
    // Without the key the object stays where it is; with it, both numbers have to be there.
    if (token.contains("fakePosition")) {
      x = token["fakePosition"][0].get<float>();
      y = token["fakePosition"][1].get<float>();
    }
  }

  bool active = true;
  bool colliders = false;
  float x = 0;
  float y = 0;
  float rotation = 0;
  float scale = 1;
  float vx = 0;
  float vy = 0;
  float angularVelocity = 0;
  std::shared_ptr<int> destroyed = std::make_shared<int>(0);
};

// The cast is unchecked. It holds because the factories registered by PlayFixture build a
// PlayObject for every game object, so use this only while that fixture is in place.
inline PlayObject& Fake(Play::Instance& instance) { return static_cast<PlayObject&>(*instance.GetGameObject()); }

// One set of counters is shared by all the play systems of a fixture. Each system holds a
// reference to it, so it must live longer than they do.
struct Counts {
  int scriptUpdates = 0;
  int physicsSteps = 0;
  int cameraUpdates = 0;
  int speechUpdates = 0;
  int restarted = 0;
  int registered = 0;
  int unregistered = 0;
  int cleared = 0;
  int started = 0;
  // Run inside the script system's step, as a resolved script would.
  std::function<void()> onScriptUpdate;
};

class CountingScripts : public Play::Systems::ScriptSystem {
public:
  CountingScripts(Play::Project& initialProject, Counts& initialCounts)
      : ScriptSystem(initialProject), counts(initialCounts) {}
  void Update(float) override {
    ++counts.scriptUpdates;
    // An empty function would throw when called, hence the test. The counter is raised first, so
    // the function sees the number of the step it runs in, starting with 1.
    if (counts.onScriptUpdate) counts.onScriptUpdate();
  }
  void Restarted() override { ++counts.restarted; }
  void OnRegisterInstance(Play::Instance&) override { ++counts.registered; }
  void OnUnregisterInstance(Play::Instance&) override { ++counts.unregistered; }
  void Clear() override { ++counts.cleared; }
  void Start() override { ++counts.started; }
  Counts& counts;
};

class CountingPhysics : public Play::Systems::PhysicsSystem {
public:
  CountingPhysics(Play::Project& initialProject, Counts& initialCounts)
      : PhysicsSystem(initialProject), counts(initialCounts) {}
  // Counts the step and moves nothing, so positions change only when a test or a script function
  // changes them.
  void Simulate(float) override { ++counts.physicsSteps; }
  Counts& counts;
};

class CountingCamera : public Play::Systems::CameraSystem {
public:
  CountingCamera(Play::Project& initialProject, Counts& initialCounts)
      : CameraSystem(initialProject), counts(initialCounts) {}
  void Update(float) override { ++counts.cameraUpdates; }
  Counts& counts;
};

class CountingSpeech : public Play::Systems::SpeechSystem {
public:
  CountingSpeech(Play::Project& initialProject, Counts& initialCounts)
      : SpeechSystem(initialProject), counts(initialCounts) {}
  void Update() override { ++counts.speechUpdates; }
  Counts& counts;
};

class FakeScheme : public DataType::ControlScheme {
public:
  explicit FakeScheme(Play::Player::GameSession* initialSession) : session(initialSession) {
    // The session may be null, and then no defeats are counted. The callback captures this scheme,
    // so it may run only while the scheme is alive.
    if (initialSession != nullptr) initialSession->AddOnDefeat([this] { ++defeats; }, this);
  }
  void Update(float) override { ++updates; }
  void Destroy() override { ++*destroyed; }
  int GetHealth() const override { return health; }
  void OnStateLoaded() override { health = STARTHEALTH; }

  Play::Player::GameSession* session;
  int health = 1;
  int updates = 0;
  int defeats = 0;
  std::shared_ptr<int> destroyed = std::make_shared<int>(0);
};

// A blueprint with a template object whose held resources a test can set.
class TestBlueprint : public Play::Blueprint {
public:
  explicit TestBlueprint(Play::Project& initialProject) : Blueprint(initialProject, false, {}) {}
  using Blueprint::AddResource;
  // As if read from a level document: initialised before play.
  void MarkUninitialized() { initialized = false; }
  // Needs the blueprint to have its game object already, and relies on the fixture's factories
  // having made it a PlayObject.
  PlayObject& Template() { return static_cast<PlayObject&>(*GetGameObject()); }
};

struct PlayFixture {
  // The order matters: the blueprint type, the object factories and the system factories are
  // registered first, because the project and its resources are created with them at the end.
  PlayFixture() {
    // Filed, found and referenced as a blueprint.
    Play::ResourceTypes::RegisterEditType<TestBlueprint, Play::Blueprint>();
    // Both ways of making an object, with or without a list of component types, give a PlayObject.
    // The list itself is ignored.
    DataType::Creator::RegisterGameObjects({
        [](std::uint32_t guid, std::span<const std::type_index>) {
          return std::unique_ptr<DataType::GameObject>(std::make_unique<PlayObject>(guid));
        },
        [](std::uint32_t guid) { return std::unique_ptr<DataType::GameObject>(std::make_unique<PlayObject>(guid)); },
    });
    // The factories keep the addresses of the fixture's members, and the scheme factory keeps the
    // fixture itself, so a fixture must not be copied or moved once it is built.
    Counts* c = &counts;
    std::vector<FakeScheme*>* made = &schemes;
    Play::Systems::Creator::Install({
        [c](Play::Project& p) { return std::make_unique<CountingScripts>(p, *c); },
        [c](Play::Project& p) { return std::make_unique<CountingPhysics>(p, *c); },
        {},
        [c](Play::Project& p) { return std::make_unique<CountingCamera>(p, *c); },
        [c](Play::Project& p) { return std::make_unique<CountingSpeech>(p, *c); },
        [this, made](Play::Controller&, DataType::GameObject&) {
          // The project pointer is still null while TestProject is being constructed, so a scheme
          // made at that time gets no session.
          auto scheme = std::make_unique<FakeScheme>(project ? project->GetGameSession() : nullptr);
          // The raw pointer is noted before ownership passes to the caller. It is valid only as
          // long as the scheme's owner keeps the scheme.
          made->push_back(scheme.get());
          return std::unique_ptr<DataType::ControlScheme>(std::move(scheme));
        },
    });
    project = std::make_unique<TestProject>();
    blueprint = &project->Create<TestBlueprint>();
    scene = &project->Create<Play::Scene>();
  }
  ~PlayFixture() {
    // The project goes first, while the counters its systems refer to still exist. Installing an
    // empty set afterwards drops the factories that point into this fixture.
    project.reset();
    Play::Systems::Creator::Install({});
  }

  // An instance of the blueprint read from its stored form, as a level
  // file gives it; initialised at once.
  Play::Instance& Place(std::uint32_t guid, float x, Play::Blueprint* of = nullptr) {
    // The scene takes ownership, and the pointer it returns is used from here on. Without a
    // blueprint of its own the instance uses the fixture's.
    Play::Instance* instance = scene->AddToInstanceList(std::make_unique<Play::Instance>(*scene));
    const int index = project->GetIndexOfResource(of != nullptr ? *of : *blueprint);
    // The blueprint is named by its index in the project, as in a stored level. With x = 3 the
    // object reads the position [3, 0] from "fakePosition".
    const Json stored = {{"blueprint", {{"index", index}}},
                         {"gameObject", {{"guid", guid}, {"fakePosition", {x, 0.0f}}}}};
    instance->Deserialize(stored, collection, Flag::Edit);
    // Must follow Deserialize, which supplies the blueprint and the game object that the instance
    // is initialised with.
    instance->Initialize();
    return *instance;
  }

  // Needs a project with a game session, since the pointer is not checked.
  Play::Player::GameSession& Session() { return *project->GetGameSession(); }

  TestSupport::FakeFactories factories;
  Counts counts;
  std::vector<FakeScheme*> schemes;
  BinaryCollectionArray collection;
  // Declared after the factories, counters and collection, so that it is also the first of them to
  // go if the members are destroyed in their usual reverse order.
  std::unique_ptr<TestProject> project;
  TestBlueprint* blueprint = nullptr;
  Play::Scene* scene = nullptr;
};

}  // namespace LevelTest
