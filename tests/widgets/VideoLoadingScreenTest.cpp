// The video loading screen with the widgets in place plays the game's
// flip-book: from the first frame each time it is begun, stopping with it.
#include <gtest/gtest.h>

#include "platform/ui/Image.h"
#include "shell/loading/LoadingScreenArtwork.h"
#include "shell/loading/LoadingScreenVideo.h"
#include "shell/services/UIParticleBursts.h"
#include "shell/support/LoadingScreenFixture.h"
#include "widgets/SmallWidgetsInstall.h"
#include "widgets/SpriteVideoPlayer.h"
#include "widgets/UIParticleTemplates.h"

namespace {

using namespace TambleEngine::GraphicalInterface;

class VideoLoadingScreenTest : public ShellTest::LoadingScreenFixture {
protected:
  void SetUp() override {
    // Installed before the base set-up, so that the player maker is in place when the loading
    // screens are made.
    SmallWidgets::Install();
    LoadingScreenFixture::SetUp();
  }
  void TearDown() override {
    LoadingScreenFixture::TearDown();
    // The maker, the templates and the bursts are global, so they are taken back for the tests
    // that follow, once the base fixture is done with its screens.
    LoadingScreenTemplates::SetVideoPlayerMaker(nullptr);
    UIParticleTemplates::Unregister();
    UIParticleBursts::Install(nullptr);
  }
};

TEST_F(VideoLoadingScreenTest, TheDrawingPlaysThroughTheSpriteVideoPlayer) {
  auto& screen = dynamic_cast<LoadingScreenVideo&>(*manager->loadingScreenDict.at(Type::ILLUSTRATEDRAWING1));
  // The pointer cast gives null for any other player, which the check below reports.
  auto* player = dynamic_cast<SpriteVideoPlayer*>(screen.spriteVideoPlayer);
  ASSERT_NE(player, nullptr);
  const auto& frames = LoadingScreenArtwork::DrawingFrames();
  Begin(Type::ILLUSTRATEDRAWING1, false, "scene");
  EXPECT_TRUE(player->IsPlaying());
  EXPECT_EQ(player->displayImage->GetSprite(), frames[0]);
  // Landing on index 2 means a picture lasts more than 0.26 / 3 s, about 0.087, and at most 0.13
  // s.
  Frames(13, 0.02);  // 0.26 s: two frames on
  EXPECT_EQ(player->displayImage->GetSprite(), frames[2]);
  LoadingScreenManager::EndLoading(End::INSTANT);
  EXPECT_FALSE(player->IsPlaying());
  // The player had stopped at the third picture, so showing the first again proves a rewind and
  // not a resume.
  Begin(Type::ILLUSTRATEDRAWING1, false, "again");
  EXPECT_EQ(player->displayImage->GetSprite(), frames[0]);
}

}  // namespace
