// The level browser as a second player sees it in a window once a first
// player published three levels: the frame written by `tamble --screenshot`
// under Xvfb (tests/app/ui/level_browser_run.sh passes it in
// TAMBLE_LEVEL_BROWSER_SCREENSHOT) against the reference picture.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/render/Image.h"
#include "platform/render/support/RenderTestSupport.h"

namespace {

TEST(LevelBrowserScreenshotTest, TheOrderTabsTheSearchFieldAndTheCloudsLevelsNewestFirst) {
  const char* shot = std::getenv("TAMBLE_LEVEL_BROWSER_SCREENSHOT");
  if (!shot) GTEST_SKIP() << "run by level_browser_run.sh with the game's screenshot";
  const auto image = Platform::Render::ImageCodec::LoadPng(shot);
  ASSERT_TRUE(image.has_value()) << shot;
  RenderTest::ExpectMatchesReference(*image, "level_browser", RenderTest::SourceDir() / "tests/app/ui/reference");
}

}  // namespace
