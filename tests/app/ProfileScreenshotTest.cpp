// The profile as the player sees it in a window: the frame written by
// `tamble --ui-script profile_view.json --screenshot` under Xvfb
// (tests/app/ui/profile_screenshot_run.sh passes it in
// TAMBLE_PROFILE_SCREENSHOT) against the reference picture.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/render/Image.h"
#include "platform/render/support/RenderTestSupport.h"

namespace {

TEST(ProfileScreenshotTest, TheWindowShowsThePlayerTheRankTheStatisticsAndTheLevels) {
  const char* shot = std::getenv("TAMBLE_PROFILE_SCREENSHOT");
  if (!shot) GTEST_SKIP() << "run by profile_screenshot_run.sh with the game's screenshot";
  const auto image = Platform::Render::ImageCodec::LoadPng(shot);
  ASSERT_TRUE(image.has_value()) << shot;
  RenderTest::ExpectMatchesReference(*image, "profile", RenderTest::SourceDir() / "tests/app/ui/reference");
}

}  // namespace
