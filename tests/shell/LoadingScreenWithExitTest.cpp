// The loading screen with enter and exit animations: began callbacks wait
// for the enter animation, the hiding for the exit one, joining requests
// run at once once an animation has ended, and a silent animation times out.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Clock.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Templates.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Controls.h"
#include "shell/loading/LoadingScreenManager.h"
#include "shell/loading/LoadingScreenManagerBehaviour.h"
#include "shell/loading/LoadingScreenWithExit.h"
#include "shell/support/ShellFixture.h"

namespace {

using namespace TambleEngine::GraphicalInterface;
using Type = LoadingScreenManager::LoadingType;
using End = LoadingScreenManager::EndLoadingType;

constexpr const char* kTemplate = "Tests/ExitScreens";

// The screens take their callbacks through the static loading manager, and each test plays the
// animation's part by calling the Finish methods itself. Two screens are registered:
// ILLUSTRATEDRAWING1 has an animator, FULLSCREEN has none.
class LoadingScreenWithExitTest : public ShellTest::ShellFixture {
protected:
  void SetUp() override {
    ShellFixture::SetUp();
    // Time advances by the step passed to Frames, so the timeouts of several seconds pass without
    // real waiting.
    Platform::Engine::Clock::UseManualClock(true);
    LoadingScreenManagerBehaviour::ResetForTests();
    animator = std::make_unique<Platform::UI::Animator>(std::make_shared<Platform::UI::AnimatorController>());
    // The builder captures this fixture and fills in screen, so it must be unregistered in
    // TearDown before the fixture is gone.
    Platform::Engine::Templates::Register(kTemplate, [this](Platform::Engine::SceneObject& root) {
      auto* screens = Platform::Engine::SceneObject::Create("Screens", &root);
      auto& manager = root.AddComponent<LoadingScreenManagerBehaviour>();
      manager.loadingScreenRoot = screens;
      auto* object = Platform::Engine::SceneObject::Create("Drawing", screens);
      Platform::UI::Controls::AddCanvas(*object);
      auto& animated = object->AddComponent<LoadingScreenWithExit>();
      // The screen gets a raw pointer while the fixture keeps ownership, so the animator has to
      // outlive the screen.
      animated.animHandler = animator.get();
      manager.loadingScreenDict[Type::ILLUSTRATEDRAWING1] = &animated;
      screen = &animated;
      auto* plainObject = Platform::Engine::SceneObject::Create("Plain", screens);
      // No animHandler is set here, which is the case the last test covers.
      manager.loadingScreenDict[Type::FULLSCREEN] = &plainObject->AddComponent<LoadingScreenWithExit>();
    });
    ASSERT_NE(Platform::Engine::Templates::Instantiate(kTemplate), nullptr);
    ASSERT_NE(LoadingScreenManagerBehaviour::Instance(), nullptr);
  }
  void TearDown() override {
    Platform::Engine::Templates::Unregister(kTemplate);
    ShellFixture::TearDown();
    LoadingScreenManagerBehaviour::ResetForTests();
  }
  // The text is captured by value because the delegate runs long after the caller's string is
  // gone.
  Utility::ActionDelegate Note(std::string what) {
    return [this, what] { notes.push_back(what); };
  }
  void Begin(const std::string& tag, Type type = Type::ILLUSTRATEDRAWING1) {
    LoadingScreenManager::BeginLoading("x", type, true, 0.0f, false, Note(tag + " began"), Note(tag + " finished"));
  }

  std::unique_ptr<Platform::UI::Animator> animator;
  LoadingScreenWithExit* screen = nullptr;
  std::vector<std::string> notes;
};

TEST_F(LoadingScreenWithExitTest, CallbacksWaitForTheAnimationEvents) {
  Begin("a");
  // Three frames make 0.06 s, far below the 5 s timeout, so only the missing animation event holds
  // the callback back.
  Frames(3, 0.02);
  EXPECT_TRUE(notes.empty());
  screen->FinishLoadAnimation();
  EXPECT_EQ(notes, (std::vector<std::string>{"a began"}));
  // Joining after the enter animation ended runs the new began callback at once.
  Begin("b");
  EXPECT_EQ(notes.back(), "b began");
  LoadingScreenManager::EndLoading(End::DOFINISH);
  Frames(3, 0.02);
  EXPECT_TRUE(LoadingScreenManager::IsShowingLoadingScreen());  // the exit animation plays
  // The exit event runs the finished callbacks of both requests in the order they joined. The
  // screen itself goes away in the frames after that.
  screen->FinishStopAnimation();
  EXPECT_EQ(notes, (std::vector<std::string>{"a began", "b began", "a finished", "b finished"}));
  Frames(2, 0.02);
  EXPECT_FALSE(LoadingScreenManager::IsShowingLoadingScreen());
}

TEST_F(LoadingScreenWithExitTest, ASilentAnimationTimesOutWithoutItsCallbacks) {
  Begin("a");
  // The end is requested while the enter animation is still pending, so the hiding has to wait for
  // two timeouts in a row.
  LoadingScreenManager::EndLoading(End::INSTANT);
  // 5 s for the enter animation, then 5 s for the exit one.
  for (int i = 0; i < 600 && LoadingScreenManager::IsShowingLoadingScreen(); ++i) Frames(1, 0.02);
  EXPECT_FALSE(LoadingScreenManager::IsShowingLoadingScreen());
  // A timeout drops both the began and the finished callback. It only hides the screen and logs.
  EXPECT_TRUE(notes.empty());
  EXPECT_NE(LogText().find("TambleEngine.GraphicalInterface.LoadingScreenWithExit: Waited for animation for too long"),
            std::string::npos);
}

TEST_F(LoadingScreenWithExitTest, WithoutAnAnimatorItRunsItsCallbacksAndHidesAtOnce) {
  // The message is already there before any loading begins, since setting up the plain screen logs
  // it.
  EXPECT_NE(LogText().find("TambleEngine.GraphicalInterface.LoadingScreenWithExit: Was missing animator."),
            std::string::npos);
  Begin("p", Type::FULLSCREEN);
  EXPECT_EQ(notes, (std::vector<std::string>{"p began"}));
  LoadingScreenManager::EndLoading(End::DOFINISH);
  Frames(1, 0.02);
  EXPECT_FALSE(LoadingScreenManager::IsShowingLoadingScreen());
  EXPECT_EQ(notes, (std::vector<std::string>{"p began", "p finished"}));
}

}  // namespace
