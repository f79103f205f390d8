// The screen markers of the player and the goal in the open editor: where
// each marker sits and how it turns and fades, when both hide, and the
// graphic sets.
#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

#include "editing/Blueprint.h"
#include "editing/Scene.h"
#include "editor/workspace/ImportantInstanceTracker.h"
#include "editor/workspace/InstanceEffectManager.h"
#include "editor/workspace/InstanceHandler.h"
#include "editor/workspace/InstanceManager.h"
#include "engine_objects/GameObject.h"
#include "foundation/ErrorExceptionInterface.h"
#include "foundation/support/LogCapture.h"
#include "level/Instance.h"
#include "platform/render/CameraComponent.h"
#include "play_screen/UICameraManager.h"
#include "support/OpenEditorFixture.h"

using namespace EditorTest;

namespace {

using Editor::ImportantInstanceTracker;
using Editor::InstanceManager;
using TambleEngine::Play::Instance;
using TAG = TambleEngine::Play::TagItem::TAG;
using GraphicType = Editor::FollowObject::GraphicType;
using ObjectType = ImportantInstanceTracker::GraphicObjectType;

// The fixture opens an editor, fixes the world camera at the origin with a known size, and keeps
// the tracker whose followers the tests read. Most tests place instances named Player and Goal,
// call Init, let a frame pass or call UpdateCall, and then look at the follower's anchor,
// rotation, alpha or graphic set. Anchors are fractions of the screen, with 0.5 as the middle, so
// the camera must stay put for the expected numbers to hold. The tests outside the fixture cover a
// tracker without Init and the placement arithmetic of ClearOf.
class ImportantInstanceTrackerTest : public OpenEditorFixture {
protected:
  void SetUp() override {
    OpenEditorFixture::SetUp();
    if (HasFatalFailure()) return;
    camera = TambleEngine::GraphicalInterface::UICameraManager::WorldCamera();
    ASSERT_NE(camera, nullptr);
    TambleEngine::GraphicalInterface::UICameraManager::PlaceCamera(*camera, {0, 0, 0});
    camera->View().SetOrthographicSize(10);
    tracker = ImportantInstanceTracker::Instance();
    ASSERT_NE(tracker, nullptr);
  }
  void TearDown() override {
    // The graphic set test raises a fatal exception on purpose, and the recorded state has to be
    // cleared so that it doesn't reach later tests.
    TambleEngine::ErrorHandler::ErrorExceptionInterface::ResetForTests();
    OpenEditorFixture::TearDown();
  }

  Instance& Placed(const std::string& name, float x, float y) {
    return PlaceNew(name, placeable | TAG::Destructable, x, y, 1, 1);
  }

  TambleEngine::GraphicalInterface::UICameraManager::Camera* camera = nullptr;
  ImportantInstanceTracker* tracker = nullptr;
};

TEST_F(ImportantInstanceTrackerTest, MarkersRestAboveNearTheMiddleAndArePinnedToTheCircleFarOff) {
  // The player is needed even though only the goal's marker is measured, because both markers hide
  // when there is no player.
  Placed("Player", 0, -9);
  Instance& goal = Placed("Goal", 0, 0);
  ImportantInstanceTracker::Init();
  Frames(1);
  ASSERT_TRUE(tracker->RootShown());
  const auto& middle = tracker->goalFollower;
  EXPECT_NEAR(middle.anchor.x, 0.5f, 1e-4f);
  // The goal sits at the camera's centre, so 0.565 is the middle 0.5 plus a lift of 0.065 that
  // keeps the marker above its object.
  EXPECT_NEAR(middle.anchor.y, 0.565f, 1e-4f);
  EXPECT_NEAR(middle.rotateUp.x, 0, 1e-4f);
  EXPECT_NEAR(middle.rotateUp.y, 1, 1e-4f);
  // Near its object the marker is faint, at 0.35, in contrast to the full opacity expected once it
  // is pinned.
  EXPECT_NEAR(tracker->goalFollower.followGraphicDict.at(GraphicType::NORMAL).followGraphics[0].alpha, 0.35f, 1e-4f);

  // Far right, outside the view.
  goal.GetGameObject()->SetPosition(200, 0, 20);
  Frames(1);
  const auto& far = tracker->goalFollower;
  const float dy = 0.065f;
  // The distance from the screen's middle, which must equal the circle's radius of 0.38 however
  // the marker is turned.
  const float m = std::hypot(far.anchor.x - 0.5f, far.anchor.y - 0.5f);
  EXPECT_NEAR(m, 0.38f, 1e-4f);
  // Straight right on the circle would be 0.5 + 0.38 = 0.88. The lift may tilt the direction a
  // little upwards, so x is only held above 0.87 and y below the full lift.
  EXPECT_GT(far.anchor.x, 0.87f);
  EXPECT_LT(far.anchor.y - 0.5f, dy);
  // The up vector points left, away from the goal, so the opposite side of the graphic points at
  // it.
  EXPECT_NEAR(far.rotateUp.x, -1, 1e-3f) << "its downward side points right";
  EXPECT_NEAR(far.rotateUp.y, 0, 1e-3f);
  EXPECT_FLOAT_EQ(far.followGraphicDict.at(GraphicType::NORMAL).followGraphics[0].alpha, 1) << "fully opaque";
}

TEST_F(ImportantInstanceTrackerTest, BothMarkersHideWithoutThePlayerInPlayModeAndWhenInactive) {
  Instance& player = Placed("Player", 0, -3);
  Placed("Goal", 0, 3);
  ImportantInstanceTracker::Init();
  Frames(1);
  ASSERT_TRUE(tracker->RootShown());

  // Switching the tracker off and on again must bring the markers back without a second Init.
  ImportantInstanceTracker::SetActive(false);
  Frames(1);
  EXPECT_FALSE(tracker->RootShown());
  ImportantInstanceTracker::SetActive(true);
  Frames(1);
  EXPECT_TRUE(tracker->RootShown());

  EditorManager::SwitchEditorMode(EditorManager::EditorMode::PLAY, false);
  // UpdateCall runs the tracker directly, so the result of the mode switch is seen without letting
  // a frame pass in play mode.
  ImportantInstanceTracker::UpdateCall();
  EXPECT_FALSE(tracker->RootShown());
  EditorManager::SwitchEditorMode(EditorManager::EditorMode::EDIT, false);
  ImportantInstanceTracker::UpdateCall();
  EXPECT_TRUE(tracker->RootShown());

  // DestroyInstance takes no argument and works on the attached instance, so the player has to be
  // attached first.
  Editor::InstanceHandler::Attach(&player);
  Editor::InstanceHandler::DestroyInstance();
  Frames(1);
  ImportantInstanceTracker::UpdateCall();
  // The goal is still in the scene here, which shows that losing the player alone hides both
  // markers.
  EXPECT_FALSE(tracker->RootShown());
}

TEST_F(ImportantInstanceTrackerTest, TheNextProjectForgetsTheLastProjectsPlayerAndGoal) {
  Placed("Player", 0, -3);
  Placed("Goal", 0, 3);
  ImportantInstanceTracker::Init();
  ASSERT_NE(tracker->PlayerInstance(), nullptr);
  // The next project has neither.
  TambleEngine::Edit::Project* first = project;
  CreateManager::GoToProject(StoreProject(ProjectType::ADVANCED), CreateManager::EnterProjectType::EDIT);
  // Right after the call the old project may still be the current one. The wait therefore asks for
  // a different pointer as well as edit mode and finished loading, and gives up after 600 frames.
  ASSERT_TRUE(FramesUntil(
      [&] {
        auto* now = EditorManager::EditingProject();
        return now && now != first && EditorManager::Mode() == Mode::EDIT && now->LoadedAndPlayable();
      },
      600));
  // Fetched again, because the tracker held by the fixture belongs to the editor of the first
  // project.
  ImportantInstanceTracker* again = ImportantInstanceTracker::Instance();
  ASSERT_NE(again, nullptr);
  ImportantInstanceTracker::Init();
  // The new project's own player and goal, its blueprints' instances, or none.
  const auto instances = EditorManager::EditingProject()->GetInstances(nullptr);
  // Null is a valid result for either one. A pointer kept from the first project would be missing
  // from the new project's list and fail.
  for (auto* found : {again->PlayerInstance(), again->GoalInstance()}) {
    if (found) {
      EXPECT_NE(std::find(instances.begin(), instances.end(), found), instances.end());
    }
  }
}

TEST_F(ImportantInstanceTrackerTest, GraphicSetsSwitchAndAMissingSetIsFatal) {
  ImportantInstanceTracker::Init();
  ImportantInstanceTracker::SetGraphics(ObjectType::GOAL, GraphicType::BUILDTOREACH);
  EXPECT_EQ(tracker->goalFollower.CurrentKey(), GraphicType::BUILDTOREACH);
  // Changing the key has to show the new set and also hide the one before it, or two graphics
  // would overlap.
  EXPECT_TRUE(tracker->goalFollower.followGraphicDict.at(GraphicType::BUILDTOREACH).followGraphics[0].shown);
  EXPECT_FALSE(tracker->goalFollower.followGraphicDict.at(GraphicType::NORMAL).followGraphics[0].shown);
  ImportantInstanceTracker::Clear();
  EXPECT_EQ(tracker->goalFollower.CurrentKey(), GraphicType::NORMAL);

  // Only the player's follower loses the set, so the same request that worked for the goal above
  // now finds nothing. The error is recorded as a state to query and isn't thrown.
  tracker->playerFollower.followGraphicDict.erase(GraphicType::BUILDTOREACH);
  ImportantInstanceTracker::SetGraphics(ObjectType::PLAYER, GraphicType::BUILDTOREACH);
  EXPECT_TRUE(TambleEngine::ErrorHandler::ErrorExceptionInterface::FatalExceptionOccurred());
}

TEST(ImportantInstanceTrackerBeforeInit, SetGraphicsLogsAndChangesNothing) {
  // A tracker that was never initialised.
  auto* root = Platform::Engine::SceneObject::Create("Tracker");
  // A plain TEST without the editor fixture, so this component is the tracker that the static call
  // meets, and Init has not run on it.
  auto& fresh = root->AddComponent<ImportantInstanceTracker>();
  TestSupport::LogCapture log;
  ImportantInstanceTracker::SetGraphics(ObjectType::GOAL, GraphicType::BUILDTOREACH);
  EXPECT_EQ(log.Count(std::string(ImportantInstanceTracker::className) + ": Wasn't initialized yet."), 1u);
  EXPECT_EQ(fresh.goalFollower.CurrentKey(), GraphicType::NORMAL);
  // No fixture cleans up here, and a tracker left in the world could be picked up by a later test.
  Platform::Engine::World::DestroyImmediate(root);
}

// A marker of 150x100 pixels on a 720-pixel-high screen whose top 90 pixels
// belong to the ribbon, against a selection frame and its button row above it.
TEST(ImportantInstanceTrackerClearOf, AMarkerOnTheFrameOrButtonsMovesPastThemAndStaysOnScreen) {
  using Vec2 = Platform::Engine::Vec2;
  // Rectangles are x, y, width, height with y growing upwards: the frame covers y 200 to 400 and
  // the buttons 408 to 452.
  const InstanceManager::ScreenRect frame{400, 200, 300, 200};
  const InstanceManager::ScreenRect buttons{450, 408, 260, 44};
  struct Case {
    const char* what;
    Vec2 centre;
    std::vector<InstanceManager::ScreenRect> covered;
    Vec2 expected;
  } cases[] = {
      {"clear of everything: unmoved", {200, 300}, {frame, buttons}, {200, 300}},
      {"nothing covered: unmoved", {550, 300}, {}, {550, 300}},
      {"inside the frame: above it, then above the buttons", {550, 380}, {frame, buttons}, {550, 502}},
      {"only the frame: just above it", {550, 300}, {frame}, {550, 450}},
      {"above would reach the ribbon: below the frame", {550, 300}, {{400, 200, 300, 380}}, {550, 150}},
  };
  for (const Case& c : cases) {
    // A shared edge doesn't count as covered: at 450 the marker's lower edge lies exactly on the
    // frame's top edge at 400.
    const Vec2 at = ImportantInstanceTracker::ClearOf(c.centre, {150, 100}, c.covered, 720, 90);
    EXPECT_FLOAT_EQ(at.x, c.expected.x) << c.what;
    EXPECT_FLOAT_EQ(at.y, c.expected.y) << c.what;
  }
}

}  // namespace
