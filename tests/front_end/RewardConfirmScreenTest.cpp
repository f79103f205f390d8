// The reward pop-ups: one class-wide queue shown strictly in order, items
// stepped 0.7 s apart, amounts and names, the override description, the
// completion at the start of closing and the removal 0.4 s later, items
// not yet in the inventory, and the look of the basic screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/support/LogCapture.h"
#include "front_end/support/RewardFixture.h"
#include "platform/ui/support/UIRenderSupport.h"

namespace RewardTest {
namespace {

using GI::RewardConfirmScreen;
using Platform::Engine::Handle;

// Drives reward pop-ups by pressing their picture and moving time forward, then checks which item
// is shown and which completions have run. A press either starts the step to the next item or, on
// the last one, closes the pop-up and hands over to the next in the queue. Completions made with
// Note append to answers, so that list records their order. PastCoolDown comes before the first
// press of a test, and Head is read again after a pop-up closes because the front of the queue has
// changed.
class RewardConfirmScreenTest : public RewardFixture {
protected:
  static std::string Shown(RewardConfirmScreen& screen) { return screen.itemNameText->Text(); }
};

TEST_F(RewardConfirmScreenTest, PopUpsRequestedInOneFrameShowInOrderEachAfterThePreviousShowedAllItsItems) {
  RewardManager::ShowRewards(Rewards{{Item("AVATAR_ALIEN"), 1}, {Item("AVATAR_BEAR"), 1}}, Note("first"), "", false);
  RewardManager::ShowReward(Item("AVATAR_CAT"), 1, Note("second"), "", false);
  RewardManager::ShowReward(Item("AVATAR_DUCK"), 1, Note("third"), "", false);
  const auto queue = RewardConfirmScreen::ScreenQueue();
  ASSERT_EQ(queue.size(), 3u);
  // Both references are taken while all three pop-ups are queued; once the first closes, Head
  // names a different screen.
  RewardConfirmScreen& first = *queue[0];
  RewardConfirmScreen& second = *queue[1];
  EXPECT_TRUE(first.GetActive());
  EXPECT_FALSE(second.GetActive());
  EXPECT_EQ(Shown(first), "Alien") << "the first item at once";
  EXPECT_EQ(State(first), RewardConfirmScreen::shownState);

  PastCoolDown();
  PressPicture(first);
  EXPECT_EQ(State(first), RewardConfirmScreen::betweenState);
  EXPECT_TRUE(first.IsPlayingAnimation());
  PressPicture(first);  // ignored while the next item is being prepared
  // The two waits sit on either side of the 0.7 s step: at 0.6 s the old item is still up, at 0.72
  // s the new one is.
  Wait(0.6);
  EXPECT_EQ(Shown(first), "Alien");
  Wait(0.12);
  EXPECT_EQ(Shown(first), "Bear") << "0.7 s after the press";
  EXPECT_EQ(State(first), RewardConfirmScreen::shownState);
  EXPECT_FALSE(second.GetActive()) << "not before the first has shown all its items";

  // The handle is taken before closing because the reference must not be used once the object is
  // removed, while a handle can still be asked whether it is gone.
  const Handle<Platform::Engine::SceneObject> firstObject(&first.GetSceneObject());
  // Bear is the last item, so this press closes instead of stepping, and the second pop-up becomes
  // active within the same call.
  PressPicture(first);
  EXPECT_EQ(answers, (std::vector<std::string>{"first"})) << "the completion runs as closing starts";
  EXPECT_TRUE(second.GetActive());
  EXPECT_EQ(Shown(second), "Cat");
  EXPECT_EQ(Head(), &second);
  // Again a bracket, now around 0.4 s: the object still exists at 0.36 s and is gone at 0.42 s.
  Wait(0.36);
  EXPECT_FALSE(firstObject.IsDestroyed());
  Wait(0.06);
  EXPECT_TRUE(firstObject.IsDestroyed()) << "removed 0.4 s after closing started";

  // Cat is this pop-up's single item, so one press closes it and Duck moves to the front without
  // any wait.
  PressPicture(second);
  ASSERT_NE(Head(), nullptr);
  EXPECT_EQ(Shown(*Head()), "Duck");
  PressPicture(*Head());
  EXPECT_EQ(answers, (std::vector<std::string>{"first", "second", "third"}));
  EXPECT_EQ(Queued(), 0u);
}

TEST_F(RewardConfirmScreenTest, ZeroAmountsAreSkippedAndAPopUpOfOnlyZerosClosesOnTheFirstPress) {
  // Both amounts are zero, which leaves an empty reward list, yet the pop-up is still queued so
  // that its completion can run.
  RewardManager::ShowRewards(Rewards{{Item("GOLD"), 0}, {Item("GEM"), 0}}, Note("zeros"), "", false);
  RewardConfirmScreen* screen = Head();
  ASSERT_NE(screen, nullptr);
  EXPECT_TRUE(screen->RewardList().empty());
  PastCoolDown();
  EXPECT_TRUE(answers.empty()) << "it waits for the press";
  PressPicture(*screen);
  EXPECT_EQ(answers, (std::vector<std::string>{"zeros"}));

  // In an achievement's list the zeros are dropped while stepping.
  auto* listed = RewardConfirmScreen::CreateStandardConfirmScreen(RewardManager::basicRewardScreen);
  ASSERT_NE(listed, nullptr);
  // This Set keeps the zero entry in the list and steps over it: GEM at index 0 is passed, so GOLD
  // at index 1 shows its 3 at once, without a press.
  listed->Set(std::vector<::Achievement::Reward>{{"GEM", 0}, {"GOLD", 3}}, "");
  EXPECT_EQ(listed->amountText->Text(), "3");
  EXPECT_EQ(listed->CurrIterationIndex(), 1);
}

TEST_F(RewardConfirmScreenTest, OneShowsNameAndDescriptionFiveShowsTheAmountWithoutTheNamePanel) {
  // An amount of 1 is shown by name with an empty amount text; 5 is shown as a number with the
  // name panel hidden.
  RewardManager::ShowRewards(Rewards{{Item("GEM"), 1}, {Item("GOLD"), 5}}, nullptr, "", false);
  RewardConfirmScreen& screen = *Head();
  EXPECT_TRUE(screen.itemNamePanel->ActiveSelf());
  EXPECT_EQ(screen.descriptionText->Text(), "Rare gems.");
  EXPECT_EQ(screen.amountText->Text(), "");
  PastCoolDown();
  PressPicture(screen);
  Wait(0.72);
  EXPECT_FALSE(screen.itemNamePanel->ActiveSelf());
  EXPECT_EQ(screen.amountText->Text(), "5");
  EXPECT_EQ(screen.descriptionText->Text(), "Rare gems.") << "the description is left as it was";
}

TEST_F(RewardConfirmScreenTest, AnOverrideDescriptionReplacesEveryItemsDescription) {
  auto* screen = RewardConfirmScreen::CreateStandardConfirmScreen(RewardManager::questRewardScreen);
  ASSERT_NE(screen, nullptr);
  // Two items are needed here, as the override must also survive the step, where Bear's own
  // description could replace it.
  screen->Set(std::vector<::Achievement::Reward>{{"GEM", 1}, {"AVATAR_BEAR", 1}}, "Win three levels");
  EXPECT_EQ(screen->descriptionText->Text(), "Win three levels");
  PastCoolDown();
  PressPicture(*screen);
  Wait(0.72);
  EXPECT_EQ(Shown(*screen), "Bear");
  EXPECT_EQ(screen->descriptionText->Text(), "Win three levels");
}

TEST_F(RewardConfirmScreenTest, AnItemNotYetInTheInventoryIsShownFromTheCatalogAndThePopUpCompletes) {
  // Capturing starts before the reward is requested, because the message is logged during that
  // call.
  TestSupport::LogCapture log;
  const std::string missing = std::string(RewardConfirmScreen::className) +
                              ": The user hasn't been rewarded this item yet as it doesn't exist in the inventory. "
                              "Make sure it has been added first.";
  RewardManager::ShowReward(Item("AVATAR_OWL"), 1, Note("owl"), "", false);
  EXPECT_EQ(log.Count(missing), 1u);
  ASSERT_NE(Head(), nullptr);
  EXPECT_EQ(Shown(*Head()), "Owl");
  PastCoolDown();
  PressPicture(*Head());
  EXPECT_EQ(answers, (std::vector<std::string>{"owl"}));

  // An unknown key is left out; the pop-up still queues and completes.
  auto* screen = RewardConfirmScreen::CreateStandardConfirmScreen(RewardManager::basicRewardScreen);
  ASSERT_NE(screen, nullptr);
  // The completion is added before Set, which is the call that puts the pop-up in the queue.
  screen->AddOnDestroyCallback(Note("unknown"));
  screen->Set(std::vector<::Achievement::Reward>{{"NO_SUCH_ITEM", 1}}, "");
  // The owl pop-up left the queue when its closing started, so the new screen is at the front
  // straight away.
  EXPECT_EQ(Head(), screen);
  PastCoolDown();
  PressPicture(*screen);
  // The list still holds the first pop-up's answer, since nothing clears it between the two halves
  // of the test.
  EXPECT_EQ(answers, (std::vector<std::string>{"owl", "unknown"}));
}

TEST_F(RewardConfirmScreenTest, CloseGraphicsStepAndAClearedQueueStillLetsTheShownPopUpClose) {
  RewardManager::ShowRewards(Rewards{{Item("GEM"), 1}, {Item("GOLD"), 2}}, Note("done"), "", false);
  RewardConfirmScreen& screen = *Head();
  ASSERT_EQ(screen.closeGraphics.size(), 2u);
  PastCoolDown();
  auto* listener = screen.closeGraphics[0]->GetSceneObject().GetComponent<GI::UIEventListener>();
  ASSERT_NE(listener, nullptr);
  // Releasing the pointer on a close graphic does the same as pressing the picture: with an item
  // left it steps, here from GEM to GOLD, and does not close.
  listener->PointerUp()();
  Wait(0.72);
  EXPECT_EQ(screen.amountText->Text(), "2");

  // Clearing empties the queue but leaves the shown screen alive, so its last press must cope with
  // not being in the queue any more.
  RewardConfirmScreen::ClearAllQueuedScreens();
  PressPicture(screen);
  EXPECT_EQ(answers, (std::vector<std::string>{"done"}));
  // The screen is marked as destroying right after the press, while the object itself is still
  // there to be asked.
  EXPECT_TRUE(screen.IsDestroying());
}

TEST_F(RewardConfirmScreenTest, TheBasicScreenShowsAShippedAvatarInTheGamesLook) {
  RewardManager::ShowReward(Item("AVATAR_FOX"), 1, nullptr, "", false);
  // The picture is compared as it looks 0.6 s after the request, so a change to this wait or to
  // the opening animation can call for a new reference image.
  Wait(0.6);
  RenderTest::ExpectMatchesReference(UITest::RenderUI(), "basic_reward_screen",
                                     RenderTest::SourceDir() / "tests/front_end/reference");
}

TEST_F(RewardConfirmScreenTest, TheQuestScreenShowsAnAmountWithTheAchievementsDescription) {
  auto* screen = RewardConfirmScreen::CreateStandardConfirmScreen(RewardManager::questRewardScreen);
  ASSERT_NE(screen, nullptr);
  // An amount above 1 is used so that the number and the overriding description appear in the same
  // picture.
  screen->Set(std::vector<::Achievement::Reward>{{"GOLD", 25}}, "Play three levels today");
  Wait(0.6);
  RenderTest::ExpectMatchesReference(UITest::RenderUI(), "quest_reward_screen",
                                     RenderTest::SourceDir() / "tests/front_end/reference");
}

}  // namespace
}  // namespace RewardTest
