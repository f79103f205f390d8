// The command history: its three self-tests, the undo and redo of plain and
// inverse commands, commands replayed against content that is gone, and the
// sample component driven by arrow keys in a headless run.
#include <gtest/gtest.h>

#include <memory>

#include "editing/Blueprint.h"
#include "editing/Commands/AddInstance.h"
#include "editing/Commands/CommandSample.h"
#include "editing/Commands/CommandTests.h"
#include "editing/Commands/CreateResource.h"
#include "editing/Commands/InstanceMove.h"
#include "editing/Project.h"
#include "editing/Scene.h"
#include "editing/Tamble.h"
#include "engine_objects/Creator.h"
#include "engine_objects/GameObject.h"
#include "engine_objects/Geometry.h"
#include "engine_objects/Mesh.h"
#include "engine_objects/Texture2D.h"
#include "foundation/support/LogCapture.h"
#include "level/Instance.h"
#include "level/media/MediaFactory.h"
#include "photogeo/support/GraphicsFixture.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/Input.h"
#include "platform/ui/ScriptedInput.h"
#include "support/EngineFixture.h"
#include "support/PlacedGameObject.h"

namespace {

using namespace TambleEngine;
using Edit::Commands::Command;
using Edit::Commands::CommandTests;
using TestSupport::LogCapture;
using LogType = Debug::LogType;
using Kind = Play::MediaFactory::Kind;
using Vec3 = Platform::Engine::Vec3;

// Makers, input, the command history and the active render texture are static state, so SetUp
// prepares them and TearDown puts them back for the next test. The active project is not set here:
// a test calls Command::SetProject itself or leaves that to the code it runs.
class CommandTest : public EngineFixture {
protected:
  void SetUp() override {
    EngineFixture::SetUp();
    PhotoPipelineTest::Context();
    EditingTest::HoldTransforms();
    using Item = std::unique_ptr<DataType::SuperDataType>;
    Play::MediaFactory::Register(Kind::Texture2D, [] { return Item(DataType::Creator::Texture2D("")); });
    Play::MediaFactory::Register(Kind::Geometry, [] { return Item(DataType::Creator::Geometry()); });
    Play::MediaFactory::Register(Kind::Mesh, [] { return Item(DataType::Creator::Mesh()); });
    Platform::UI::Input::Reset();
  }
  void TearDown() override {
    EngineFixture::TearDown();
    Command::SetProject(nullptr);
    // An empty maker takes the place of each one registered in SetUp, so none carries over into a
    // test of another fixture.
    for (Kind kind : {Kind::Texture2D, Kind::Geometry, Kind::Mesh}) Play::MediaFactory::Register(kind, {});
    DataType::Creator::RegisterGameObjects({});
    Platform::UI::Input::Reset();
    Platform::Render::RenderTexture::SetActive(nullptr);
  }

  // Each call is a whole key stroke, so two calls in a row count as two separate presses, which
  // the undo and redo loops below rely on.
  static void Press(Platform::UI::Key key) {
    Platform::UI::ScriptedInput::PressKey(key);
    Frames(2);  // down, then up
  }
};

TEST_F(CommandTest, TheThreeSelfTestsHoldAndLeaveNoProjectBehind) {
  const LogCapture log;
  const std::uint32_t before = Play::Project::ProjectCounter();
  EXPECT_TRUE(CommandTests::MoveInstance());
  EXPECT_TRUE(CommandTests::AddInstance());
  EXPECT_TRUE(CommandTests::AddInstanceInverse());
  EXPECT_EQ(log.Count(LogType::Error), 0u) << (log.Entries().empty() ? "" : log.Entries().front().message);
  EXPECT_EQ(Play::Project::ProjectCounter(), before);
  EXPECT_EQ(Command::UndoCount(), 0u);
  EXPECT_EQ(Command::GetActiveProject(), nullptr);
}

TEST_F(CommandTest, ANewRecordingEndsTheRedoStackAndEmptyStacksDoNothing) {
  Edit::Project project(true);
  Command::SetProject(&project);
  // Both stacks are still empty here. A stray undo entry made by these calls would show in the
  // count of 2 checked below.
  Command::Undo();
  Command::Redo();
  Edit::Scene& scene = project.Create<Edit::Scene>();
  Edit::Blueprint& blueprint = Edit::Blueprint::CreateBlueprint(project, false, {});
  Play::Instance* instance = Play::Instance::Place(scene, blueprint);
  ASSERT_NE(instance, nullptr);
  // Kept in a local because the expected message needs the id after the instance has been removed.
  const std::uint32_t guid = instance->GetGUID();
  Command::Record(std::make_unique<Edit::Commands::InstanceMove>(*instance, Vec3{0, 0, 0}, Vec3{1, 2, 3}));
  Command::Record(std::make_unique<Edit::Commands::InstanceMove>(*instance, Vec3{1, 2, 3}, Vec3{4, 5, 6}));
  Command::Undo();
  EXPECT_EQ(Command::RedoCount(), 1u);
  EXPECT_EQ(scene.FindInstanceByGuid(guid)->GetGameObject()->Position(), (Vec3{1, 2, 3}));
  // Two moves recorded and one undone leave one entry on each stack. This third move drops the
  // redo entry and brings the undo count to 2.
  Command::Record(std::make_unique<Edit::Commands::InstanceMove>(*instance, Vec3{1, 2, 3}, Vec3{7, 8, 9}));
  EXPECT_EQ(Command::RedoCount(), 0u);
  EXPECT_EQ(Command::UndoCount(), 2u);

  // Replayed against an instance that is gone: logged, nothing else.
  instance->Remove(false);
  // Opened only after the removal, so the count of 1 belongs to the undo alone.
  const LogCapture log;
  Command::Undo();
  EXPECT_EQ(
      log.Count("TambleEngine.Edit.Commands.InstanceMove: The instance " + std::to_string(guid) + " is not there."),
      1u);
  // Detached before the project is destroyed, so the static command state keeps no pointer to this
  // local object.
  Command::SetProject(nullptr);
  project.Destroy();
}

TEST_F(CommandTest, TheSampleEndsEmptyAndArrowKeysUndoAndRedoItsElevenCommandsInOrder) {
  const LogCapture log;
  auto& sample = Platform::Engine::SceneObject::Create("CommandSample")->AddComponent<Edit::Commands::CommandSample>();
  Frames(1);
  ASSERT_TRUE(sample.TestsHeld());
  Edit::Project* project = sample.GetMainProject();
  ASSERT_NE(project, nullptr);
  EXPECT_EQ(Command::GetActiveProject(), project);
  EXPECT_TRUE(project->GetResourcesByTag<Play::Resource>().empty());
  // Cleared resources are skipped, so this can be lower than the size of the project's list.
  const auto live = [&]() {
    std::size_t count = 0;
    for (const Play::Resource* resource : project->GetAllResources()) count += resource->IsCleared() ? 0 : 1;
    return count;
  };
  EXPECT_EQ(live(), 0u);
  // Fatal when it fails, because the table and both loops below depend on exactly eleven steps.
  ASSERT_EQ(Command::UndoCount(), 11u);

  // What the project holds after each step back from the end, the newest
  // step first: (live resources, instances, drawing set, instance x).
  struct State {
    std::size_t resources;
    std::size_t instances;
    bool drawingSet;
    float x;
  };
  // Only one x is kept, that of the last instance visited. This is enough because the table never
  // expects more than one instance, and x stays 0 when there is none.
  const auto now = [&]() {
    State state{live(), 0, false, 0};
    for (Play::Scene* scene : project->GetAllResources<Play::Scene>()) {
      for (const auto& instance : scene->GetInstanceList()) {
        ++state.instances;
        state.x = instance->GetGameObject()->Position().x;
      }
    }
    for (Play::Blueprint* blueprint : project->GetAllResources<Play::Blueprint>()) {
      state.drawingSet = state.drawingSet || blueprint->GetResource<Play::Tamble>() != nullptr;
    }
    return state;
  };
  // Row i is the state after undo i + 1. The first three undos bring back one resource each, the
  // fourth the instance at -0.5, the fifth its drawing. The sixth moves the instance back to 0.5,
  // the seventh unsets the drawing, the eighth takes the instance away, and the last three take
  // the resources from 3 down to 0.
  const std::vector<State> afterUndo = {
      {1, 0, false, 0},    {2, 0, false, 0},   {3, 0, false, 0},    {3, 1, false, -0.5f},
      {3, 1, true, -0.5f}, {3, 1, true, 0.5f}, {3, 1, false, 0.5f}, {3, 0, false, 0},
      {2, 0, false, 0},    {1, 0, false, 0},   {0, 0, false, 0},
  };
  for (std::size_t step = 0; step < afterUndo.size(); ++step) {
    SCOPED_TRACE("undo " + std::to_string(step + 1));
    Press(Platform::UI::Key::Left);
    const State state = now();
    EXPECT_EQ(state.resources, afterUndo[step].resources);
    EXPECT_EQ(state.instances, afterUndo[step].instances);
    EXPECT_EQ(state.drawingSet, afterUndo[step].drawingSet);
    EXPECT_NEAR(state.x, afterUndo[step].x, 0.01f);
    if (step == 1) {
      // The drawing is back from its stored copy with its one green pixel.
      const auto drawings = project->GetResourcesByTag<Play::Tamble>();
      ASSERT_EQ(drawings.size(), 1u);
      const auto* image = dynamic_cast<const DataType::Texture2D*>(drawings.front()->GetColorTexture());
      ASSERT_NE(image, nullptr);
      EXPECT_EQ(image->GetWidth(), 1);
      EXPECT_EQ(image->GetName(), "Default");
      // The starting values all differ from the expected pixel, so a GetPixel that wrote nothing
      // would fail each of the four checks.
      float r = 1, g = 0, b = 0, a = 0;
      image->GetPixel(0, 0, r, g, b, a);
      EXPECT_NEAR(r, 0, 0.01f);
      EXPECT_NEAR(g, 180 / 255.0f, 0.01f);
      EXPECT_NEAR(b, 60 / 255.0f, 0.01f);
      EXPECT_NEAR(a, 1, 0.01f);
    }
  }
  EXPECT_EQ(Command::UndoCount(), 0u);
  EXPECT_EQ(Command::RedoCount(), 11u);
  // This extra press must leave the history alone, or the first redo below would not reach the
  // expected state.
  Press(Platform::UI::Key::Left);  // nothing left to undo
  // Redo step 0 expects row 11 - 2 - 0 = 9, one resource, and step 9 expects row 0. Step 10 has no
  // row, so the empty state is used; without that case the unsigned index would wrap around.
  for (std::size_t step = 0; step < afterUndo.size(); ++step) {
    SCOPED_TRACE("redo " + std::to_string(step + 1));
    Press(Platform::UI::Key::Right);
    // Redoing walks the same states back: after redo n the state of undo 10 - n.
    const State expected = step + 1 < afterUndo.size() ? afterUndo[afterUndo.size() - 2 - step] : State{0, 0, false, 0};
    const State state = now();
    EXPECT_EQ(state.resources, expected.resources);
    EXPECT_EQ(state.instances, expected.instances);
    EXPECT_EQ(state.drawingSet, expected.drawingSet);
    EXPECT_NEAR(state.x, expected.x, 0.01f);
  }
  EXPECT_EQ(Command::UndoCount(), 11u);
  EXPECT_EQ(log.Count(LogType::Error), 0u) << (log.Entries().empty() ? "" : log.Entries().front().message);

  Platform::Engine::World::DestroyImmediate(&sample.GetSceneObject());
  EXPECT_EQ(Command::GetActiveProject(), nullptr);
  EXPECT_EQ(Command::UndoCount(), 0u);
}

}  // namespace
