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
#include "support/EditorFixture.h"

using namespace EditorTest;

namespace {

using Editor::InstanceHandler;
using Editor::InstanceManager;
using Editor::InstanceWorldSpaceFollow;
using Action = InstanceHandler::ActionType;
using TambleEngine::Play::Instance;
using TAG = TambleEngine::Play::TagItem::TAG;

class InstanceWorldSpaceFollowTest : public EditorFixture {
protected:
  void SetUp() override {
    EditorFixture::SetUp();
    InstanceManager::ResetForTests();
    ASSERT_TRUE(Open(StoreProject(ProjectType::ADVANCED)));
    project = EditorManager::EditingProject();
    scene = Editor::ProjectHandler::GetMainScene(project);
    ASSERT_NE(scene, nullptr);
    follower = InstanceWorldSpaceFollow::Instance();
    ASSERT_NE(follower, nullptr);
    ASSERT_TRUE(follower->IsInit());
    Editor::InstanceEffectManager::shakeHook = [](float, float) {};
    // The selection's bounce would change the size measured here.
    saved = Editor::InstanceEffectManager::Templates();
    Editor::InstanceEffectManager::Templates().selectInstanceAnimCurve = {};
  }
  void TearDown() override {
    Editor::InstanceEffectManager::Templates() = saved;
    Editor::InstanceEffectManager::shakeHook = {};
    InstanceHandler::ResetForTests();
    InstanceManager::ResetForTests();
    EditorFixture::TearDown();
  }

  Instance& Placed(const std::string& name, float scale, TAG extra = TAG{}) {
    auto& blueprint =
        project->Create<TambleEngine::Edit::Blueprint>(false, std::vector<TambleEngine::Play::Resource::Key>{});
    blueprint.SetName(name);
    blueprint.SetTag(TAG::ContentObject | TAG::Transformable | TAG::Instantiable | extra);
    blueprint.GetGameObject()->SetScaleMinMax(0.1f, 200);
    Instance* made = InstanceManager::CreateInstance(blueprint, 0.5f, 0.5f, *scene, true, 20,
                                                     Editor::InstanceEffectManager::EffectType::SMALL);
    EXPECT_NE(made, nullptr);
    made->GetGameObject()->SetPosition(3, 2, 20);
    made->GetGameObject()->SetScale(scale, scale, 1);
    return *made;
  }

  TambleEngine::Edit::Project* project = nullptr;
  TambleEngine::Edit::Scene* scene = nullptr;
  InstanceWorldSpaceFollow* follower = nullptr;
  Editor::InstanceEffectManager::Assets saved;
};

TEST_F(InstanceWorldSpaceFollowTest, ABigInstanceGivesATargetCappedAtTheLimit) {
  Instance& big = Placed("Big", 20);
  InstanceHandler::Attach(&big);
  Wait(0.5);
  ASSERT_TRUE(follower->GraphicsShown());
  EXPECT_NEAR(follower->TargetScale().x, 11.31f, 0.01f);
  EXPECT_NEAR(follower->TargetScale().y, 11.31f, 0.01f);
  EXPECT_NEAR(follower->TargetScale().z, 0.565f, 0.01f);
  EXPECT_NEAR(follower->GraphicsScale().x, 11.31f, 0.05f) << "the graphics have grown to it";
  const auto position = Platform::Engine::Transform::Of(follower->GetSceneObject())->Position();
  EXPECT_NEAR(position.x, InstanceHandler::CurrentBounds().center.x, 1e-3f);
  EXPECT_NEAR(position.z, 20.1f, 1e-3f);
  EXPECT_TRUE(follower->TrailDrawn());
}

TEST_F(InstanceWorldSpaceFollowTest, WithoutASelectionTheGraphicsHideAndNoTrailIsDrawn) {
  Instance& rock = Placed("Rock", 2);
  InstanceHandler::Attach(&rock);
  Frames(3);
  ASSERT_TRUE(follower->GraphicsShown());
  InstanceHandler::UnAttach(false);
  Frames(1);
  EXPECT_FALSE(follower->GraphicsShown());
  EXPECT_FALSE(follower->TrailDrawn());
  EXPECT_FLOAT_EQ(follower->GraphicsScale().x, 0);
}

TEST_F(InstanceWorldSpaceFollowTest, ThePlayerLeavesNoTrail) {
  Instance& player = Placed("Player", 2, TAG::Player);
  InstanceHandler::Attach(&player);
  Frames(3);
  EXPECT_TRUE(follower->GraphicsShown());
  EXPECT_FALSE(follower->TrailDrawn());
}

TEST_F(InstanceWorldSpaceFollowTest, ActionGraphicsSwitchByActionAndRefresh) {
  follower->HandleActionTypeGraphics(Action::Moving, false);
  follower->HandleActionTypeGraphics(Action::Rotating, false);
  EXPECT_TRUE(follower->actionTypeGraphicDict.at(Action::Moving).active);
  EXPECT_TRUE(follower->actionTypeGraphicDict.at(Action::Rotating).active);
  follower->HandleActionTypeGraphics(Action::Scaling, true);
  EXPECT_FALSE(follower->actionTypeGraphicDict.at(Action::Moving).active);
  EXPECT_FALSE(follower->actionTypeGraphicDict.at(Action::Rotating).active);
  EXPECT_TRUE(follower->actionTypeGraphicDict.at(Action::Scaling).active);
  // An action without graphics switches nothing on.
  follower->HandleActionTypeGraphics(Action::IDLE, true);
  EXPECT_FALSE(follower->actionTypeGraphicDict.at(Action::Scaling).active);
}

}  // namespace
