// The story map in a real window: compares the last frame of the game
// walked to the Story tab (story_map_screenshot_run.sh passes it in
// TAMBLE_STORY_MAP_SCREENSHOT) against the reference picture.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/render/Image.h"
#include "platform/render/support/RenderTestSupport.h"

namespace {

TEST(StoryMapScreenshotTest, TheStoryTabShowsTheMeadowWithItsNodesRewardsAndTheAvatar) {
  const char* shot = std::getenv("TAMBLE_STORY_MAP_SCREENSHOT");
  if (!shot) GTEST_SKIP() << "run by story_map_screenshot_run.sh with the game's screenshot";
  const auto image = Platform::Render::ImageCodec::LoadPng(shot);
  ASSERT_TRUE(image.has_value()) << shot;
  RenderTest::ExpectMatchesReference(*image, "story_map", RenderTest::SourceDir() / "tests/app/ui/reference");
}

}  // namespace
