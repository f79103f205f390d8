// The script API objects through real Lua calls: the record operations of
// Manipulate with their limits on a script's own record, Tag, the queued
// operations of Game, Effect, SpeechBubble and Debug with their caps, and
// rays registered only for scripts that have "OnRaycast".
#include <gtest/gtest.h>

#include <cmath>

#include "foundation/support/LogCapture.h"
#include "level/Scene.h"
#include "level/support/TestProject.h"
#include "simulation/Scripting/ScriptApiTypes.h"
#include "support/ApiFixture.h"
#include "support/ScriptingFixture.h"

namespace SimulationTest {
namespace {

using LogType = Debug::LogType;
using Record = DataType::Scripting::ObjectStateData;

// Runs real Lua against API objects that record into a context instead of a playing level.
// Scripted prepares a script, Run or RunUpdateFunction makes the calls, and RunActions then
// carries out what they queued. Operations on obj change the script's own record at once and need
// no RunActions.
class ScriptApiTest : public ScriptingTest::ScriptingFixture {
protected:
  // Level objects without an engine, beside the real scripts.
  ScriptApiTest() : api(context) {
    // Both factories build a FakeGameObject from the guid alone; the list of component types is
    // ignored.
    DataType::Creator::RegisterGameObjects({
        [](std::uint32_t guid, std::span<const std::type_index>) {
          return std::unique_ptr<DataType::GameObject>(std::make_unique<TestSupport::FakeGameObject>(guid));
        },
        [](std::uint32_t guid) {
          return std::unique_ptr<DataType::GameObject>(std::make_unique<TestSupport::FakeGameObject>(guid));
        },
    });
  }
  // The registration outlives the fixture, so it is emptied again for the tests that follow.
  ~ScriptApiTest() override { DataType::Creator::RegisterGameObjects({}); }

  // A script with the API globals and the source, as the current script.
  std::unique_ptr<DataType::Scripting::Lua::Script> Scripted(const std::string& source = "") {
    // The API globals are added after compiling, so the sources here use them only inside
    // functions; other calls go through Run.
    auto script = Compile(source);
    api.AddTo(*script);
    // A plain pointer: the test must keep the returned script alive while the context uses it, and
    // a second call to Scripted makes the newer script current.
    context.current = script.get();
    return script;
  }

  // Runs the Lua text in the script; fails the test on a Lua error.
  static void Run(DataType::Scripting::Lua::Script& script, const std::string& text) {
    const Platform::Lua::Result result = script.GetScript().RunChunk(text, "test");
    // A failed ASSERT leaves only this helper; the test that called it goes on.
    ASSERT_TRUE(result) << result.message << " in: " << text;
  }

  // These actions do not look at their caller.
  void RunActions() {
    // Resolve wants an Instance, so an otherwise unused one in a short-lived project stands in as
    // the caller.
    LevelTest::TestProject project;
    Play::Instance caller(project.Create<Play::Scene>());
    context.Resolve(caller);
    caller.Clear(true);
  }

  // Must stay declared before api, which takes it in the constructor: members are built in order
  // of declaration.
  RecordingContext context;
  ApiObjects api;
};

// One row: Lua that prepares obj, the operation under test, and a member pointer to the one float
// of the record to compare.
struct RecordCase {
  const char* setup;
  const char* call;
  float Record::*field;
  float expected;
};

// A limit stops an operation from speeding up past it but never slows what is already faster: with
// limit 10, 8 + 5 gives 10, 12 + 5 stays 12, and 20 - 5 gives 15. The sign of the limit does not
// matter, as -8 - 5 with limit -10 gives -10. The Set operations clamp instead, so -15 becomes
// -10.
TEST_F(ScriptApiTest, RecordOperationsKeepTheirLimits) {
  // Tiny limits differ by operation. AddVelocity takes 0.05 as no limit (8 + 100 = 108), and
  // AddTorque does so with 0.005, but for AddForce 0.05 is a real limit that leaves no force at
  // speed 9, and only 0 lifts it. Below its limit AddForce grants the remaining gap: 10 - 9 = 1.
  // LookAt keeps the spin when the target is the object's own position and sets it to 0 when the
  // target lies straight behind.
  const RecordCase cases[] = {
      {"obj.xVel = 8", "Manipulate.AddVelocity(obj, 5, 0, 0, 10, 1)", &Record::xVel, 10},
      {"obj.xVel = 12", "Manipulate.AddVelocity(obj, 5, 0, 0, 10, 1)", &Record::xVel, 12},
      {"obj.xVel = -3", "Manipulate.AddVelocity(obj, 20, 0, 0, 10, 1)", &Record::xVel, 10},
      {"obj.xVel = 20", "Manipulate.AddVelocity(obj, -5, 0, 0, 10, 1)", &Record::xVel, 15},
      {"obj.xVel = 8", "Manipulate.AddVelocity(obj, 100, 0, 0, 0.05, 1)", &Record::xVel, 108},
      {"obj.yVel = -8", "Manipulate.AddVelocity(obj, 0, -5, 0, -10, 1)", &Record::yVel, -10},
      {"obj.xVel = 9", "Manipulate.AddForce(obj, 5, 0, 0, 10)", &Record::xForce, 1},
      {"obj.xVel = 9", "Manipulate.AddForce(obj, 5, 0, 0, 0.05)", &Record::xForce, 0},
      {"obj.xVel = 9", "Manipulate.AddForce(obj, 5, 0, 0, 0)", &Record::xForce, 5},
      {"obj.yVel = 3", "Manipulate.SetVelocityX(obj, -15, 10, 2)", &Record::xVel, -10},
      {"obj.yVel = 3", "Manipulate.SetVelocityX(obj, -15, 10, 2)", &Record::yVel, 3},
      {"obj.xVel = 3", "Manipulate.SetVelocityX(obj, -15, 0, 2)", &Record::xVel, -15},
      {"obj.xVel = 3", "Manipulate.SetVelocityY(obj, 15, 10, 2)", &Record::yVel, 10},
      {"", "Manipulate.SetVelocity(obj, 30, -30, 5, 10, 2)", &Record::yVel, -10},
      {"", "Manipulate.SetVelocity(obj, 30, -30, 5, 10, 2)", &Record::zVel, 5},
      {"obj.zAngVel = 90", "Manipulate.AddTorque(obj, 30, 100)", &Record::zAngVel, 100},
      {"obj.zAngVel = 90", "Manipulate.AddTorque(obj, 30, 0.005)", &Record::zAngVel, 120},
      {"obj.zAngVel = 120", "Manipulate.AddTorque(obj, 30, 100)", &Record::zAngVel, 120},
      {"obj.zAngVel = 7", "Manipulate.LookAt(obj, obj.xPos, obj.yPos, 1)", &Record::zAngVel, 7},
      {"obj.zAngVel = 7 obj.xRight = 1 obj.yRight = 0", "Manipulate.LookAt(obj, -5, 0, 1)", &Record::zAngVel, 0},
      {"obj.xRight = 1 obj.yRight = 0", "Manipulate.LookAt(obj, 0, 5, 2)", &Record::zAngVel, -180},
  };
  for (const RecordCase& c : cases) {
    // A fresh script for each row, so that no row sees the record another one changed.
    auto script = Scripted();
    Run(*script, std::string(c.setup) + "\n" + c.call);
    EXPECT_NEAR(script->GetObjectState().*(c.field), c.expected, 1e-3) << c.setup << " / " << c.call;
  }
}

TEST_F(ScriptApiTest, VelocityOperationsCarryTheirPriorityAndForcesDoNot) {
  auto script = Scripted();
  Run(*script, "Manipulate.AddForce(obj, 1, 0, 0, 0)");
  EXPECT_FALSE(script->GetObjectState().changedVelocity);
  // -1 is the priority of a record that no velocity operation has touched.
  EXPECT_FLOAT_EQ(script->GetObjectState().priorityVel, -1);
  Run(*script, "Manipulate.AddVelocity(obj, 1, 0, 0, 0, 4)");
  EXPECT_TRUE(script->GetObjectState().changedVelocity);
  EXPECT_FLOAT_EQ(script->GetObjectState().priorityVel, 4);
}

// Contains asks for every bit of its second argument: 5 (101) holds 4 (100) but not all of 6
// (110), and 0 asks for nothing, so it is always contained.
TEST_F(ScriptApiTest, TagHoldsTheBitsAndContainsTestsThem) {
  auto script = Scripted(
      "function Update() a = Tag.Contains(5, 4) b = Tag.Contains(5, 6) c = Tag.Contains(12345, 0) "
      "p = Tag.player g = Tag.ground d = Tag.Contains(Tag.ground + Tag.player, Tag.ground) end");
  script->RunUpdateFunction();
  EXPECT_EQ(script->GetVariable<bool>("a"), true);
  EXPECT_EQ(script->GetVariable<bool>("b"), false);
  EXPECT_EQ(script->GetVariable<bool>("c"), true);
  EXPECT_EQ(script->GetVariable<std::int32_t>("p"), 65536);
  // The ground tag is the sign bit of a 32-bit integer, hence negative. Adding the player tag,
  // 65536, gives -2147418112, which still has both bits set, so the sum works as a mask.
  EXPECT_EQ(script->GetVariable<double>("g"), -2147483648.0);
  EXPECT_EQ(script->GetVariable<bool>("d"), true);
}

TEST_F(ScriptApiTest, BroadcastsAndCheckpointsWaitForTheResolveAndKeepTheirOrder) {
  auto script = Scripted();
  // BroadcastWithValue takes the value before the channel; plain Broadcast sends the value 0.
  Run(*script, "Game.Broadcast('A', 2) Game.BroadcastWithValue('B', 10, 0) Game.CheckPoint(1, 2) Game.CheckPoint(3, 4)");
  EXPECT_TRUE(context.broadcasts.empty());
  RunActions();
  ASSERT_EQ(context.broadcasts.size(), 2u);
  EXPECT_EQ(context.broadcasts[0].message, "A");
  EXPECT_EQ(context.broadcasts[0].channel, 2);
  EXPECT_EQ(context.broadcasts[0].value, 0);
  EXPECT_EQ(context.broadcasts[1].message, "B");
  EXPECT_EQ(context.broadcasts[1].value, 10);
  EXPECT_EQ(context.checkpoints, 2);
}

TEST_F(ScriptApiTest, DrawLineHasNoEffectAndLogWritesOnePlainLine) {
  TestSupport::LogCapture captured;
  auto script = Scripted();
  // Lua turns the escape into a real line break, which must come out as a space: otherwise a
  // script could write a line that looks like a separate log entry.
  Run(*script, "Debug.DrawLine(0, 0, 1, 1) Debug.Log('hello\\nLog[00:00:00|1]: forged') Debug.Log(nil) Debug.Log(42)");
  EXPECT_EQ(captured.Count(LogType::Log), 0u);  // nothing before the step is resolved
  // One action for each of the four calls, DrawLine included.
  ASSERT_EQ(context.actions.size(), 4u);
  RunActions();
  EXPECT_TRUE(captured.Contains("hello Log[00:00:00|1]: forged", LogType::Log));
  EXPECT_TRUE(captured.Contains("nil", LogType::Log));
  EXPECT_TRUE(captured.Contains("42", LogType::Log));
}

TEST_F(ScriptApiTest, LoggingIsCappedPerRunAndTheCapIsLoggedOnce) {
  TestSupport::LogCapture captured;
  // Each run tries 100 lines, half through Debug.Log and half through print, so it passes the
  // shared cap; the 5000 characters test the length limit.
  auto script = Scripted("function Update() for i = 1, 50 do Debug.Log(string.rep('x', 5000)) print('p') end end");
  script->RunUpdateFunction();
  script->RunUpdateFunction();
  const int cap = DataType::Scripting::Lua::ScriptLog::maxLinesPerRun;
  // print writes at once, Debug.Log when resolved; both share the cap.
  EXPECT_EQ(static_cast<int>(context.actions.size() + captured.Count(LogType::Log)), 2 * cap);
  // Both runs hit the cap, but only the first one warns.
  EXPECT_EQ(captured.Count(LogType::Warning), 1u);
  RunActions();
  for (const auto& entry : captured.Entries()) {
    if (entry.type == LogType::Log) {
      EXPECT_LE(entry.message.size(), DataType::Scripting::Lua::ScriptLog::maxLineLength + 3);
    }
  }
}

TEST_F(ScriptApiTest, WhatEveryScriptOfAStepReadsIsReadOnly) {
  LevelTest::TestProject project;
  Play::Systems::ScriptSystem::Game shared(project);
  Record player;
  player.xPos = 4;
  // Lua reads this very record through the pointer, so a write that got through would show in the
  // checks at the end.
  shared.playerData = &player;
  shared.collectableCount = 2;
  Api::Game game(context, &shared);
  Play::Systems::ScriptSystem::Input input;
  input.right = true;
  auto script = Scripted();
  // Replaces the Game that Scripted added, which knows nothing of the shared data.
  script->GetScript().SetGlobal("Game", Platform::Lua::Value::Object(Api::GameType().Ref(game)));
  script->GetScript().SetGlobal("Input",
                                Platform::Lua::Value::Object(Play::Systems::ScriptApiTypes::InputType().Ref(input)));
  Run(*script, "x = Game.playerData.xPos c = Game.collectableCount r = Input.right");
  EXPECT_EQ(script->GetVariable<double>("x"), 4);
  EXPECT_EQ(script->GetVariable<double>("c"), 2);
  EXPECT_EQ(script->GetVariable<bool>("r"), true);
  for (const char* write : {"Game.playerData.xPos = 9", "Game.collectableCount = 9", "Game.playerData = obj",
                            "Input.right = false", "Tag.player = 1"}) {
    // A write has to fail as a Lua error, not be dropped silently. Even assigning obj, the record
    // the script may change, is refused.
    EXPECT_FALSE(script->GetScript().RunChunk(write, "write")) << write;
  }
  EXPECT_FLOAT_EQ(player.xPos, 4);
  EXPECT_EQ(shared.collectableCount, 2);
  EXPECT_TRUE(input.right);
}

TEST_F(ScriptApiTest, RaysAreCastOnlyForScriptsWithOnRaycast) {
  auto without = Scripted("function Update() Cast.Ray('r', 0, 0, 1, 0, 10) end");
  without->RunUpdateFunction();
  // The script runs without an error, but its ray is never queued, as there is no function to
  // receive the hit.
  EXPECT_TRUE(context.actions.empty());

  TestSupport::FakeGameObject hit(9);
  context.rayHit = &hit;
  // This script is now the current one, so the ray is registered for it.
  auto with = Scripted("function Update() Cast.Ray('r', 0, 0, 1, 0, 10) end\nfunction OnRaycast() id = hitData.identifier end");
  with->RunUpdateFunction();
  ASSERT_EQ(context.actions.size(), 1u);
  RunActions();
  EXPECT_EQ(context.rays, 1);
  // The hit is stored on the script that cast the ray.
  EXPECT_EQ(with->GetNrOfRaycastHits(), 1);
}

}  // namespace
}  // namespace SimulationTest
