// A ray cast by a script through the real script system: the hit reaches
// the script's "OnRaycast" in the next step with a record of the hit object
// as it is then, and what the script changes there moves the object.
#include <gtest/gtest.h>

#include "support/ScriptLevel.h"

namespace ScriptLevelTest {
namespace {

// Every ray hits the target, when there is one.
class RayPhysics final : public ContactPhysics {
public:
  using ContactPhysics::ContactPhysics;
  bool Raycast(float, float, float, float, float, std::optional<RaycastData>& hit) override {
    ++rays;
    if (target == nullptr) return false;
    hit = RaycastData{target};
    return true;
  }
  GameObject* target = nullptr;
  int rays = 0;
};

class RayHitTest : public ::testing::Test {
protected:
  RayHitTest() {
    DataType::Scripting::Lua::ScriptFactory::Register();
    Play::Systems::Creator::Factories made;
    made.script = [](Play::Project& p) { return std::make_unique<LuaSystem>(p, LuaSystem::Deterministic()); };
    made.physics = [](Play::Project& p) { return std::make_unique<RayPhysics>(p); };
    Play::Systems::Creator::Install(std::move(made));
    project = std::make_unique<LevelProject>();
    scene = &project->Create<Play::Scene>();
    project->AddActiveScene(*scene);
    system = dynamic_cast<LuaSystem*>(project->GetScriptSystem());
    physics = dynamic_cast<RayPhysics*>(project->GetPhysicsSystem());
  }
  ~RayHitTest() override {
    project->Destroy();
    instances.clear();
    project.reset();
    Play::Systems::Creator::Install({});
    DataType::Creator::RegisterScripts({});
  }

  TestInstance& Add(std::uint32_t guid, const std::string& source, float x) {
    instances.push_back(std::make_unique<TestInstance>(*scene, guid));
    TestInstance& instance = *instances.back();
    instance.Object().x = x;
    if (!source.empty()) {
      auto made = DataType::Creator::Script("Caster", instance.Object());
      auto* script = dynamic_cast<LuaScript*>(made.get());
      script->LoadCode(source);
      script->SetStartState();
      script->SetLayerIndex(0);
      instance.Object().GetScriptDictionary()[0].push_back(std::move(made));
    }
    system->OnRegisterInstance(instance);
    return instance;
  }

  LuaScript& ScriptOf(TestInstance& instance) {
    return static_cast<LuaScript&>(*(*instance.Object().GetScriptDictionary().Find(0))[0]);
  }

  void Ticks(int count) {
    for (int i = 0; i < count; ++i) {
      system->Update(Play::Project::Settings::fixedDeltaTime);
      system->EarlyResolveWork();
    }
  }

  TestSupport::FakeFactories factories;
  TestSupport::LogCapture log;
  std::unique_ptr<LevelProject> project;
  Play::Scene* scene = nullptr;
  LuaSystem* system = nullptr;
  RayPhysics* physics = nullptr;
  std::vector<std::unique_ptr<TestInstance>> instances;
};

TEST_F(RayHitTest, AHitRunsOnRaycastOnceInTheNextStepAndItsChangeMovesTheHitObject) {
  TestInstance& caster = Add(1,
                             "cast = false\nseen = -1\nruns = 0\n"
                             "function Update() if not cast then Cast.Ray('probe', 0, 0, 1, 0, 10) cast = true end end\n"
                             "function OnRaycast() runs = runs + 1 seen = hitData.instance.xPos "
                             "id = hitData.identifier hitData.instance.xPos = hitData.instance.xPos + 3 end",
                             0);
  TestInstance& target = Add(2, "", 5);
  physics->target = &target.Object();
  Ticks(2);  // the cast's step; the ray is cast when it is resolved
  EXPECT_EQ(physics->rays, 1);
  // The target moves before the next step: the hit shows it as it is then.
  target.Object().x = 6;
  Ticks(2);
  LuaScript& script = ScriptOf(caster);
  EXPECT_EQ(ScriptLevel::Number(script, "runs"), 1);
  EXPECT_EQ(ScriptLevel::Number(script, "seen"), 6);
  EXPECT_EQ(script.GetVariable<std::string>("id"), "probe");
  EXPECT_FLOAT_EQ(target.Object().x, 9);
  Ticks(4);
  EXPECT_EQ(ScriptLevel::Number(script, "runs"), 1);
  EXPECT_FLOAT_EQ(target.Object().x, 9);
  EXPECT_EQ(log.Count(LogType::Error), 0u);
}

TEST_F(RayHitTest, AMissLeavesNoTrace) {
  TestInstance& caster = Add(1, "runs = 0\nfunction Update() Cast.Ray('probe', 0, 0, 1, 0, 10) end\n"
                                "function OnRaycast() runs = runs + 1 end",
                             0);
  Ticks(6);
  EXPECT_EQ(physics->rays, 3);
  EXPECT_EQ(ScriptLevel::Number(ScriptOf(caster), "runs"), 0);
}

}  // namespace
}  // namespace ScriptLevelTest
