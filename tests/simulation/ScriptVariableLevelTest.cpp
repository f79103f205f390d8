// A stored level whose scripts read their exposed variables: the shipped
// FirstSteps level with its goal script declaring one variable of each of
// the five types, the goal blueprint overriding one and a second goal
// instance overriding another. The values come through the real loading
// path (document, blueprint initialisation, instances) and must reach the
// scripts in the one-worker and the worker modes and after a restart from
// a checkpoint.
#include <gtest/gtest.h>

#include <string>

#include "engine_objects/GameObject.h"
#include "foundation/support/LogCapture.h"
#include "level/Blueprint.h"
#include "level/Instance.h"
#include "level/Scene.h"
#include "level/support/TestProject.h"
#include "simulation/Runner/LevelRunner.h"
#include "simulation/Scripting/Lua/Script.h"
#include "simulation/Scripting/Lua/ScriptSystem.h"
#include "simulation/SimulationInstall.h"
#include "support/ShippedAssetsFixture.h"

namespace ScriptVariableLevelTest {
namespace {

using namespace TambleEngine;
using Play::Simulation::InputScript;
using Play::Simulation::LevelRunner;
using LuaScript = DataType::Scripting::Lua::Script;

constexpr std::uint32_t kGoal = 6;
constexpr std::uint32_t kSecondGoal = 8;

// What a script sees of its five variables, as one line.
constexpr const char* kGoalCode = R"(local steps = 0
local function describe()
  local point = type(at) == 'table' and (at.x .. ',' .. at.y) or tostring(at)
  return tostring(speed) .. ' ' .. tostring(label) .. ' ' .. tostring(armed) .. ' ' .. point .. ' ' .. tostring(target)
end
function Awake()
  awake = describe()
end
function OnRestart()
  restart = describe()
end
function Update()
  steps = steps + 1
  seen = describe()
  if steps == 5 then Game.CheckPoint(0, 0) end
end
)";

Json Variable(const char* name, Json value) { return Json{{"name", name}, {"value", std::move(value)}}; }

Json Override(const char* id, const char* name, Json value) {
  return Json{
      {"id", id}, {"variable", Variable(name, std::move(value))}, {"shared", false}, {"layer", -1}, {"index", 0}};
}

// FirstSteps with the goal's script declaring the variables (defaults:
// speed 2, label "base", armed true, at (1, 2), target 7), the goal
// blueprint overriding label with "blue", and a second goal instance
// overriding speed with 4 and at with (5, 6).
std::string VariablesLevel(const std::string& firstSteps) {
  Json level = Json::parse(firstSteps);
  Json& resources = level["resourceDict"];
  Json& script = resources["Script"][0];
  script["code"] = kGoalCode;
  script["variableDict"] = Json{
      {"numbervariable", Json::array({Variable("speed", 2)})},
      {"textvariable", Json::array({Variable("label", "base")})},
      {"boolvariable", Json::array({Variable("armed", true)})},
      {"pointvariable", Json::array({Variable("at", Json{{"x", 1}, {"y", 2}})})},
      {"referencevariable", Json::array({Variable("target", 7)})},
  };
  for (Json& blueprint : resources["Blueprint"]) {
    if (blueprint["name"] == "Goal") {
      blueprint["variableInstanceList"]["variableList"] = Json::array({Override("textvariable", "label", "blue")});
    }
  }
  Json& instances = resources["Scene"][0]["instances"];
  for (const Json& instance : instances) {
    if (instance["gameObject"]["guid"] != kGoal) continue;
    Json second = instance;
    second["gameObject"]["guid"] = kSecondGoal;
    second["gameObject"]["position"]["x"] = 40;
    second["variableInstanceList"]["variableList"] = Json::array(
        {Override("numbervariable", "speed", 4), Override("pointvariable", "at", Json{{"x", 5}, {"y", 6}})});
    instances.push_back(std::move(second));
    break;
  }
  level["gameObjectIDCounter"] = kSecondGoal + 1;
  return level.dump();
}

class ScriptVariableLevel : public ShippedAssetsFixture {
protected:
  void Install(bool deterministic) {
    Play::Simulation::Install({.deterministicScripts = deterministic});
    project = std::make_unique<LevelTest::TestProject>(VariablesLevel(Read(Levels() / "FirstSteps_json.txt")),
                                                       ReadBinary("FirstSteps"));
    project->InitializeResources();
  }
  void TearDown() override {
    if (project) project->Destroy();
    project.reset();
    ShippedAssetsFixture::TearDown();
  }

  Play::Instance& Goal(std::uint32_t guid) {
    Play::Instance* instance = project->GetResource<Play::Scene>(0)->FindInstanceByGuid(guid);
    if (instance == nullptr) throw std::logic_error("no instance " + std::to_string(guid));
    return *instance;
  }
  LuaScript& GoalScript(std::uint32_t guid) {
    Play::Instance* instance = &Goal(guid);
    auto* scripts = instance->GetGameObject()->GetScriptDictionary().Find(-1);
    EXPECT_NE(scripts, nullptr);
    EXPECT_EQ(scripts->size(), 1u);
    auto* script = dynamic_cast<LuaScript*>((*scripts)[0].get());
    EXPECT_NE(script, nullptr);
    return *script;
  }
  std::string Seen(std::uint32_t guid, const char* global) {
    return GoalScript(guid).GetVariable<std::string>(global).value_or("nil");
  }

  // Plays for the time; then no step is in flight, so that the scripts are
  // the test's to read.
  void Play(float seconds) {
    const LevelRunner::Report report = LevelRunner::Play(*project, seconds, InputScript());
    EXPECT_EQ(report.outcome, "running") << report.ToJson();
    project->GetScriptSystem()->Clear();
  }

  void ExpectDocumentValues(const char* global) {
    EXPECT_EQ(Seen(kGoal, global), "2 blue true 1,2 7") << global;
    EXPECT_EQ(Seen(kSecondGoal, global), "4 blue true 5,6 7") << global;
  }

  TestSupport::LogCapture log;
  std::unique_ptr<LevelTest::TestProject> project;
};

TEST_F(ScriptVariableLevel, TheBlueprintListsTheDeclaredVariablesWithTheStoredOverride) {
  Install(true);
  auto* goal = project->FindResourceByName<Play::Blueprint>("Goal");
  ASSERT_NE(goal, nullptr);
  EXPECT_EQ(goal->GetVariableList()->Count(), 5u);
  EXPECT_EQ(goal->GetVariableList()->GetVariable<float>("speed"), std::make_pair(true, 2.0f));
  EXPECT_EQ(goal->GetVariableList()->GetVariable<std::string>("label"), std::make_pair(true, std::string("blue")));
  // Only the override is stored again.
  BinaryCollectionArray collection;
  const Json stored = goal->GetVariableList()->Serialize(collection, LevelTest::Flag::Edit);
  ASSERT_EQ(stored["variableList"].size(), 1u);
  EXPECT_EQ(stored["variableList"][0]["variable"]["name"], "label");
  // By name through the real list: the instance's script gets it at once.
  ASSERT_TRUE(Goal(kGoal).GetVariableList()->SetVariable("speed", 11.0f));
  EXPECT_EQ(GoalScript(kGoal).GetVariable<float>("speed"), 11.0f);
}

TEST_F(ScriptVariableLevel, ReachTheScriptsInTheOneWorkerAndTheWorkerModes) {
  for (const bool deterministic : {true, false}) {
    SCOPED_TRACE(deterministic ? "one worker" : "workers");
    Install(deterministic);
    Play(0.5f);
    ExpectDocumentValues("awake");
    ExpectDocumentValues("seen");
    project->Destroy();
    project.reset();
  }
}

TEST_F(ScriptVariableLevel, ReachTheScriptsAgainAfterARestartFromTheCheckpoint) {
  for (const bool deterministic : {true, false}) {
    SCOPED_TRACE(deterministic ? "one worker" : "workers");
    Install(deterministic);
    // The goals take a checkpoint in their fifth step.
    Play(0.5f);
    project->StartGame(false);
    project->RestartGame(false);
    Play(0.2f);
    ExpectDocumentValues("restart");
    ExpectDocumentValues("seen");
    project->Destroy();
    project.reset();
  }
}

TEST_F(ScriptVariableLevel, ChunkLocalFunctionsLoadWithoutAnErrorLine) {
  Install(true);
  Play(0.5f);
  for (const auto& entry : log.Entries()) {
    EXPECT_NE(entry.type, Debug::LogType::Error) << entry.message;
    EXPECT_EQ(entry.message.find("Unsupported cast"), std::string::npos) << entry.message;
  }
}

}  // namespace
}  // namespace ScriptVariableLevelTest
