// The UI handler's queue of page moves, the UI lock, the order of the frame
// work, and the start-up and initialisation of a scene's UI.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "foundation/ErrorExceptionInterface.h"
#include "foundation/support/LogCapture.h"
#include "platform/engine/World.h"
#include "shell/support/UIFixture.h"

namespace {

using namespace TambleEngine::GraphicalInterface;
using TambleEngine::Debug;

std::ptrdiff_t IndexOf(const std::vector<std::string>& log, const std::string& entry) {
  return std::find(log.begin(), log.end(), entry) - log.begin();
}

class UIHandlerQueueTest : public ShopFixture {};

TEST_F(UIHandlerQueueTest, MovesRequestedWhileLockedRunInTheFirstUpdateAfterUnlockingBeforeInput) {
  menu->GoTo();
  UIHandler::Pause();
  UIHandler::Pause();
  shop->GoTo();
  EXPECT_EQ(UIHandler::NrQueuedMoveTo(), 1);
  log->clear();
  UIHandler::UpdateUI();
  // Input and dispatch run whatever the lock; the move and the frame hook do not.
  EXPECT_EQ(*log, (std::vector<std::string>{"input", "dispatch"}));
  EXPECT_EQ(Current(), "Home");
  EXPECT_EQ(home->updateCalls, 0);

  UIHandler::UnPause();  // one UnPause ends both Pause calls
  EXPECT_FALSE(UIHandler::IsUILocked());
  log->clear();
  UIHandler::UpdateUI();
  EXPECT_EQ(Current(), "Shop");
  EXPECT_LT(IndexOf(*log, "Shop.OnEnter"), IndexOf(*log, "input"));
  EXPECT_LT(IndexOf(*log, "input"), IndexOf(*log, "dispatch"));
  EXPECT_EQ(shop->updateCalls, 1);
  EXPECT_EQ(UIHandler::NrQueuedMoveTo(), 0);
}

TEST_F(UIHandlerQueueTest, TwoMovesQueuedWhileLockedBothEnterTheSecondPage) {
  menu->GoTo();
  std::vector<std::vector<std::string>> shownAtSettingsEntry;
  settings->onEnter = [&] { shownAtSettingsEntry.push_back(Visible()); };
  UIHandler::Pause();
  shop->GoTo();
  settings->GoTo();
  UIHandler::UnPause();
  TakeHooks();
  UIHandler::UpdateUI();
  // Kept as it has always behaved: the actions of a move read the entering
  // and leaving pages when they run, so both moves enter Settings and Shop
  // leaves twice, while the first move still shows Shop's canvas.
  EXPECT_EQ(TakeHooks(), (std::vector<std::string>{"Shop.OnLeave(Shop)", "Settings.OnGoTo", "Settings.OnEnter",
                                                    "Shop.OnLeave(Settings)", "Settings.OnGoTo", "Settings.OnEnter"}));
  EXPECT_EQ(shownAtSettingsEntry, (std::vector<std::vector<std::string>>{{"Currency", "Menu", "Shop"},
                                                                         {"Currency", "Settings"}}));
  EXPECT_EQ(Current(), "Settings");
}

TEST_F(UIHandlerQueueTest, AStartedMoveWaitsForTheLockAndShowsItsPageAtTheEndOfTheFirstUnlockedFrame) {
  menu->GoTo();
  int settingsCallback = 0;
  shop->onEnter = [&] {
    UIHandler::Pause();  // as a dialog opened on entry does
    settings->GoTo();
  };
  shop->GoTo();
  // The move to Settings started right after Shop's and waits before showing it.
  EXPECT_EQ(Current(), "Settings");
  EXPECT_EQ(UIHandler::NrQueuedMoveTo(), 1);
  EXPECT_TRUE(UIHandler::IsProcessingElement());
  EXPECT_EQ(Visible(), (std::vector<std::string>{"Currency", "Menu", "Shop"}));

  // A request for the page being waited for runs only its on-enter callback, at once.
  settings->GoTo([&] { ++settingsCallback; });
  EXPECT_EQ(settingsCallback, 1);
  EXPECT_EQ(UIHandler::NrQueuedMoveTo(), 1);

  Frames(2);
  EXPECT_EQ(Visible(), (std::vector<std::string>{"Currency", "Menu", "Shop"}));
  UIHandler::UnPause();
  EXPECT_EQ(Visible(), (std::vector<std::string>{"Currency", "Menu", "Shop"}));
  Frames(1);
  EXPECT_EQ(Visible(), (std::vector<std::string>{"Currency", "Settings"}));
  EXPECT_EQ(UIHandler::NrQueuedMoveTo(), 0);
  EXPECT_FALSE(UIHandler::IsProcessingElement());
  EXPECT_EQ(settingsCallback, 2);  // and again when Settings is entered
}

TEST_F(UIHandlerQueueTest, RequestsForTheCurrentOrTheOneQueuedPageRunOnlyTheirOnEnterCallback) {
  menu->GoTo();
  log->clear();
  int calls = 0;
  home->GoTo([&] { ++calls; });
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(*log, std::vector<std::string>{});  // no hooks, no masks, no overlays removed

  UIHandler::Pause();
  shop->GoTo();
  settings->GoTo();
  shop->GoTo();  // the first of two queued moves: queued again
  EXPECT_EQ(UIHandler::NrQueuedMoveTo(), 3);
}

TEST_F(UIHandlerQueueTest, EveryMoveClearsMasksAndOverlaysAndLocksTheDispatchForTwoFrames) {
  UIServices& services = UIServices::Current();
  services.SetLockedFrames(1);
  menu->GoTo();
  EXPECT_EQ(services.LockedFrames(), 2);
  EXPECT_EQ(std::count(log->begin(), log->end(), "masks"), 2);  // Menu, then Home
  EXPECT_EQ(std::count(log->begin(), log->end(), "helpers"), 2);
  services.SetLockedFrames(5);
  shop->GoTo();
  EXPECT_EQ(services.LockedFrames(), 5);
}

TEST_F(UIHandlerQueueTest, TheFinishedMovingActionRunsOnceWhenNothingIsPending) {
  int finished = 0;
  UIHandler::AddOnFinishedMovingToNext([&] { ++finished; });
  UIHandler::UpdateUI();
  EXPECT_EQ(finished, 0);  // no current page yet
  menu->GoTo();
  UIHandler::Pause();
  UIHandler::UpdateUI();
  EXPECT_EQ(finished, 0);
  UIHandler::UnPause();
  UIHandler::UpdateUI();
  UIHandler::UpdateUI();
  EXPECT_EQ(finished, 1);
  EXPECT_FALSE(UIHandler::OnFinishedMovingToNext());
}

TEST_F(UIHandlerQueueTest, UnloadingTheSceneEmptiesTheQueue) {
  menu->GoTo();
  UIHandler::Pause();
  shop->GoTo();
  settings->GoTo();
  ASSERT_EQ(UIHandler::NrQueuedMoveTo(), 2);
  UIHandler::UnInitialize();
  EXPECT_EQ(UIHandler::NrQueuedMoveTo(), 0);
  EXPECT_EQ(Current(), "none");
}

TEST_F(UIHandlerQueueTest, UnloadingTheSceneDropsAMoveWaitingForTheLock) {
  menu->GoTo();
  shop->onEnter = [&] {
    UIHandler::Pause();
    settings->GoTo();
  };
  shop->GoTo();
  ASSERT_TRUE(UIHandler::IsProcessingElement());
  UIHandler::UnInitialize();
  EXPECT_EQ(UIHandler::NrQueuedMoveTo(), 0);
  EXPECT_FALSE(UIHandler::IsProcessingElement());
  TakeHooks();
  UIHandler::UnPause();
  Frames(3);
  EXPECT_EQ(TakeHooks(), std::vector<std::string>{});
}

TEST_F(UIHandlerQueueTest, InitialisingTheNextSceneForgetsMovesLeftFromTheLastOne) {
  UIHandler::Pause();
  UIHandler::UnInitialize();
  shop->GoTo();  // a late request from a page of the scene being left
  ASSERT_EQ(UIHandler::NrQueuedMoveTo(), 1);
  for (SceneObject* root : {rootUIObjects, rootUIPages}) {
    while (root->ChildCount() > 0) Platform::Engine::World::DestroyImmediate(root->Child(0));
  }
  auto& next = AddPage<TestSupport::HomePage>("NextHome");

  UIHandler::Initialize();
  EXPECT_EQ(UIHandler::NrQueuedMoveTo(), 0);
  EXPECT_FALSE(UIHandler::IsUILocked());
  Frames(1);
  ASSERT_TRUE(UIHandler::IsInit());
  UIHandler::UpdateUI();
  EXPECT_EQ(Current(), "none");
  next.GoTo();
  EXPECT_EQ(Current(), "NextHome");
}

class UIHandlerInitializationTest : public UIFixture {};

TEST_F(UIHandlerInitializationTest, FewerThanThreeElementsInitialiseAfterTheOneWaitBetweenThePasses) {
  AddPage<TestSupport::HomePage>("Only");
  int finished = 0;
  UIHandler::Initialize([&] { ++finished; });
  EXPECT_FALSE(UIHandler::IsInit());
  Frames(1);
  EXPECT_TRUE(UIHandler::IsInit());
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(std::count_if(journal.begin(), journal.end(),
                          [](const std::string& entry) { return entry.rfind("m1 OnUILoaded", 0) == 0; }),
            1);
  using Progress = TestSupport::RecordingLoadingScreens::Progress;
  EXPECT_EQ(loading->progress, (std::vector<Progress>{{0.0f, "Starting up pages: "},
                                                      {0.25f, "Starting up pages: "},
                                                      {0.5f, "Initializing pages: "},
                                                      {0.75f, "Initializing pages: "},
                                                      {1.0f, ""}}));
  EXPECT_EQ(log->front(), "loading:Fixing some tambles...");
}

TEST_F(UIHandlerInitializationTest, AnEmptySceneInitialises) {
  UIHandler::Initialize();
  Frames(1);
  EXPECT_TRUE(UIHandler::IsInit());
  EXPECT_EQ(loading->progress.size(), 1u);  // only the final report
}

TEST_F(UIHandlerInitializationTest, ElementsStartUpAndInitialiseInBatchesOfAThirdPerFrame) {
  auto& first = AddPage<TestSupport::MenuPage>("First");
  AddPage<TestSupport::HomePage>("Second");
  AddPage<TestSupport::ShopPage>("Third");  // six elements: a batch of two per frame
  UIHandler::Initialize();
  const std::vector<UIElement*> elements = Platform::Engine::World::FindComponents<UIElement>(true);
  ASSERT_EQ(elements.size(), 6u);
  EXPECT_TRUE(elements[0]->IsStartUp());
  EXPECT_FALSE(elements[1]->IsStartUp());
  Frames(1);
  EXPECT_TRUE(elements[2]->IsStartUp());
  EXPECT_FALSE(elements[3]->IsStartUp());
  int frames = 1;
  while (!UIHandler::IsInit() && frames < 100) {
    Frames(1);
    ++frames;
  }
  // Start-up waits after elements 0, 2 and 4, once between the passes, and
  // initialisation again after 0, 2 and 4.
  EXPECT_EQ(frames, 7);
  // Canvas pages are off, though they keep the isActive they read while on.
  UIPage* canvas = first.MyUIPage();
  ASSERT_NE(canvas, nullptr);
  EXPECT_FALSE(canvas->GetSceneObject().ActiveSelf());
  EXPECT_TRUE(canvas->GetActiveState());
  EXPECT_TRUE(canvas->IsInitPage());
}

TEST_F(UIHandlerInitializationTest, InitialisingAgainWhileInitialisingIsFatal) {
  AddPage<TestSupport::HomePage>("Only");
  UIHandler::Initialize();
  UIHandler::Initialize();
  EXPECT_TRUE(TambleEngine::ErrorHandler::ErrorExceptionInterface::FatalExceptionOccurred());
  Frames(2);
  EXPECT_FALSE(UIHandler::IsInit());  // no more work after a fatal error
}

TEST_F(UIHandlerInitializationTest, MisusedLifecycleCallsAreLogged) {
  TestSupport::LogCapture captured;
  EXPECT_EQ(UIHandler::Instance(), nullptr);
  UIHandler::UnInitialize();
  UIHandler::Initialize();
  Frames(1);
  UIHandler::Initialize();
  Frames(1);
  const std::string name = "TambleEngine.GraphicalInterface.UIHandler";
  EXPECT_TRUE(captured.Contains(
      name + ": You forgot to initialize before trying to get the instance. Make sure it has been initialized.",
      Debug::LogType::Error));
  EXPECT_TRUE(captured.Contains(
      name + ": Instance wasn't initialized, can't call uninitialize before it has been initialized.",
      Debug::LogType::Error));
  EXPECT_TRUE(captured.Contains(name + ": Instance was already initialized, shouldn't be called twice.",
                                Debug::LogType::Error));
  EXPECT_TRUE(UIHandler::IsInit());
}

TEST_F(UIHandlerInitializationTest, UnInitializeUnloadsEveryElementAndForgetsTheCurrentPage) {
  auto& page = AddPage<TestSupport::HomePage>("Only");
  InitializeUI();
  page.GoTo();
  ASSERT_EQ(Current(), "Only");
  log->clear();
  UIHandler::UnInitialize();
  EXPECT_FALSE(page.IsInit());
  EXPECT_FALSE(page.MyUIPage()->IsInit());
  EXPECT_TRUE(page.IsStartUp());
  EXPECT_EQ(Current(), "none");
  EXPECT_EQ(*log, (std::vector<std::string>{"input.uninit", "dispatch.uninit"}));
  EXPECT_FALSE(UIHandler::IsInit());
}

TEST_F(UIHandlerInitializationTest, StartUpMovesPagesAndCanvasPagesUnderTheirRoots) {
  SceneObject* authored = SceneObject::Create("Authored");
  SceneObject* pageObject = SceneObject::Create("Loose", authored);
  pageObject->AddComponent<TestSupport::HomePage>();
  SceneObject* canvasObject = &AddCanvasPage("Loose", authored).GetSceneObject();
  // A pop-up with its own canvas goes to the canvases and gets the unit scale.
  auto& popUp = Platform::UI::RectTransform::CreateObject("PopUp", authored);
  popUp.SetLocalScale({0.5f, 0.5f, 1.0f});
  popUp.GetSceneObject().AddComponent<Platform::UI::Canvas>();
  popUp.GetSceneObject().AddComponent<TestSupport::CountingElement>();
  // A widget without a canvas of its own stays where it is.
  SceneObject* widget = SceneObject::Create("Widget", canvasObject);
  widget->AddComponent<TestSupport::CountingElement>();
  InitializeUI();
  EXPECT_EQ(pageObject->Parent(), rootUIObjects);
  EXPECT_EQ(canvasObject->Parent(), rootUIPages);
  EXPECT_EQ(popUp.GetSceneObject().Parent(), rootUIPages);
  EXPECT_EQ(popUp.LocalScale(), (Platform::UI::Vector3{1.0f, 1.0f, 1.0f}));
  EXPECT_EQ(widget->Parent(), canvasObject);
  EXPECT_EQ(pageObject->GetComponent<TestSupport::HomePage>()->MyUIPage(), canvasObject->GetComponent<UIPage>());
}

TEST_F(UIHandlerInitializationTest, APageWithoutACanvasPageIsLogged) {
  SceneObject::Create("Lonely", rootUIObjects)->AddComponent<TestSupport::HomePage>();
  TestSupport::LogCapture captured;
  InitializeUI();
  EXPECT_TRUE(captured.Contains("Couldn't find corresponding UIPage for this UIObject: Lonely%%", Debug::LogType::Error));
}

}  // namespace
