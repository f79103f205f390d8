// A toast in place and a page of a content screen drawn headless, compared
// with the reference frames under tests/widgets/reference.
#include <gtest/gtest.h>

#include "platform/ui/Screen.h"
#include "platform/ui/support/UIRenderSupport.h"
#include "widgets/ContentScreenBase.h"
#include "widgets/ContentScreenTemplates.h"
#include "widgets/support/ToastFixture.h"

namespace {

using namespace TambleEngine::GraphicalInterface;

// Used for both the render context and the reported screen size, so layout and drawing agree.
// Another size would no longer fit the reference frames.
constexpr int kWidth = 640;
constexpr int kHeight = 360;

class WidgetsRenderTest : public ToastFixture {
protected:
  void SetUp() override {
    ToastFixture::SetUp();
    UITest::RenderContext(kWidth, kHeight);
    Platform::UI::Screen::SetSizeOverride(kWidth, kHeight);
  }
  void TearDown() override {
    // Screens go before the templates they were made from, and the size override is cleared so
    // that later tests don't inherit it.
    ContentScreenBase::DestroyAll();
    ContentScreenTemplates::Unregister();
    Platform::UI::Screen::ClearSizeOverride();
    ToastFixture::TearDown();
  }
  static void ExpectMatches(const std::string& name) {
    RenderTest::ExpectMatchesReference(UITest::RenderUI(), name, RenderTest::SourceDir() / "tests/widgets/reference");
  }
};

TEST_F(WidgetsRenderTest, ToastsInPlace) {
  Start(2, 2);
  Achievement daily = Daily("levels", 2, 5);
  daily.title = "Play five levels";
  daily.description = "Daily achievement";
  // Both notifications are registered at once, but they are shown in turn: the daily one is in
  // place at 0.5 s, the rank at 1.9 s.
  NotificationManager::RegisterNotification({daily}, 1, false);
  NotificationManager::RegisterNotification(4, 0.6f, "Rank 4: Doodler", true);
  Wait(0.5);
  ExpectMatches("toast_daily");
  Wait(1.4);  // the rank's toast follows the daily one
  ExpectMatches("toast_rank");
}

TEST_F(WidgetsRenderTest, AContentScreenPage) {
  Start(2, 2);
  ContentScreenTemplates::Register();
  ContentScreenBase* screen = ContentScreenTemplates::Instantiate(ContentScreenTemplates::gesturesScreen);
  ASSERT_NE(screen, nullptr);
  screen->Set({});
  // Pictures depend on the moment they are taken. These waits let the screen open and then the
  // next page settle, so changing one can change the frame.
  Wait(0.8);
  screen->DisplayNext();
  Wait(1.0);
  ExpectMatches("content_screen_page");
}

}  // namespace
