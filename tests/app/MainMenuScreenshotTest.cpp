// The main menu as a person first sees it in a window: the frame written by
// `tamble --screenshot` under Xvfb (tests/app/ui/main_menu_screenshot_run.sh
// passes it in TAMBLE_MAIN_MENU_SCREENSHOT) against the reference picture.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/render/Image.h"
#include "platform/render/support/RenderTestSupport.h"

namespace {

TEST(MainMenuScreenshotTest, TheWindowShowsTheTabBarTheSettingsButtonTheVersionAndTheHomePage) {
  const char* shot = std::getenv("TAMBLE_MAIN_MENU_SCREENSHOT");
  if (!shot) GTEST_SKIP() << "run by main_menu_screenshot_run.sh with the game's screenshot";
  const auto image = Platform::Render::ImageCodec::LoadPng(shot);
  ASSERT_TRUE(image.has_value()) << shot;
  RenderTest::ExpectMatchesReference(*image, "main_menu", RenderTest::SourceDir() / "tests/app/ui/reference");
}

}  // namespace
