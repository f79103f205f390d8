/*
 * Plays the shipped FirstSteps level from start to finish through LevelRunner and checks how the
 * run ends. One test replays the recorded input twice and compares the runs; the other swaps the
 * goal's script in the level text before loading it and plays without input.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine_objects/Native/GameObject.h"
#include "level/Instance.h"
#include "level/Systems/ControllerSystem.h"
#include "level/Systems/Creator.h"
#include "level/support/TestProject.h"
#include "platform/engine/Application.h"
#include "platform/render/GraphicsContext.h"
#include "simulation/Runner/LevelRunner.h"
#include "simulation/SheetMedia.h"
#include "simulation/SimulationInstall.h"
#include "support/EngineFixture.h"
#include "support/ShippedAssetsFixture.h"

namespace ShippedLevelTest {
namespace {

using namespace TambleEngine;
using Play::Simulation::InputScript;
using Play::Simulation::LevelRunner;

class ShippedLevelTest : public ShippedAssetsFixture {
protected:
  // Plays FirstSteps with its input script; the player's place at the end.
  LevelRunner::Report Play(float& x, float& y) {
    // Each call loads a project of its own, so a second run inherits nothing from the first.
    LevelTest::TestProject project(Read(Levels() / "FirstSteps_json.txt"), ReadBinary("FirstSteps"));
    project.InitializeResources();
    InputScript input = InputScript::Load((Levels() / "FirstSteps_input.json").string());
    const LevelRunner::Report report = LevelRunner::Play(project, 10, std::move(input));
    float z = 0;
    x = y = 0;
    // The position is read before Destroy, while the player still exists. Without a player both
    // coordinates stay 0, which the win test's position checks then catch.
    if (Play::Instance* player = project.GetControllerSystem()->GetPlayerInstance()) {
      player->GetGameObject()->GetPosition(x, y, z);
    }
    project.Destroy();
    return report;
  }
};

TEST_F(ShippedLevelTest, FirstStepsIsWonWithItsInputScriptTheSameWayEveryRun) {
  float x = 0, y = 0;
  const LevelRunner::Report first = Play(x, y);
  EXPECT_EQ(first.outcome, "victory") << first.ToJson() << " player at " << x << ", " << y;
  EXPECT_GT(x, 29.5f);
  EXPECT_GT(y, 3.5f) << "on the one-way platform";
  float againX = 0, againY = 0;
  const LevelRunner::Report second = Play(againX, againY);
  // Tick count and position are compared exactly, without tolerance: a replay has to repeat the
  // run bit for bit, not just reach the same outcome.
  EXPECT_EQ(second.ticks, first.ticks);
  EXPECT_EQ((std::array<float, 2>{againX, againY}), (std::array<float, 2>{x, y}));
}

// The goal's script swapped for one that acts on the player through the
// script API: both ways of losing end the run in defeat.
TEST_F(ShippedLevelTest, ScriptsThatHurtOrDefeatThePlayerEndTheRunInDefeat) {
  // The level is searched as raw JSON text, where a line break in a script is a backslash followed
  // by n; that is why the backslashes are doubled here and in the replacements.
  const std::string goal =
      "function Update()\\n  local p = Game.playerData\\n  if p ~= nil and p.xPos > 29.5 and p.yPos > 3.5 then\\n"
      "    Game.GameOver(true)\\n  end\\nend\\n";
  for (const char* code : {"function Update()\\n  Game.DamagePlayer(5)\\nend\\n",
                           "function Update()\\n  Game.GameOver(false)\\nend\\n"}) {
    std::string level = Read(Levels() / "FirstSteps_json.txt");
    const std::size_t at = level.find(goal);
    // Stops the test if the shipped script no longer matches; otherwise the level would be played
    // with its usual goal.
    ASSERT_NE(at, std::string::npos);
    level.replace(at, goal.size(), code);
    LevelTest::TestProject project(level, ReadBinary("FirstSteps"));
    project.InitializeResources();
    // The input script is empty, so a defeat within two seconds comes from the swapped script and
    // not from anything the player did.
    const LevelRunner::Report report = LevelRunner::Play(project, 2, InputScript());
    EXPECT_EQ(report.outcome, "defeat") << code << " " << report.ToJson();
    project.Destroy();
  }
}

}  // namespace
}  // namespace ShippedLevelTest
