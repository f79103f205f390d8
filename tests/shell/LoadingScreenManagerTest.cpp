// The loading-screen manager with the screens of its template: the override
// rules, the four ways of ending, the minimum showing time, progress text,
// keys, and the one-shot action after loading.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Clock.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Templates.h"
#include "platform/ui/Label.h"
#include "shell/loading/LoadingScreenBase.h"
#include "shell/loading/LoadingScreenManager.h"
#include "shell/loading/LoadingScreenManagerBehaviour.h"
#include "shell/loading/LoadingScreenTemplates.h"
#include "shell/support/LoadingScreenFixture.h"

namespace {

using namespace TambleEngine::GraphicalInterface;

class LoadingScreenManagerTest : public ShellTest::LoadingScreenFixture {
protected:
  // Reads through the current screen without a check, so call it only while a screen is showing.
  Type CurrentType() const { return manager->CurrentLoadingScreen()->loadingType; }
};

TEST_F(LoadingScreenManagerTest, ANonOverridableScreenJoinsItsOwnTypeAndDropsOthers) {
  Begin(Type::CAMPLOADINGSCREEN, false, "camp");
  ASSERT_TRUE(LoadingScreenManager::IsShowingLoadingScreen());
  EXPECT_TRUE(manager->CurrentLoadingScreen()->GetSceneObject().ActiveInHierarchy());
  // Another type is dropped entirely while a screen that cannot be overridden is up: neither of
  // its callbacks appears in the notes.
  Begin(Type::ILLUSTRATEDRAWING1, false, "scene");
  EXPECT_EQ(CurrentType(), Type::CAMPLOADINGSCREEN);
  // The same type joins the screen already showing. The label keeps the first request's text, the
  // joined began callback does not run, and its finished callback runs after that of the first.
  Begin(Type::CAMPLOADINGSCREEN, true, "joined");
  EXPECT_EQ(manager->CurrentLoadingScreen()->loadingScreenCustomText->Text(), "Loading camp");
  LoadingScreenManager::EndLoading(End::DOFINISH);
  Frames(2, 0.02);
  EXPECT_FALSE(LoadingScreenManager::IsShowingLoadingScreen());
  EXPECT_EQ(notes, (std::vector<std::string>{"camp began", "camp finished", "joined finished"}));
}

TEST_F(LoadingScreenManagerTest, AnOverridableScreenIsReplacedWithoutItsFinishedCallbacks) {
  Begin(Type::FULLSCREEN, true, "fixing");
  Begin(Type::ILLUSTRATEDRAWING1, false, "scene");
  EXPECT_EQ(CurrentType(), Type::ILLUSTRATEDRAWING1);
  // The replaced screen is switched off at once, and the notes below hold no "fixing finished", so
  // work waiting on that callback is not told of the replacement.
  EXPECT_FALSE(manager->loadingScreenDict[Type::FULLSCREEN]->GetSceneObject().ActiveSelf());
  EXPECT_EQ(notes, (std::vector<std::string>{"fixing began", "scene began"}));
}

TEST_F(LoadingScreenManagerTest, EndingTypes) {
  // One way of ending, whether the screen may be overridden, and what is expected one frame later:
  // still up or not, finished callback run or not.
  struct Case {
    End end;
    bool overridable;
    bool stillShowing;
    bool finishedRan;
  };
  // ONLYOVERRIDEABLE leaves a screen alone that may not be overridden. INSTANT is the one that
  // hides the screen without running the finished callback.
  const std::vector<Case> cases = {
      {End::ONLYOVERRIDEABLE, false, true, false}, {End::ONLYOVERRIDEABLE, true, false, true},
      {End::ALLOWOVERRIDE, false, false, true},    {End::DOFINISH, false, false, true},
      {End::INSTANT, false, false, false},
  };
  for (const Case& c : cases) {
    // Packs both inputs into one number for the failure message: the last digit is 1 for an
    // overridable screen, the digits before it are the ending type.
    SCOPED_TRACE(static_cast<int>(c.end) * 10 + c.overridable);
    notes.clear();
    Begin(Type::POPUPSCREEN, c.overridable, "p");
    LoadingScreenManager::EndLoading(c.end);
    Frames(1, 0.02);
    EXPECT_EQ(LoadingScreenManager::IsShowingLoadingScreen(), c.stillShowing);
    EXPECT_EQ(std::count(notes.begin(), notes.end(), "p finished"), c.finishedRan ? 1 : 0);
    // The first case leaves its screen up. Without this the next Begin, being of the same type,
    // would join that screen instead of starting a new one.
    LoadingScreenManager::EndLoading(End::INSTANT);
  }
}

TEST_F(LoadingScreenManagerTest, AllowOverrideMakesTheScreenOverridable) {
  // The minimum of 1 s keeps the screen up after EndLoading, which leaves time to see that it has
  // become overridable and to replace it.
  Begin(Type::CAMPLOADINGSCREEN, false, "camp", 1.0f);
  LoadingScreenManager::EndLoading(End::ALLOWOVERRIDE);
  EXPECT_TRUE(manager->CurrentLoadingScreen()->canBeOverriden);
  Begin(Type::ILLUSTRATEDRAWING1, false, "scene");
  EXPECT_EQ(CurrentType(), Type::ILLUSTRATEDRAWING1);
}

TEST_F(LoadingScreenManagerTest, TheMinimumShowingTimeHoldsTheScreenButNotItsCallbacks) {
  Begin(Type::FULLSCREEN, false, "f", 1.0f);
  Frames(10, 0.02);  // 0.2 s
  LoadingScreenManager::EndLoading(End::DOFINISH);
  // No frame has run since EndLoading, so the callback came at once although the screen has 0.8 s
  // left to show.
  EXPECT_EQ(notes.back(), "f finished");
  double hiddenAt = -1;
  // Ten frames of 0.02 s have passed since Begin, so the start lies 0.2 s before the present time.
  const double begun = Platform::Engine::Clock::Time() - 0.2;
  // Stops after 100 frames, or 2 s. If the screen never hides, hiddenAt stays at -1 and the check
  // below fails instead of the loop running on.
  for (int i = 0; i < 100 && hiddenAt < 0; ++i) {
    Frames(1, 0.02);
    if (!LoadingScreenManager::IsShowingLoadingScreen()) hiddenAt = Platform::Engine::Clock::Time() - begun;
  }
  // Hiding is noticed only at frame ends, so the time may be off by one frame of 0.02 s, plus a
  // little for rounding.
  EXPECT_NEAR(hiddenAt, 1.0, 0.021);
}

TEST_F(LoadingScreenManagerTest, ProgressTextAndBar) {
  LoadingScreenManager::HandleLoading(0.5f, "ignored");  // nothing current: warned
  EXPECT_NE(LogText().find("TambleEngine.GraphicalInterface.LoadingScreenManager: Tried handling loading when the "
                           "loading had not been started"),
            std::string::npos);
  Begin(Type::FULLSCREEN, true, "f");
  LoadingScreenBase* screen = manager->CurrentLoadingScreen();
  // The percentage is rounded to the nearest whole number, with halves going up: 0.999 gives 99.9
  // and shows 100, 0.125 gives 12.5 and shows 13.
  for (const auto& [progress, text] : std::vector<std::pair<float, std::string>>{
           {0.5f, "Loading 50%"}, {0.999f, "Loading 100%"}, {0.125f, "Loading 13%"}, {0.0f, "Loading 0%"}}) {
    LoadingScreenManager::HandleLoading(progress, "Loading");
    Frames(1, 0.02);
    EXPECT_EQ(screen->progressText->Text(), text);
  }
}

TEST_F(LoadingScreenManagerTest, KeysMustMatchToEnd) {
  LoadingScreenManager::BeginLoading("x", Type::FULLSCREEN, false, 0, true, {}, {}, std::string("upload"));
  // A screen begun with a key ignores even INSTANT when the key is absent or different; only the
  // matching key ends it.
  LoadingScreenManager::EndLoading(End::INSTANT);
  EXPECT_TRUE(LoadingScreenManager::IsShowingLoadingScreen());
  LoadingScreenManager::EndLoading(End::INSTANT, std::string("other"));
  EXPECT_TRUE(LoadingScreenManager::IsShowingLoadingScreen());
  LoadingScreenManager::EndLoading(End::INSTANT, std::string("upload"));
  EXPECT_FALSE(LoadingScreenManager::IsShowingLoadingScreen());
  // A keyed screen is not ended by a new request: it stays up beneath the
  // new one until that one ends, which hides every other screen.
  LoadingScreenManager::BeginLoading("x", Type::FULLSCREEN, false, 0, true, {}, {}, std::string("upload"));
  Begin(Type::POPUPSCREEN, true, "p");
  EXPECT_TRUE(manager->loadingScreenDict[Type::FULLSCREEN]->GetSceneObject().ActiveSelf());
  LoadingScreenManager::EndLoading(End::INSTANT);
  EXPECT_FALSE(manager->loadingScreenDict[Type::FULLSCREEN]->GetSceneObject().ActiveSelf());
}

TEST_F(LoadingScreenManagerTest, OnFinishedLoadingRunsOnceInTheFirstFrameWithoutAScreen) {
  int ran = 0;
  Begin(Type::FULLSCREEN, true, "f");
  LoadingScreenManagerBehaviour::OnFinishedLoading().Add([&] { ++ran; });
  Frames(2, 0.02);
  EXPECT_EQ(ran, 0);
  LoadingScreenManager::EndLoading(End::DOFINISH);
  // More frames than needed, so an action that ran again in each frame without a screen would be
  // counted more than once.
  Frames(3, 0.02);
  EXPECT_EQ(ran, 1);
  EXPECT_TRUE(LoadingScreenManagerBehaviour::OnFinishedLoading().Empty());
}

TEST_F(LoadingScreenManagerTest, AMissingScreenIsLoggedAndItsCallbacksNeverRun) {
  // Takes the screen out of the manager's table, so the request finds nothing to show. It is
  // logged and dropped without running a callback.
  manager->loadingScreenDict.erase(Type::LOGO);
  Begin(Type::LOGO, true, "logo");
  EXPECT_FALSE(LoadingScreenManager::IsShowingLoadingScreen());
  EXPECT_TRUE(notes.empty());
  EXPECT_NE(LogText().find("TambleEngine.GraphicalInterface.LoadingScreenManager: Null key. LOGO"), std::string::npos);
}

TEST_F(LoadingScreenManagerTest, ASecondManagerDestroysItself) {
  auto* second = Platform::Engine::Templates::Instantiate(LoadingScreenManagerBehaviour::templatePath);
  ASSERT_NE(second, nullptr);
  // The handle can still be asked after the object is gone, whereas the plain pointer must not be
  // used once the frame has run.
  const auto handle = second->GetHandle();
  Frames(1, 0.02);
  EXPECT_TRUE(handle.IsDestroyed());
  EXPECT_EQ(LoadingScreenManagerBehaviour::Instance(), manager);
}

}  // namespace
