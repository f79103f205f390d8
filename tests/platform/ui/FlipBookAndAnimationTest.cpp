// The flip-book player and the simple animation component, on the engine's
// manual clock.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/SceneObject.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Image.h"
#include "platform/ui/SpriteSequencePlayer.h"
#include "support/EngineFixture.h"

namespace {

using Platform::Engine::SceneObject;
using Platform::UI::Sprite;

// The sprites are made with a null second argument; the tests tell them apart by name only.
class FlipBookTest : public EngineFixture {
protected:
  void SetUp() override {
    EngineFixture::SetUp();
    SceneObject* object = SceneObject::Create("Book");
    image = &object->AddComponent<Platform::UI::Image>();
    player = &object->AddComponent<Platform::UI::SpriteSequencePlayer>();
    player->displayImage = image;
    player->interval = 0.12f;  // six frames of 0.02 s
    for (const char* name : {"a", "b", "c"}) player->spriteList.push_back(Sprite::Create(name, nullptr));
  }
  // An empty string stands for no sprite, so a blank image can be compared like the others.
  std::string Shown() const { return image->GetSprite() ? image->GetSprite()->name : ""; }

  Platform::UI::Image* image = nullptr;
  Platform::UI::SpriteSequencePlayer* player = nullptr;
};

TEST_F(FlipBookTest, FramesFollowTheIntervalAndTheActionRunsAfterTheFirstPass) {
  for (const bool loop : {true, false}) {
    player->loop = loop;
    // Both passes share one player, so it is cleared before the second starts.
    player->Clear();
    int finished = 0;
    player->TogglePlay(true, [&finished] { ++finished; });
    // Taken before any frame runs: the first sprite has to be up as soon as playing starts.
    std::vector<std::string> shown{Shown()};
    // 50 frames of 0.02 s make 1 s, or 8 full intervals of 0.12 s. Looping thus gives the first
    // sprite and 8 changes, 9 entries; a single pass stops at 3.
    for (int frame = 0; frame < 50; ++frame) {
      Frames(1, 0.02);
      if (Shown() != shown.back()) shown.push_back(Shown());
    }
    EXPECT_EQ(finished, 1) << "loop " << loop;
    if (loop) {
      EXPECT_EQ(shown, (std::vector<std::string>{"a", "b", "c", "a", "b", "c", "a", "b", "c"}));
      EXPECT_TRUE(player->IsPlaying());
    } else {
      EXPECT_EQ(shown, (std::vector<std::string>{"a", "b", "c"}));
      EXPECT_FALSE(player->IsPlaying());
    }
  }
}

TEST_F(FlipBookTest, DisablingStopsThePlayback) {
  player->TogglePlay(true);
  Frames(6, 0.02);
  player->SetEnabled(false);
  EXPECT_FALSE(player->IsPlaying());
  // Read rather than assumed, because six frames end right where the sprite changes.
  const std::string stopped = Shown();
  Frames(20, 0.02);
  EXPECT_EQ(Shown(), stopped);
}

// The clip lasts 0.5 s: after 20 frames (0.4 s) both kinds still play, after 30 (0.6 s) only the
// looping one does.
TEST_F(EngineFixture, AnAnimationThatDoesNotLoopStopsAfterItsLength) {
  auto& animation = SceneObject::Create("Sheet")->AddComponent<Platform::UI::Animation>();
  EXPECT_FALSE(animation.Play()) << "no clip";
  for (const bool loop : {false, true}) {
    animation.SetClip(std::make_shared<const Platform::UI::AnimationClip>(Platform::UI::AnimationClip{"Hop", 0.5f, loop, {}}));
    ASSERT_TRUE(animation.Play());
    Frames(20, 0.02);
    EXPECT_TRUE(animation.IsPlaying()) << loop;
    Frames(10, 0.02);
    EXPECT_EQ(animation.IsPlaying(), loop);
    animation.Stop();
  }
}

}  // namespace
