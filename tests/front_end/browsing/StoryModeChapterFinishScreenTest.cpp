// The chapter finish pop-up: the bar held at the amounts from before the
// grant for every awarded currency until it closes, a reward without
// currency leaving the bar alone, one close only, and a chapter without
// reward reported and closed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "front_end/browsing/StoryModeChapterFinishScreen.h"
#include "front_end/support/StoryFixture.h"

namespace RewardTest {
namespace {

using GI::StoryModeChapterFinishScreen;
using Chapter = TambleEngine::StoryModeManager::Chapter;

// Opens the real pop-up from its template, with a chapter made from JSON so that each test can
// choose the reward.
class StoryModeChapterFinishScreenTest : public StoryModeFixture {
protected:
  // The rewards text is pasted in as raw JSON and has to be a complete array. The levels stay
  // empty because these tests need just the name and the reward.
  static Chapter Make(const std::string& rewards) {
    return Chapter(
        nlohmann::ordered_json::parse(R"({"chaptername": "Meadow", "levels": [], "rewards": )" + rewards + "}"));
  }
  // The screen gets its chapter after it has been created; a chapter without a reward is reported
  // during Set.
  StoryModeChapterFinishScreen& Open(const Chapter& chapter) {
    StoryModeChapterFinishScreen& screen =
        Track(StoryModeChapterFinishScreen::CreateStandardConfirmScreen(StoryModeChapterFinishScreen::finishTemplate));
    screen.Set(chapter);
    return screen;
  }
};

TEST_F(StoryModeChapterFinishScreenTest, EveryAwardedCurrencyIsHeldBackUntilCloseThenFliesIn) {
  // These are the amounts with the reward already included, so the bar should hold 300 - 50 = 250
  // gold and 20 - 5 = 15 gems.
  SignInUser({{"GOLD", 300}, {"GEM", 20}});
  const Chapter chapter = Make(R"([{"id": "GOLD", "amount": 50}, {"id": "GEM", "amount": 5}])");
  StoryModeChapterFinishScreen& screen = Open(chapter);
  EXPECT_EQ(screen.chapterText->Text(), "Meadow");
  EXPECT_EQ(screen.animHandler->Get().GetInteger("STATE"), StoryModeChapterFinishScreen::shownState);
  Wait(0.1);
  EXPECT_EQ(Shown(CurrencyType::GOLD), 250);
  EXPECT_EQ(Shown(CurrencyType::GEM), 15);
  EXPECT_FALSE(GI::UIHandler::IsUILocked()) << "page changes go on under it";

  PastCoolDown();
  // Taken while the screen still exists: after the removal the reference must not be touched, but
  // the handle can still tell that the object is gone.
  const Platform::Engine::Handle<Platform::Engine::SceneObject> object(&screen.GetSceneObject());
  Press(*screen.confirmButtons.front());
  // The answer comes with the press, before the object itself is removed.
  EXPECT_EQ(answers, std::vector<std::string>{"destroyed"});
  EXPECT_FALSE(screen.DestroyInterface()) << "a second close does nothing";
  EXPECT_EQ(answers.size(), 1u);
  // Allows up to 600 frames for both currencies to reach their full amounts, as they arrive over
  // time.
  EXPECT_TRUE(FramesUntil([] { return Shown(CurrencyType::GOLD) == 300 && Shown(CurrencyType::GEM) == 20; }, 600))
      << Shown(CurrencyType::GOLD) << " " << Shown(CurrencyType::GEM);
  Wait(0.8);
  EXPECT_TRUE(object.IsDestroyed()) << "removed 0.8 s after closing started";
}

TEST_F(StoryModeChapterFinishScreenTest, ARewardWithoutCurrencyLeavesTheBarAlone) {
  StoryModeChapterFinishScreen& screen = Open(Make(R"([{"id": "AVATAR_BEAR", "amount": 1}])"));
  Wait(0.1);
  // No user is signed in here, so 250 gold and 20 gems are the fixture's own amounts. They have to
  // stay the same while the pop-up is open and after it has closed.
  EXPECT_EQ(Shown(CurrencyType::GOLD), 250);
  PastCoolDown();
  Press(*screen.confirmButtons.front());
  Wait(1.0);
  EXPECT_EQ(Shown(CurrencyType::GOLD), 250);
  EXPECT_EQ(Shown(CurrencyType::GEM), 20);
}

TEST_F(StoryModeChapterFinishScreenTest, AChapterWithoutRewardIsReportedAndClosesWithoutAPress) {
  Open(Make("[]"));
  EXPECT_EQ(errors, std::vector<std::string>{std::string("error ") + StoryModeChapterFinishScreen::missingRewardText});
  // No button is pressed in this test, so the answer can only come from the screen closing itself.
  Wait(0.2);
  EXPECT_EQ(answers, std::vector<std::string>{"destroyed"}) << "the story page goes on";
}

}  // namespace
}  // namespace RewardTest
