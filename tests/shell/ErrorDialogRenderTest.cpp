// The error dialog and a loading screen drawn headless, compared with the
// reference frames under tests/shell/reference.
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/engine/Clock.h"
#include "platform/engine/Templates.h"
#include "platform/ui/support/UIRenderSupport.h"
#include "shell/pages/ErrorExceptionScreen.h"
#include "shell/loading/LoadingScreenManager.h"
#include "shell/loading/LoadingScreenManagerBehaviour.h"
#include "shell/loading/LoadingScreenTemplates.h"
#include "shell/support/ShellFixture.h"

namespace {

using namespace TambleEngine::GraphicalInterface;

// Each test builds one screen, brings it to a fixed state by direct calls and hands the drawing
// from UITest::RenderUI() to ExpectMatches, which looks up the reference by name. SetUp switches
// to the manual clock, so animation does not depend on real time. TearDown empties the static
// screen list and resets the loading behaviour before the base fixture is torn down.
class ShellRenderTest : public ShellTest::ShellFixture {
protected:
  void SetUp() override {
    ShellFixture::SetUp();
    Platform::Engine::Clock::UseManualClock(true);
    UITest::RenderContext(320, 180);
  }
  void TearDown() override {
    ErrorHandler::ErrorExceptionScreen::AllScreenList().clear();
    LoadingScreenManagerBehaviour::ResetForTests();
    ShellFixture::TearDown();
  }
  static void ExpectMatches(const std::string& name) {
    RenderTest::ExpectMatchesReference(UITest::RenderUI(), name, RenderTest::SourceDir() / "tests/shell/reference");
  }
};

TEST_F(ShellRenderTest, ErrorDialogUploading) {
  ErrorHandler::ErrorExceptionScreen::RegisterTemplate();
  auto* screen = ErrorHandler::ErrorExceptionScreen::Create(std::runtime_error("The level could not be saved."), false, {});
  ASSERT_NE(screen, nullptr);
  screen->UpdateGraphics(0.0f);
  // At 0.5 the dialog shows its percentage and spinner; the call with 1.0 below swaps both for the
  // confirm button.
  screen->UpdateGraphics(0.5f);
  ExpectMatches("error_dialog_uploading");
  screen->UpdateGraphics(1.0f);
  ExpectMatches("error_dialog_finished");
}

TEST_F(ShellRenderTest, LoadingScreenWithProgress) {
  LoadingScreenTemplates::Register();
  ASSERT_NE(Platform::Engine::Templates::Instantiate(LoadingScreenManagerBehaviour::templatePath), nullptr);
  LoadingScreenManager::BeginLoading("Opening the level", LoadingScreenManager::LoadingType::FULLSCREEN, true, 0, true);
  LoadingScreenManager::HandleLoading(0.4f, "Loading");
  // A frame of zero seconds runs the per-frame work without moving time on.
  Frames(1, 0.0);
  ExpectMatches("loading_screen_progress");
}

}  // namespace
