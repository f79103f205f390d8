// The selection follower in the open editor on the manual clock: its size
// limit, its glide and its trail, and its action graphics.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editing/Blueprint.h"
#include "editing/Scene.h"
#include "editor/workspace/InstanceEffectManager.h"
#include "editor/workspace/InstanceHandler.h"
#include "editor/workspace/InstanceManager.h"
#include "editor/workspace/InstanceWorldSpaceFollow.h"
#include "engine_objects/GameObject.h"
#include "level/Instance.h"
#include "platform/engine/Transform.h"
#include "support/OpenEditorFixture.h"

using namespace EditorTest;

namespace {

using Editor::InstanceHandler;
using Editor::InstanceManager;
using Editor::InstanceWorldSpaceFollow;
using Action = InstanceHandler::ActionType;
using TambleEngine::Play::Instance;
using TAG = TambleEngine::Play::TagItem::TAG;

// Selects instances in the open editor and reads back how the follower sizes, places and shows its
// graphics and trail. Attaching an instance gives the follower a target, and the frames that
// follow let its graphics glide there, so the tests let time pass before they measure. The effect
// templates are shared by the whole editor, so the fixture saves them, empties one curve and puts
// them back afterwards.
class InstanceWorldSpaceFollowTest : public OpenEditorFixture {
protected:
  void SetUp() override {
    OpenEditorFixture::SetUp();
    if (HasFatalFailure()) return;
    follower = InstanceWorldSpaceFollow::Instance();
    ASSERT_NE(follower, nullptr);
    ASSERT_TRUE(follower->IsInit());
    // The selection's bounce would change the size measured here.
    saved = Editor::InstanceEffectManager::Templates();
    Editor::InstanceEffectManager::Templates().selectInstanceAnimCurve = {};
  }
  void TearDown() override {
    // Restored before the base fixture closes the editor, so that the emptied curve does not reach
    // later tests.
    Editor::InstanceEffectManager::Templates() = saved;
    OpenEditorFixture::TearDown();
  }

  Instance& Placed(const std::string& name, float scale, TAG extra = TAG{}) {
    // The place (3, 2) lies off the origin, so a follower that never moved would fail the position
    // check.
    return PlaceNew(name, placeable | extra, 3, 2, scale, scale);
  }

  InstanceWorldSpaceFollow* follower = nullptr;
  Editor::InstanceEffectManager::Assets saved;
};

TEST_F(InstanceWorldSpaceFollowTest, ABigInstanceGivesATargetCappedAtTheLimit) {
  Instance& big = Placed("Big", 20);
  InstanceHandler::Attach(&big);
  Wait(0.5);
  ASSERT_TRUE(follower->GraphicsShown());
  // Width and height are cut equally, so the square instance keeps a square target well below its
  // own 20 units. The depth of 0.565 is about a twentieth of 11.31.
  EXPECT_NEAR(follower->TargetScale().x, 11.31f, 0.01f);
  EXPECT_NEAR(follower->TargetScale().y, 11.31f, 0.01f);
  EXPECT_NEAR(follower->TargetScale().z, 0.565f, 0.01f);
  // The tolerance is wider than for the target, because the graphics glide towards it and may
  // still be a little short after 0.5 s.
  EXPECT_NEAR(follower->GraphicsScale().x, 11.31f, 0.05f) << "the graphics have grown to it";
  const auto position = Platform::Engine::Transform::Of(follower->GetSceneObject())->Position();
  // The expected centre is read from the selection's bounds, so the check follows whatever bounds
  // the handler measured.
  EXPECT_NEAR(position.x, InstanceHandler::CurrentBounds().center.x, 1e-3f);
  EXPECT_NEAR(position.z, 20.1f, 1e-3f);
  EXPECT_TRUE(follower->TrailDrawn());
}

TEST_F(InstanceWorldSpaceFollowTest, WithoutASelectionTheGraphicsHideAndNoTrailIsDrawn) {
  Instance& rock = Placed("Rock", 2);
  InstanceHandler::Attach(&rock);
  Frames(3);
  // Without this check the test would also pass if the graphics had never appeared.
  ASSERT_TRUE(follower->GraphicsShown());
  InstanceHandler::UnAttach(false);
  Frames(1);
  EXPECT_FALSE(follower->GraphicsShown());
  EXPECT_FALSE(follower->TrailDrawn());
  // The scale falls back to zero as well, so hiding does not leave the old size behind.
  EXPECT_FLOAT_EQ(follower->GraphicsScale().x, 0);
}

TEST_F(InstanceWorldSpaceFollowTest, ThePlayerLeavesNoTrail) {
  Instance& player = Placed("Player", 2, TAG::Player);
  InstanceHandler::Attach(&player);
  Frames(3);
  // The graphics are up, so the missing trail cannot be explained by a hidden follower.
  EXPECT_TRUE(follower->GraphicsShown());
  EXPECT_FALSE(follower->TrailDrawn());
}

TEST_F(InstanceWorldSpaceFollowTest, ActionGraphicsSwitchByActionAndRefresh) {
  follower->HandleActionTypeGraphics(Action::Moving, false);
  // With false as the second argument the graphics already on stay on, so two actions are shown
  // together.
  follower->HandleActionTypeGraphics(Action::Rotating, false);
  EXPECT_TRUE(follower->actionTypeGraphicDict.at(Action::Moving).active);
  EXPECT_TRUE(follower->actionTypeGraphicDict.at(Action::Rotating).active);
  // With true the earlier graphics are switched off first, which leaves Scaling alone.
  follower->HandleActionTypeGraphics(Action::Scaling, true);
  EXPECT_FALSE(follower->actionTypeGraphicDict.at(Action::Moving).active);
  EXPECT_FALSE(follower->actionTypeGraphicDict.at(Action::Rotating).active);
  EXPECT_TRUE(follower->actionTypeGraphicDict.at(Action::Scaling).active);
  // An action without graphics switches nothing on.
  follower->HandleActionTypeGraphics(Action::IDLE, true);
  EXPECT_FALSE(follower->actionTypeGraphicDict.at(Action::Scaling).active);
}

}  // namespace
