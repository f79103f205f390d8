// The safe area: its view as fractions of the screen, the four border
// covers, actions waiting for it, and the border switch.
#include <gtest/gtest.h>

#include "shell/pages/SafeAreaManager.h"
#include "shell/pages/SortingOrderUIManager.h"
#include "shell/utility/UtilityApplication.h"
#include "shell/support/ShellFixture.h"

namespace {

using namespace TambleEngine::GraphicalInterface;
using Platform::Engine::SceneObject;
using MinMax = SafeAreaManager::MinMax;

class SafeAreaTest : public ShellTest::ShellFixture {
protected:
  void SetUp() override {
    ShellFixture::SetUp();
    Utility::TryInitialize();
    SceneObject* host = SceneObject::Create("ScenePersistent");
    host->AddComponent<ScenePersistent>();
    manager = &SceneObject::Create("SafeAreaManager", host)->AddComponent<SafeAreaManager>();
    Frames(1);
  }
  void Adopt() {
    Utility::Coroutine::SafeStartCoroutine(ScenePersistent::InitializeIE(), true);
    Frames(1);
  }
  SafeAreaManager* manager = nullptr;
};

TEST_F(SafeAreaTest, AScreenWithoutCutOutsIsAllSafeAndItsBordersCoverNothing) {
  Adopt();
  ASSERT_EQ(SafeAreaManager::Instance(), manager);
  const float width = static_cast<float>(Utility::Application::GetScreenWidth());
  const float height = static_cast<float>(Utility::Application::GetScreenHeight());
  EXPECT_EQ(manager->SafeArea(), (Platform::Render::Rect{0, 0, width, height}));
  EXPECT_EQ(manager->SafeAreaView(), (Platform::Render::Rect{0, 0, 1, 1}));
  EXPECT_EQ(manager->leftBorder.anchors, (MinMax{{0, 0}, {0, 1}}));
  EXPECT_EQ(manager->rightBorder.anchors, (MinMax{{1, 0}, {1, 1}}));
  EXPECT_EQ(manager->botBorder.anchors, (MinMax{{0, 0}, {1, 0}}));
  EXPECT_EQ(manager->topBorder.anchors, (MinMax{{0, 1}, {1, 1}}));
  EXPECT_EQ(manager->safeAreaCanvasSortOrder, SortingOrderUIManager::safeAreaSortOrder);
}

TEST_F(SafeAreaTest, BordersCoverExactlyTheUnsafeMargins) {
  Adopt();
  const float width = static_cast<float>(Utility::Application::GetScreenWidth());
  const float height = static_cast<float>(Utility::Application::GetScreenHeight());
  // 10 % cut off at the left and 20 % at the top.
  manager->SetSafeArea({0.1f * width, 0, 0.9f * width, 0.8f * height});
  const MinMax view = manager->MinMaxView();
  EXPECT_FLOAT_EQ(view.min.x, 0.1f);
  EXPECT_FLOAT_EQ(view.max.y, 0.8f);
  EXPECT_FLOAT_EQ(manager->leftBorder.anchors.max.x, 0.1f);
  EXPECT_FLOAT_EQ(manager->topBorder.anchors.min.y, 0.8f);
  EXPECT_FLOAT_EQ(manager->rightBorder.anchors.min.x, 1.0f);
  EXPECT_FLOAT_EQ(manager->botBorder.anchors.max.y, 0.0f);
}

TEST_F(SafeAreaTest, ActionsWaitForTheSafeAreaAndRunAtOnceAfterwards) {
  int early = 0, late = 0;
  manager->AddOnReady([&early] { ++early; });
  EXPECT_EQ(early, 0);
  Adopt();
  EXPECT_EQ(early, 1);
  manager->AddOnReady([&late] { ++late; });
  EXPECT_EQ(late, 1);
  manager->InvokeOnReady();
  EXPECT_EQ(early + late, 2);
}

TEST_F(SafeAreaTest, TheBorderSwitchShowsOrHidesTheCoversAndTellsTheListeners) {
  Adopt();
  std::vector<bool> heard;
  const Delegate<bool> listener = [&heard](bool use) { heard.push_back(use); };
  SafeAreaManager::AddOnUseBorderChanged(listener);
  manager->SetUseBorders(true);
  EXPECT_TRUE(manager->leftBorder.visible && manager->rightBorder.visible && manager->botBorder.visible &&
              manager->topBorder.visible);
  manager->SetUseBorders(false);
  EXPECT_FALSE(manager->topBorder.visible);
  SafeAreaManager::RemoveOnUseBorderChanged(listener);
  manager->SetUseBorders(true);
  EXPECT_EQ(heard, (std::vector<bool>{true, false}));
}

}  // namespace
