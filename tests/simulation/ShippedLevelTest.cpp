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

namespace ShippedLevelTest {
namespace {

using namespace TambleEngine;
using Play::Simulation::InputScript;
using Play::Simulation::LevelRunner;

std::string Read(const std::filesystem::path& path) {
  std::ifstream file(path);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

class ShippedLevelTest : public EngineFixture {
protected:
  void SetUp() override {
    EngineFixture::SetUp();
    DataType::Native::GameObject::Register();
    Play::Simulation::Install({.deterministicScripts = true});
    context = Platform::Render::GraphicsContext::CreateOffscreen(64, 64);
  }
  void TearDown() override {
    Play::Project::SetPlayingProject(nullptr);
    Play::Simulation::SheetMedia::Unregister();
    Play::Systems::Creator::Install({});
    DataType::Creator::RegisterGameObjects({});
    context.reset();
    EngineFixture::TearDown();
  }

  static std::filesystem::path Levels() { return Platform::Engine::Application::StreamingAssetsPath() / "levels"; }

  // Plays FirstSteps with its input script; the player's place at the end.
  LevelRunner::Report Play(float& x, float& y) {
    LevelTest::TestProject project(Read(Levels() / "FirstSteps_json.txt"));
    project.InitializeResources();
    InputScript input = InputScript::Load((Levels() / "FirstSteps_input.json").string());
    const LevelRunner::Report report = LevelRunner::Play(project, 10, std::move(input));
    float z = 0;
    x = y = 0;
    if (Play::Instance* player = project.GetControllerSystem()->GetPlayerInstance()) {
      player->GetGameObject()->GetPosition(x, y, z);
    }
    project.Destroy();
    return report;
  }

  std::unique_ptr<Platform::Render::GraphicsContext> context;
};

TEST_F(ShippedLevelTest, FirstStepsIsWonWithItsInputScriptTheSameWayEveryRun) {
  float x = 0, y = 0;
  const LevelRunner::Report first = Play(x, y);
  EXPECT_EQ(first.outcome, "victory") << first.ToJson() << " player at " << x << ", " << y;
  EXPECT_GT(x, 29.5f);
  EXPECT_GT(y, 3.5f) << "on the one-way platform";
  float againX = 0, againY = 0;
  const LevelRunner::Report second = Play(againX, againY);
  EXPECT_EQ(second.ticks, first.ticks);
  EXPECT_EQ((std::array<float, 2>{againX, againY}), (std::array<float, 2>{x, y}));
}

}  // namespace
}  // namespace ShippedLevelTest
