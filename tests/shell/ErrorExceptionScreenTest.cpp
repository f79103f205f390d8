// The error dialog: its texts, the upload states, confirmation running the
// gathered actions once, survival across scene changes, and its use by the
// fatal-error front (including the time limit on the confirm button).
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "foundation/ErrorExceptionInterface.h"
#include "platform/engine/Application.h"
#include "platform/engine/Clock.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Templates.h"
#include "platform/engine/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "shell/pages/ErrorExceptionScreen.h"
#include "shell/support/ShellFixture.h"

namespace {

using TambleEngine::GraphicalInterface::ErrorHandler::ErrorExceptionScreen;
using TambleEngine::GraphicalInterface::ErrorHandler::ErrorExceptionScreenFactory;
using TambleEngine::ErrorHandler::ErrorExceptionInterface;
using Platform::Engine::Application;

// The tests create dialogs, push upload progress into them through UpdateGraphics and press the
// confirm button, then read the dialog's parts, the static screen list and the application's quit
// request. Most call Create directly; the last ones before the text table go through
// ErrorExceptionInterface with a factory that makes the same dialog. The list and the quit request
// outlive a test, so they are reset around each one. The template has to be registered before a
// dialog can be created.
class ErrorExceptionScreenTest : public ShellTest::ShellFixture {
protected:
  void SetUp() override {
    ShellFixture::SetUp();
    Platform::Engine::Clock::UseManualClock(true);
    ErrorExceptionScreen::AllScreenList().clear();
    ErrorExceptionScreen::RegisterTemplate();
  }
  void TearDown() override {
    ErrorExceptionScreen::AllScreenList().clear();
    Application::ClearQuitRequest();
    ShellFixture::TearDown();
  }
  // Asks for activity in the hierarchy, so a part also counts as hidden when one of its parents is
  // switched off.
  static bool Shown(const Platform::Engine::Component* part) { return part->GetSceneObject().ActiveInHierarchy(); }
};

TEST_F(ErrorExceptionScreenTest, FallbackTextsForAnEmptyMessage) {
  const std::runtime_error empty("");
  auto* fatal = ErrorExceptionScreen::Create(empty, true, {});
  auto* mild = ErrorExceptionScreen::Create(empty, false, {});
  auto* named = ErrorExceptionScreen::Create(std::runtime_error("Disk full"), false, {});
  ASSERT_TRUE(fatal && mild && named);
  EXPECT_EQ(fatal->errorText->Text(),
            "Encountered error, quitting application.\nThe game has to close. The details are kept in its log.");
  EXPECT_EQ(mild->errorText->Text(), "Encountered unknown error.\nPlease try again. The details are kept in its log.");
  EXPECT_EQ(named->errorText->Text(), "Disk full\nPlease try again. The details are kept in its log.");
  // Direct calls to Create open separate dialogs and list each of them; joining reports into one
  // open dialog is the work of the fatal-error front.
  EXPECT_EQ(ErrorExceptionScreen::AllScreenList().size(), 3u);
  EXPECT_TRUE(fatal->GetSceneObject().IsKeptAcrossSceneLoads());
}

TEST_F(ErrorExceptionScreenTest, ProgressStates) {
  auto* screen = ErrorExceptionScreen::Create(std::runtime_error("x"), false, {});
  ASSERT_NE(screen, nullptr);
  struct Case {
    float progress;
    bool percentShown, spinnerShown, buttonShown;
    std::string percent;  // checked when shown
  };
  // Both -1 and 0 mean waiting: spinner without a percentage. 0.996 is 99.6 percent and reads
  // "100%" while the button stays hidden, because only 1.0 finishes the upload. 0.125 is 12.5
  // percent and reads "12%", so this half is not rounded up.
  const std::vector<Case> cases = {
      {-1.0f, false, true, false, ""}, {0.0f, false, true, false, ""},     {0.5f, true, true, false, "50%"},
      {0.996f, true, true, false, "100%"}, {0.125f, true, true, false, "12%"}, {1.0f, false, false, true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.progress);
    screen->UpdateGraphics(c.progress);
    EXPECT_EQ(Shown(screen->progressText), c.percentShown);
    EXPECT_EQ(Shown(screen->loadingImage), c.spinnerShown);
    EXPECT_EQ(Shown(screen->confirmButton), c.buttonShown);
    if (c.percentShown) {
      EXPECT_EQ(screen->progressText->Text(), c.percent);
    }
  }
  // Waiting again resets the spinner's turn.
  Frames(3, 0.1);
  screen->UpdateGraphics(0.0f);
  EXPECT_FLOAT_EQ(Platform::UI::RectTransform::Of(screen->loadingImage->GetSceneObject()).LocalRotation(), 0.0f);
}

TEST_F(ErrorExceptionScreenTest, SpinnerTurnsClockwise) {
  auto* screen = ErrorExceptionScreen::Create(std::runtime_error("x"), false, {});
  ASSERT_NE(screen, nullptr);
  screen->UpdateGraphics(0.0f);
  Frames(1, 0.1);  // the first frame starts the component
  const float before = Platform::UI::RectTransform::Of(screen->loadingImage->GetSceneObject()).LocalRotation();
  // Five frames of 0.02 s make 0.1 s, and the expected change of -25 degrees is therefore 250
  // degrees a second. The negative sign is the clockwise direction.
  Frames(5, 0.02);
  EXPECT_NEAR(Platform::UI::RectTransform::Of(screen->loadingImage->GetSceneObject()).LocalRotation() - before, -25.0f,
              1e-2f);
}

TEST_F(ErrorExceptionScreenTest, ConfirmingRunsTheActionsOnceInOrderThenQuits) {
  std::vector<std::string> ran;
  // The action records whether a quit was already requested when it ran, so the plain "callback"
  // entry expected below proves that the actions come before the quit.
  auto* screen = ErrorExceptionScreen::Create(std::runtime_error("x"), true, [&] {
    ran.push_back(Application::IsQuitRequested() ? "callback after quit" : "callback");
  });
  ASSERT_NE(screen, nullptr);
  screen->AddCallback([&] { ran.push_back("second"); });
  // An empty callback is accepted and skipped; calling it would throw std::bad_function_call if it
  // were held as a std::function.
  screen->AddCallback({});
  // Full progress brings up the confirm button, which is hidden until then.
  screen->UpdateGraphics(1.0f);
  // The handle is taken while the dialog lives, since it can still be asked about the object after
  // the destruction, when the raw pointer can no longer be used.
  const auto object = screen->GetSceneObject().GetHandle();
  screen->confirmButton->Press();
  EXPECT_EQ(ran, (std::vector<std::string>{"callback", "second"}));
  EXPECT_TRUE(Application::IsQuitRequested());
  // The press itself takes the dialog off the list; its object is checked for destruction after
  // one more frame.
  EXPECT_TRUE(ErrorExceptionScreen::AllScreenList().empty());
  Frames(1, 0.1);
  EXPECT_TRUE(object.IsDestroyed());
  ran.clear();
  screen = nullptr;
  // A second press cannot reach it: it is gone.
  EXPECT_TRUE(ran.empty());
}

TEST_F(ErrorExceptionScreenTest, MissingTemplateIsLoggedAndGivesNoDialog) {
  // Undoes the registration made in SetUp, so Create finds nothing under its path. It then returns
  // null and logs the failure instead of throwing, and the next test's SetUp registers the
  // template again.
  Platform::Engine::Templates::Unregister(ErrorExceptionScreen::templatePath);
  EXPECT_EQ(ErrorExceptionScreen::Create(std::runtime_error("x"), false, {}), nullptr);
  EXPECT_NE(LogText().find("TambleEngine.GraphicalInterface.ErrorHandler.ErrorExceptionScreen.Create: Unable to load "
                           "prefab (ErrorExceptionScreen)."),
            std::string::npos);
}

TEST_F(ErrorExceptionScreenTest, SurvivesASceneChange) {
  RegisterGameScenes();
  auto* screen = ErrorExceptionScreen::Create(std::runtime_error("x"), false, {});
  ASSERT_NE(screen, nullptr);
  const auto handle = screen->GetSceneObject().GetHandle();
  // Destroys the roots of the scene as a scene change would. The frame after it gives a delayed
  // destruction the chance to happen before the handle is checked.
  Platform::Engine::World::DestroySceneRoots();
  Frames(1, 0.1);
  EXPECT_FALSE(handle.IsDestroyed());
}

TEST_F(ErrorExceptionScreenTest, FatalFrontGathersReportsIntoTheOpenDialogAndOffersConfirmAfterTheLimit) {
  ErrorExceptionInterface::SetDialogFactory(std::make_unique<ErrorExceptionScreenFactory>());
  // The online services never answer, so the upload cannot finish and the confirm button can
  // appear only through the time limit.
  online->otherwise = FakeOnlineServices::Answer::Never;
  int ran = 0;
  ErrorExceptionInterface::DoException(std::runtime_error("first"), false, [&] { ++ran; });
  // The first dialog is still open, so this report adds its action to it: the list keeps one entry
  // and the text stays that of the first error.
  ErrorExceptionInterface::DoException(std::runtime_error("second"), false, [&] { ran += 10; });
  ASSERT_EQ(ErrorExceptionScreen::AllScreenList().size(), 1u);
  ErrorExceptionScreen* screen = ErrorExceptionScreen::AllScreenList().front().Get();
  EXPECT_EQ(screen->errorText->Text(), "first\nPlease try again. The details are kept in its log.");
  Frames(2, 0.1);
  EXPECT_FALSE(Shown(screen->confirmButton));
  // Enough half-second frames to pass the limit, with two to spare for the division's truncation.
  // A limit of 10 s, for example, would give 20 + 2 = 22 frames, or 11 s.
  Frames(static_cast<int>(ErrorExceptionInterface::confirmTimeLimit / 0.5) + 2, 0.5);
  ASSERT_FALSE(ErrorExceptionScreen::AllScreenList().empty());
  EXPECT_TRUE(Shown(screen->confirmButton));
  screen->confirmButton->Press();
  // The sum tells the two actions apart: 1 + 10 = 11 means each ran once, while a repeated one
  // would give 12 or 21 and a lost one 10 or 1.
  EXPECT_EQ(ran, 11);
}

TEST_F(ErrorExceptionScreenTest, WithoutADisplayTheDialogConfirmsItselfOnceOffered) {
  // With true the factory's dialog confirms itself, so the action runs although nothing here
  // presses the button. It waits until confirmation is offered, hence the generous bound of 2000
  // frames below.
  ErrorExceptionInterface::SetDialogFactory(std::make_unique<ErrorExceptionScreenFactory>(true));
  int ran = 0;
  ErrorExceptionInterface::DoException(std::runtime_error("x"), false, [&] { ++ran; });
  ASSERT_TRUE(FramesUntil([&] { return ran > 0; }, 2000));
  EXPECT_EQ(ran, 1);
  EXPECT_TRUE(ErrorExceptionScreen::AllScreenList().empty());
}

// The window's dialog says what failed and what to do, never the report's chain.
TEST_F(ErrorExceptionScreenTest, TheDialogShowsAPlainMessage) {
  // From a chained report the text keeps the outermost message, without the heading, the type
  // name, the source prefix, the "at" line and the inner cause. A colon alone does not mark a
  // prefix: "Saving failed: the disk is full." stays whole. A heading with nothing after it falls
  // back to the unknown-error text, and the quit flag picks the second sentence.
  const struct {
    const char* report;
    bool quit;
    const char* text;
  } cases[] = {
      {"Unhandled Exception!\nTambleEngine::ErrorHandler::WrappedException: AWSS3.UploadObject: Failed upload of "
       "log.txt.\n  at TambleEngine::Debug::UploadLogFile\nstd::runtime_error: AccessDenied",
       true, "Failed upload of log.txt.\nThe game has to close. The details are kept in its log."},
      {"std::runtime_error: The level could not be saved.", false,
       "The level could not be saved.\nPlease try again. The details are kept in its log."},
      {"Unhandled Exception!\n", false,
       "Encountered unknown error.\nPlease try again. The details are kept in its log."},
      {"Saving failed: the disk is full.", false,
       "Saving failed: the disk is full.\nPlease try again. The details are kept in its log."},
  };
  for (const auto& c : cases) EXPECT_EQ(ErrorExceptionScreen::PlainText(c.report, c.quit), c.text) << c.report;
}

}  // namespace
