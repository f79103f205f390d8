// The safe area: its view as fractions of the screen, the four border
// images, actions waiting for it, the border switch, the elements that fit
// themselves to it, a page drawn with each border on, and the fixed canvas
// sort orders.
#include <gtest/gtest.h>

#include "foundation/support/LogCapture.h"
#include "platform/engine/World.h"
#include "platform/ui/BuiltinSprites.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/support/UIRenderSupport.h"
#include "shell/pages/SafeAreaInterface.h"
#include "shell/pages/SafeAreaManager.h"
#include "shell/pages/SortingOrderUIManager.h"
#include "shell/utility/UtilityApplication.h"
#include "shell/support/ShellFixture.h"

namespace {

using namespace TambleEngine::GraphicalInterface;
using Platform::Engine::SceneObject;
using MinMax = SafeAreaManager::MinMax;
namespace UI = Platform::UI;

// Sets up a SafeAreaManager below a persistent host but stops short of adopting that host, so a
// test can look at the manager both before and after it becomes ready. Adopt takes the second
// step. Positions are compared as anchors, which are fractions of the parent from 0 to 1, so the
// expected numbers hold whatever the screen size is.
class SafeAreaTest : public ShellTest::ShellFixture {
protected:
  void SetUp() override {
    ShellFixture::SetUp();
    Utility::TryInitialize();
    SceneObject* host = SceneObject::Create("ScenePersistent");
    host->AddComponent<ScenePersistent>();
    manager = &SceneObject::Create("SafeAreaManager", host)->AddComponent<SafeAreaManager>();
    // The borders have to exist before a test calls Anchors or Shown, since both go through the
    // manager's four border handles without checking them.
    manager->BuildBorders();
    // This frame passes without adoption, so the manager is still not ready when the test body
    // starts; the test of waiting actions depends on that.
    Frames(1);
  }
  // Runs the adoption routine and then one frame. Afterwards the manager is ready and actions
  // added earlier have run.
  void Adopt() {
    Utility::Coroutine::SafeStartCoroutine(ScenePersistent::InitializeIE(), true);
    Frames(1);
  }
  // Returns a border's anchors and, on the way, checks that both offsets are zero. With zero
  // offsets the anchors alone describe the covered area, so callers need to compare nothing else.
  static MinMax Anchors(const Platform::Engine::Handle<Platform::UI::Image>& border) {
    const auto& rect = Platform::UI::RectTransform::Of(border->GetSceneObject());
    EXPECT_EQ(rect.OffsetMin(), (Platform::UI::Vector2{0, 0}));
    EXPECT_EQ(rect.OffsetMax(), (Platform::UI::Vector2{0, 0}));
    return {rect.AnchorMin(), rect.AnchorMax()};
  }
  // The flags come in the order left, right, bottom, top, which the expected vectors in the tests
  // follow.
  std::vector<bool> Shown() const {
    std::vector<bool> shown;
    for (const auto* border : {&manager->leftBorder, &manager->rightBorder, &manager->botBorder, &manager->topBorder}) {
      shown.push_back((*border)->GetSceneObject().ActiveSelf());
    }
    return shown;
  }
  // An element fitted to the safe area, with its rectangle on its own object.
  SafeAreaInterface& MakeElement(bool adaptive) {
    auto& rect = Platform::UI::RectTransform::CreateObject("Fitted");
    // Start values that match neither the full screen (0 to 1) nor the area left by CutOut, so a
    // fitted element can be told from one that was never moved.
    rect.SetAnchors({0.3f, 0.3f}, {0.6f, 0.6f});
    auto& element = rect.GetSceneObject().AddComponent<SafeAreaInterface>();
    element.myRectTransform = Platform::Engine::Handle<Platform::UI::RectTransform>(&rect);
    // The rectangle and the adaptive flag are set before StartUp and Init, because an element that
    // starts without its rectangle logs an error and moves nothing.
    element.adaptiveSafeArea = adaptive;
    element.StartUp();
    element.Init();
    return element;
  }
  // Reads through the element's own handle, so it is meant for elements whose rectangle has been
  // assigned.
  static MinMax AnchorsOf(const SafeAreaInterface& element) {
    return {element.myRectTransform->AnchorMin(), element.myRectTransform->AnchorMax()};
  }
  // 10 % cut off at the left and 20 % at the top.
  void CutOut() {
    const float width = static_cast<float>(Utility::Application::GetScreenWidth());
    const float height = static_cast<float>(Utility::Application::GetScreenHeight());
    // The rectangle is x, y, width and height in pixels, with y counted from the bottom. On a 320
    // by 180 screen this is {32, 0, 288, 144}, which as a view runs from (0.1, 0) to (1.0, 0.8).
    manager->SetSafeArea({0.1f * width, 0, 0.9f * width, 0.8f * height});
  }

  // Belongs to the scene object it was added to; the fixture just points at it and never deletes
  // it.
  SafeAreaManager* manager = nullptr;
};

TEST_F(SafeAreaTest, AScreenWithoutCutOutsIsAllSafeAndItsBordersCoverNothing) {
  Adopt();
  ASSERT_EQ(SafeAreaManager::Instance(), manager);
  const float width = static_cast<float>(Utility::Application::GetScreenWidth());
  const float height = static_cast<float>(Utility::Application::GetScreenHeight());
  EXPECT_EQ(manager->SafeArea(), (Platform::Render::Rect{0, 0, width, height}));
  EXPECT_EQ(manager->SafeAreaView(), (Platform::Render::Rect{0, 0, 1, 1}));
  // Without a cut-out each border shrinks to a line along its own edge. The left one spans x from
  // 0 to 0 over the full height, the top one y from 1 to 1 over the full width.
  EXPECT_EQ(Anchors(manager->leftBorder), (MinMax{{0, 0}, {0, 1}}));
  EXPECT_EQ(Anchors(manager->rightBorder), (MinMax{{1, 0}, {1, 1}}));
  EXPECT_EQ(Anchors(manager->botBorder), (MinMax{{0, 0}, {1, 0}}));
  EXPECT_EQ(Anchors(manager->topBorder), (MinMax{{0, 1}, {1, 1}}));
  EXPECT_EQ(manager->safeAreaCanvas->SortingOrder(), 1400);
  // The covers start hidden: nothing has called SetUseBorders yet.
  EXPECT_EQ(Shown(), (std::vector<bool>{false, false, false, false}));
}

TEST_F(SafeAreaTest, BordersCoverExactlyTheUnsafeMargins) {
  Adopt();
  CutOut();
  // MinMaxView gives corners, not a size: the 0.9 width that starts at x 0.1 ends at 1.0, and the
  // 0.8 height that starts at 0 gives max.y 0.8.
  const MinMax view = manager->MinMaxView();
  EXPECT_FLOAT_EQ(view.min.x, 0.1f);
  EXPECT_FLOAT_EQ(view.max.y, 0.8f);
  // A border's inner edge meets the safe area: the left one ends at 0.1 where the view begins, and
  // the top one begins at 0.8 where the view ends. The right and bottom sides have no cut-out, so
  // those borders stay empty.
  EXPECT_FLOAT_EQ(Anchors(manager->leftBorder).max.x, 0.1f);
  EXPECT_FLOAT_EQ(Anchors(manager->topBorder).min.y, 0.8f);
  EXPECT_FLOAT_EQ(Anchors(manager->rightBorder).min.x, 1.0f);
  EXPECT_FLOAT_EQ(Anchors(manager->botBorder).max.y, 0.0f);
}

TEST_F(SafeAreaTest, ActionsWaitForTheSafeAreaAndRunAtOnceAfterwards) {
  int early = 0, late = 0;
  manager->AddOnReady([&early] { ++early; });
  EXPECT_EQ(early, 0);
  Adopt();
  EXPECT_EQ(early, 1);
  manager->AddOnReady([&late] { ++late; });
  EXPECT_EQ(late, 1);
  // Announcing readiness a second time must not repeat actions that have already run, so the sum
  // stays at 1 + 1 = 2.
  manager->InvokeOnReady();
  EXPECT_EQ(early + late, 2);
}

TEST_F(SafeAreaTest, TheBorderSwitchShowsOrHidesTheCoversAndTellsTheListeners) {
  Adopt();
  std::vector<bool> heard;
  // Kept in a named delegate because the same object has to be handed to RemoveOnUseBorderChanged
  // later.
  const Delegate<bool> listener = [&heard](bool use) { heard.push_back(use); };
  SafeAreaManager::AddOnUseBorderChanged(listener);
  manager->SetUseBorders(true);
  EXPECT_EQ(Shown(), (std::vector<bool>{true, true, true, true}));
  manager->SetUseBorders(false);
  EXPECT_EQ(Shown(), (std::vector<bool>{false, false, false, false}));
  SafeAreaManager::RemoveOnUseBorderChanged(listener);
  // Switched once more after the listener has left: the recorded list must still hold just the
  // first two changes.
  manager->SetUseBorders(true);
  EXPECT_EQ(heard, (std::vector<bool>{true, false}));
}

TEST_F(SafeAreaTest, AnElementLookingForTheManagerStartsIt) {
  // Adopted, but not every manager started yet: the lookup starts this one.
  Utility::Coroutine::SafeStartCoroutine(ScenePersistent::InitializeIE(), true);
  SafeAreaInterface& element = MakeElement(true);
  EXPECT_TRUE(manager->IsInitialized());
  // The screen has no cut-out here, so a fitted element spans 0 to 1. Anchors still at 0.3 and 0.6
  // would mean that the lookup had failed.
  EXPECT_EQ(AnchorsOf(element), (MinMax{{0, 0}, {1, 1}}));
}

TEST_F(SafeAreaTest, AnElementMadeBeforeThePersistentHostIsAdoptedLogsAndMovesNothing) {
  // Has to be opened before MakeElement, which calls StartUp and Init and so causes the message.
  TestSupport::LogCapture log;
  SafeAreaInterface& element = MakeElement(true);
  EXPECT_TRUE(log.Contains(
      "SafeAreaManager: Instance wasn't found, please make sure there is an instance in the scene from start.",
      TambleEngine::Debug::LogType::Error));
  EXPECT_EQ(AnchorsOf(element), (MinMax{{0.3f, 0.3f}, {0.6f, 0.6f}}));
}

TEST_F(SafeAreaTest, AnAdaptiveElementFollowsTheBorderSwitchAndAFixedOneStaysInTheSafeArea) {
  Adopt();
  CutOut();
  SafeAreaInterface& adaptive = MakeElement(true);
  SafeAreaInterface& fixed = MakeElement(false);
  const MinMax safe = manager->MinMaxView();
  // Made after the manager was ready: fitted at once.
  EXPECT_EQ(AnchorsOf(adaptive), safe);
  // SetUseBorders has not been called yet. An adaptive element therefore starts out fitted even
  // though the covers themselves start hidden.
  EXPECT_EQ(AnchorsOf(fixed), safe);
  manager->SetUseBorders(false);
  // With the borders off the adaptive element takes the whole parent, while the fixed one keeps
  // the safe area.
  EXPECT_EQ(AnchorsOf(adaptive), (MinMax{{0, 0}, {1, 1}}));
  EXPECT_EQ(AnchorsOf(fixed), safe);
  manager->SetUseBorders(true);
  EXPECT_EQ(AnchorsOf(adaptive), safe);

  // A destroyed element has left the switch: nothing refers to it any more.
  Platform::Engine::World::DestroyImmediate(&adaptive.GetSceneObject());
  manager->SetUseBorders(false);
  EXPECT_EQ(AnchorsOf(fixed), safe);
}

TEST_F(SafeAreaTest, AnElementWithoutItsRectangleLogsAndMovesNothing) {
  Adopt();
  auto& rect = Platform::UI::RectTransform::CreateObject("Unassigned");
  // myRectTransform is deliberately left unassigned, although the object itself does have a
  // rectangle.
  auto& element = rect.GetSceneObject().AddComponent<SafeAreaInterface>();
  TestSupport::LogCapture log;
  element.StartUp();
  element.Init();
  EXPECT_TRUE(log.Contains("TambleEngine.GraphicalInterface.SafeAreaInterface: Missing recttransform.",
                           TambleEngine::Debug::LogType::Error));
  manager->SetUseBorders(true);
  // The switch above would move a fitted element. These are the centre anchors the new rectangle
  // had from the start, so it was left alone.
  EXPECT_EQ(rect.AnchorMin(), (Platform::UI::Vector2{0.5f, 0.5f}));
}

// The same drawn headless, compared with the reference frames under
// tests/shell/reference.
class SafeAreaRenderTest : public SafeAreaTest {
protected:
  // The context is 320 by 180 because the safe areas in the test below are given in pixels of that
  // size. Adopt comes before BuildPage so that the manager can be found when the page's element
  // starts; otherwise the element would log an error and stay where it is.
  void SetUp() override {
    UITest::RenderContext(320, 180);
    SafeAreaTest::SetUp();
    Adopt();
    BuildPage();
  }

  // A paper page whose card keeps inside the safe area while the borders
  // are on, and fills the screen while they are off.
  void BuildPage() {
    UI::Canvas& canvas = UI::Controls::CreateCanvas("Page");
    UI::RectTransform::Of(UI::Controls::CreatePanel(canvas.GetSceneObject(), "Background").GetSceneObject()).Stretch();
    auto& fitted = UI::RectTransform::CreateObject("SafeContent", &canvas.GetSceneObject());
    fitted.Stretch();
    UI::Image& card =
        UI::Controls::CreateImage(fitted.GetSceneObject(), "Card", UI::BuiltinSprites::White(), UI::Palette::Accent);
    // The 24 unit margins are relative to SafeContent, so the card moves and shrinks along with
    // it.
    UI::RectTransform::Of(card.GetSceneObject()).Stretch({24, 24}, {24, 24});
    // adaptiveSafeArea keeps its default here. The last reference frame, where the card fills the
    // screen, depends on that default being the adaptive behaviour.
    auto& element = fitted.GetSceneObject().AddComponent<SafeAreaInterface>();
    element.myRectTransform = Platform::Engine::Handle<UI::RectTransform>(&fitted);
    element.StartUp();
    element.Init();
  }

  // Draws the user interface as it stands at the moment of the call, so the safe area and the
  // switch must be set beforehand.
  static void ExpectMatches(const std::string& name) {
    RenderTest::ExpectMatchesReference(UITest::RenderUI(), name, RenderTest::SourceDir() / "tests/shell/reference");
  }
};

TEST_F(SafeAreaRenderTest, EachBorderCoversItsCutOutAndThePageKeepsInside) {
  // One side is cut per case. A left cut-out of 40 pixels moves x to 40 and leaves 320 - 40 = 280
  // of width; a right one keeps x at 0 with the same width. Likewise 30 pixels at the bottom move
  // y to 30, and at the top they just reduce the height to 150.
  const struct {
    const char* name;
    Platform::Render::Rect safeArea;
  } cases[] = {
      {"safe_area_left_border", {40, 0, 280, 180}},
      {"safe_area_right_border", {0, 0, 280, 180}},
      {"safe_area_bottom_border", {0, 30, 320, 150}},
      {"safe_area_top_border", {0, 0, 320, 150}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    manager->SetSafeArea(c.safeArea);
    manager->SetUseBorders(true);
    ExpectMatches(c.name);
    // Switched off at the end of each pass, so the next case starts from the same state and the
    // frame after the loop is drawn without borders.
    manager->SetUseBorders(false);
  }
  // Off: no cover, and the card fills the screen again.
  ExpectMatches("safe_area_borders_off");
}

// The overlays' stacking is a contract between screens built apart: pinned
// to the numbers themselves, not to the constants the code reads.
TEST(SortingOrderUIManagerTest, TheFixedCanvasSortOrders) {
  using S = SortingOrderUIManager;
  const std::vector<std::pair<int, int>> cases = {{S::editorTestsSortOrder, 32767},
                                                  {S::errorScreenSortOrder, 32760},
                                                  {S::currencyManagerSortOrder, 15010},
                                                  {S::notificationManagerSortOrder, 15005},
                                                  {S::uiVisualEffectOnTopSortOrder, 15000},
                                                  {S::screenPokeManagerSortOrder, 14000},
                                                  {S::loadingScreenSortOrder, 10100},
                                                  {S::achievementSortOrder, 10000},
                                                  {S::popUpScreenSortOrder, 9500},
                                                  {S::settingsTabSortOrder, 9499},
                                                  {S::editorManagerAnimationSortOrder, 9250},
                                                  {S::uiHelperSortOrder, 9000},
                                                  {S::safeAreaSortOrder, 1400},
                                                  {S::maskSortOrder, 995},
                                                  {S::dailyLevelSortOrder, 990},
                                                  {S::highscoreSortOrder, 980}};
  // Uses EXPECT, so one run reports all the wrong rows. The index identifies the row: row 12 is
  // the safe area's 1400, the value the first test reads from the manager's canvas.
  for (std::size_t i = 0; i < cases.size(); ++i) EXPECT_EQ(cases[i].first, cases[i].second) << "row " << i;
}

}  // namespace
