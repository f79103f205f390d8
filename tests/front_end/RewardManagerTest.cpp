// Reward granting: one cloud grant per call with its cause and id, the
// local adds at once, first-time items badged and the displayable ones
// stacked; a refusal takes all of that back. Claimed achievements, the
// level reward, rewards read from the catalog's JSON.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/support/LogCapture.h"
#include "front_end/support/RewardFixture.h"

namespace RewardTest {
namespace {

using Error = TambleEngine::Debug::LogType;
using ItemAmounts = RewardManager::ItemAmounts;
using Feedback = RewardManager::VisualFeedback;
using ::Achievement;

// Fixture for the granting tests. Sent grants collect in grants in sending order, so the index
// given to Refuse is the position of the call that sent the grant. Claimed and GrantClaim together
// stand in for an achievement claim: build the achievement, note what is owned, add the items.
class RewardManagerTest : public RewardFixture {
protected:
  // The description is derived from the id, so 21 becomes "Achievement 21"; later tests identify
  // screens and popups by that text.
  static Achievement Claimed(int id, std::vector<Achievement::Reward> rewards,
                             Achievement::AchievementType type = Achievement::AchievementType::Regular) {
    Achievement achievement;
    achievement.id = id;
    achievement.description = "Achievement " + std::to_string(id);
    achievement.type = type;
    achievement.rewards = std::move(rewards);
    return achievement;
  }
  // Grants the achievement's rewards as a claim does, noting ownership first.
  static void GrantClaim(const Achievement& achievement) {
    // Must run before the items are added. Afterwards a first-time avatar is in the inventory like
    // an old one, and the visuals could no longer tell which rewards were owned before the claim.
    RewardServices::Current().NoteOwnedBeforeClaim(achievement);
    for (const auto& reward : achievement.rewards) Inventory().AddTempItem(reward.itemKey, reward.amount);
  }
};

TEST_F(RewardManagerTest, AGrantIsSentOnceWithItsCauseAddsLocallyBadgesOnceAndStacksOnlyNewItems) {
  const ItemPtr gold = Item("GOLD");
  const ItemPtr alien = Item("AVATAR_ALIEN");
  // Gold is listed twice on purpose: the two entries have to stay separate in the grant while both
  // count towards the local amount.
  RewardServices::Current().AddRewardUnsafe({{gold, 50}, {gold, 20}, {alien, 1}}, "rank", "3", true, false, nullptr);
  ASSERT_EQ(grants.size(), 1u);
  EXPECT_EQ(grants[0].cause, "rank");
  EXPECT_EQ(grants[0].id, "3");
  EXPECT_EQ(grants[0].optimistic, (ItemAmounts{{"GOLD", 50}, {"GOLD", 20}, {"AVATAR_ALIEN", 1}}));
  // The player starts with 100 gold, so the local adds give 100 + 50 + 20 = 170 without any answer
  // from the cloud.
  EXPECT_EQ(Amount("GOLD"), 170);
  EXPECT_TRUE(Owns("AVATAR_ALIEN"));
  EXPECT_EQ(Badges(), (std::vector<std::string>{"AVATAR_ALIEN"}));
  EXPECT_EQ(Keys(RewardManager::RewardsToShow()), (std::vector<std::string>{"AVATAR_ALIEN"}))
      << "currencies never stack";

  // Granted again: owned now, so neither badged twice nor shown.
  RewardManager::AddRewardUnsafe(Rewards{{alien, 1}}, "rank", "4", true, false, nullptr);
  // Owning the item suppresses only the badge and the stacking; the grant itself still goes out,
  // here as the second one.
  EXPECT_EQ(grants.size(), 2u);
  EXPECT_EQ(Badges().size(), 1u);
  // The single entry is the one left from the first grant, as nothing has cleared the stack in
  // between.
  EXPECT_EQ(RewardManager::RewardsToShow().size(), 1u);
}

TEST_F(RewardManagerTest, IgnoringStackablesSkipsCurrenciesAndAnOwnedItemIsHandedOnUnshown) {
  const ItemPtr gold = Item("GOLD");
  // The last flag leaves currencies out. Gold is missing both from the grant sent and from the
  // local add, so the amount stays at 100.
  RewardManager::AddRewardUnsafe(Rewards{{gold, 50}, {Item("AVATAR_CAT"), 1}}, "rank", "2", true, true, nullptr);
  ASSERT_EQ(grants.size(), 1u);
  EXPECT_EQ(grants[0].optimistic, (ItemAmounts{{"AVATAR_CAT", 1}}));
  EXPECT_EQ(Amount("GOLD"), 100);
  EXPECT_EQ(Keys(RewardManager::RewardsToShow()), (std::vector<std::string>{"AVATAR_CAT"}));

  RewardManager::AddRewardUnsafe(Rewards{{gold, 5}, {gold, 7}}, "rank", "5", true, true, nullptr);
  EXPECT_EQ(grants.size(), 1u) << "a list of only currencies grants nothing";

  // Empties the stack of the cat, so that the final check sees only what the next grant stacks.
  // Badges are separate state and survive this, which is why the cat is still badged at the end.
  RewardManager::ClearAllStackedRewards();
  // The bear is in the player's inventory from the start. It is still granted, but it is not new,
  // so it gains neither a badge nor a place in the stack.
  RewardManager::AddRewardUnsafe(Rewards{{Item("AVATAR_BEAR"), 1}}, "daily", "d-1", true, false, nullptr);
  ASSERT_EQ(grants.size(), 2u);
  EXPECT_EQ(grants[1].optimistic, (ItemAmounts{{"AVATAR_BEAR", 1}}));
  EXPECT_EQ(Badges(), (std::vector<std::string>{"AVATAR_CAT"}));
  EXPECT_TRUE(RewardManager::RewardsToShow().empty());
}

TEST_F(RewardManagerTest, ARefusedGrantRestoresAmountsAndOwnershipAndDropsItsBadgeStackAndUnshownScreen) {
  const ItemPtr gold = Item("GOLD");
  int failures = 0;
  RewardManager::AddRewardUnsafe(Rewards{{gold, 50}, {gold, 20}, {Item("AVATAR_ALIEN"), 1}}, "level", "lv", true, false,
                                 [&] { ++failures; });
  // A second grant is left pending so the refusal of the first can be seen to undo its own effects
  // and no others.
  RewardManager::AddRewardUnsafe(Rewards{{Item("AVATAR_FOX"), 1}}, "rank", "7", true, false, nullptr);
  Refuse(0);
  EXPECT_EQ(failures, 1);
  // Both gold entries are taken back, 170 - 50 - 20 = 100, not just the last one for that key.
  EXPECT_EQ(Amount("GOLD"), 100);
  EXPECT_FALSE(Owns("AVATAR_ALIEN"));
  EXPECT_EQ(Badges(), (std::vector<std::string>{"AVATAR_FOX"})) << "the other grant keeps its badge";
  EXPECT_EQ(Keys(RewardManager::RewardsToShow()), (std::vector<std::string>{"AVATAR_FOX"}));

  // A screen already on view stays; one still waiting for its turn goes and completes.
  std::vector<std::string> done;
  // Opened first so that its screen is at the head of the queue and the owl's screen has to wait
  // behind it.
  RewardManager::ShowReward(
      Item("AVATAR_BEAR"), 1, [&] { done.push_back("bear"); }, "", false);
  // Drops the fox still stacked from the earlier grant; otherwise it would be shown along with the
  // owl.
  RewardManager::ClearAllStackedRewards();
  RewardManager::AddRewardUnsafe(Rewards{{Item("AVATAR_OWL"), 1}}, "rank", "8", true, false, nullptr);
  RewardManager::ShowAllStackedRewards([&] { done.push_back("owl"); });
  ASSERT_EQ(Queued(), 2u);
  // Index 2 is the owl, after the level grant at 0 and the fox at 1. The direct ShowReward call
  // for the bear sent no grant and takes no index.
  Refuse(2);
  EXPECT_EQ(Queued(), 1u);
  // The withdrawn screen still runs its callback, so whoever waits on it can go on. The bear's
  // callback has not run because its screen is still open.
  EXPECT_EQ(done, (std::vector<std::string>{"owl"}));
  EXPECT_FALSE(Owns("AVATAR_OWL"));
}

TEST_F(RewardManagerTest, AOnceOnlyGrantTellsARefusalForAReplayFromAnyOther) {
  std::vector<bool> replays;
  // Both calls carry the same cause and id and both are sent; nothing on the local side holds back
  // the repeat. Each grant keeps its own failure callback.
  for (int i = 0; i < 2; ++i)
    RewardManager::AddRewardOnceUnsafe(Rewards{{Item("AVATAR_ALIEN"), 1}}, "chapter", "Chapter1", false, false,
                                       [&](bool alreadyGranted) { replays.push_back(alreadyGranted); });
  // The first grant fails with the already-granted error and the second with the fixture's
  // ordinary refusal, so only the first callback is told true.
  grants.at(0).failure(std::runtime_error("Refused: already granted."));
  Refuse(1);
  EXPECT_EQ(replays, (std::vector<bool>{true, false}));
}

TEST_F(RewardManagerTest, MissingRewardsAreLoggedAndSkipped) {
  TestSupport::LogCapture log;
  RewardManager::AddRewardUnsafe(std::vector<std::pair<ItemPtr, int>>{{nullptr, 3}, {Item("GOLD"), 4}}, "rank", "1",
                                 false, false, nullptr);
  // One null entry produces both messages, this one and the one below it.
  EXPECT_TRUE(log.Contains(std::string(RewardManager::className) + ": Tried awarding reward but it didn't exist.",
                           Error::Error));
  EXPECT_TRUE(
      log.Contains(std::string(RewardManager::className) + ": Tried rewarding null reward, ignoring...", Error::Error));
  // The null entry does not spoil the list: the valid gold entry is still sent.
  ASSERT_EQ(grants.size(), 1u);
  EXPECT_EQ(grants[0].optimistic, (ItemAmounts{{"GOLD", 4}}));
}

TEST_F(RewardManagerTest, ShowingStackedRewardsOpensOneScreenAndAnEmptyStackCompletesAtOnce) {
  int done = 0;
  // The callback has to run inside the call, as there is no screen whose closing could run it
  // later. A caller chaining its next step on it would otherwise wait forever.
  RewardManager::ShowAllStackedRewards([&] { ++done; });
  EXPECT_EQ(done, 1);
  EXPECT_EQ(Queued(), 0u);
  RewardManager::ShowRewards(
      {}, [&] { ++done; }, "", false);
  EXPECT_EQ(done, 2);
  EXPECT_EQ(Queued(), 0u);

  // Direct showing (a mailbox claim) shows currencies like any other item.
  RewardManager::ShowRewards(
      Rewards{{Item("GOLD"), 30}}, [&] { ++done; }, "", false);
  ASSERT_NE(Head(), nullptr);
  EXPECT_EQ(Head()->amountText->Text(), "30");
}

TEST_F(RewardManagerTest, AClaimedNewAvatarIsShownAndRewardsOwnedBeforeTheClaimShowNothing) {
  int done = 0;
  // The alien is new to the player and the bear is not, so one achievement covers both outcomes of
  // the ownership filter.
  Achievement fresh = Claimed(11, {{"AVATAR_ALIEN", 1}, {"AVATAR_BEAR", 1}});
  GrantClaim(fresh);
  // This call edits the achievement it is given: rewards owned before the claim are removed from
  // the list, which the size check below relies on.
  RewardManager::HandleClaimedAchievementVisuals(fresh, Feedback::INSTANT, [&] { ++done; });
  ASSERT_NE(Head(), nullptr);
  EXPECT_EQ(Head()->itemNameText->Text(), "Alien");
  EXPECT_EQ(Head()->descriptionText->Text(), "Achievement 11") << "the description replaces the item's";
  EXPECT_EQ(fresh.rewards.size(), 1u) << "the owned bear is filtered out";
  // With a screen open the callback waits; it does not run until that screen is done.
  EXPECT_EQ(done, 0);

  Achievement owned = Claimed(12, {{"AVATAR_BEAR", 1}});
  GrantClaim(owned);
  RewardManager::HandleClaimedAchievementVisuals(owned, Feedback::INSTANT, [&] { ++done; });
  EXPECT_EQ(done, 1) << "nothing to show completes at once";
  // The one queued screen is still the alien's from the first claim.
  EXPECT_EQ(Queued(), 1u);

  // The cat is new and would be shown under INSTANT, so an unchanged queue is due to NONE and not
  // to the ownership filter.
  Achievement none = Claimed(13, {{"AVATAR_CAT", 1}});
  GrantClaim(none);
  RewardManager::HandleClaimedAchievementVisuals(none, Feedback::NONE, [&] { ++done; });
  EXPECT_EQ(done, 2) << "NONE shows nothing and still completes";
  EXPECT_EQ(Queued(), 1u);
}

TEST_F(RewardManagerTest, DelayedAchievementsStackOnceAndShowOneAfterAnotherInStackingOrder) {
  std::vector<std::string> shown;
  std::vector<GI::RewardServices::Action> closeShown;
  // Replaces the popup with a recorder that keeps the continuation instead of running it, so the
  // test decides when each popup closes.
  manager->displayAchievementPopup = [&](const Achievement& achievement, GI::RewardServices::Action next) {
    shown.push_back(achievement.description);
    closeShown.push_back(std::move(next));
  };
  // Id 21 comes twice, with 22 between, so the duplicate is not simply next to its first copy. Two
  // entries remain, in the order 21, 22. Gold was held before the claims, yet these achievements
  // are still stacked.
  for (int id : {21, 22, 21}) {
    Achievement claim = Claimed(id, {{"GOLD", 10}});
    GrantClaim(claim);
    int done = 0;
    RewardManager::HandleClaimedAchievementVisuals(claim, Feedback::DELAYED, [&] { ++done; });
    EXPECT_EQ(done, 1) << "a stacked achievement lets its caller go on";
  }
  ASSERT_EQ(RewardManager::AchievementsToShow().size(), 2u) << "the same achievement is kept once";

  int finished = 0;
  RewardManager::ShowAllStackedAchievements([&] { ++finished; });
  EXPECT_EQ(shown, (std::vector<std::string>{"Achievement 21"}));
  closeShown.back()();
  EXPECT_EQ(shown, (std::vector<std::string>{"Achievement 21", "Achievement 22"})) << "the next only after the first";
  EXPECT_EQ(finished, 0);
  closeShown.back()();
  EXPECT_EQ(finished, 1);
  EXPECT_TRUE(RewardManager::AchievementsToShow().empty());

  // Automatic display shows a delayed claim at once, on the quest screen for a daily one.
  RewardManager::SetShowAchievementsAutomatic(true);
  // The recorder installed above opens no screen, so the head screen found below was not opened
  // through displayAchievementPopup.
  Achievement daily = Claimed(31, {{"GOLD", 15}}, Achievement::AchievementType::Daily);
  GrantClaim(daily);
  RewardManager::HandleClaimedAchievementVisuals(daily, Feedback::DELAYED, nullptr);
  ASSERT_NE(Head(), nullptr);
  EXPECT_EQ(Head()->GetSceneObject().GetComponentInChildren<Platform::UI::Label>(true)->Text(), "QUEST COMPLETE!");
  // Clearing the stack also removes the screen already opened for the daily claim, which leaves
  // the queue empty.
  RewardManager::ClearAllStackedAchievements();
  EXPECT_EQ(Queued(), 0u);
}

TEST_F(RewardManagerTest, ALevelRewardValidatesOnceGrantsItsCauseAndCopiesWithItsClaimHook) {
  TestSupport::LogCapture log;
  // The null sits in the middle so that its removal moves the duck from index 2 to index 1.
  RewardManager::LevelReward reward({{Item("GOLD"), 5}, {nullptr, 1}, {Item("AVATAR_DUCK"), 1}}, "level", "lv-1");
  int claimed = 0;
  // The hook is held by shared pointer, so a copy of the reward can run the very same function and
  // raise the same counter.
  reward.AddOnClaimed(std::make_shared<const std::function<void()>>([&] { ++claimed; }));
  // Reading the rewards is what triggers validation: the null entry is logged and removed, and the
  // reward is then marked as validated.
  const auto shown = reward.Rewards();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[1].item, "AVATAR_DUCK");
  EXPECT_EQ(log.Count(std::string(::TambleEngine::Utility::TypeName<RewardManager::LevelReward>()) +
                      ": Found null reward, removing from rewards."),
            1u);
  EXPECT_TRUE(reward.HasValidatedRewards());

  // Claims through a GI::LevelReward reference, so the call has to reach the grant made by
  // RewardManager::LevelReward.
  GI::LevelReward& asRecordHoldsIt = reward;
  asRecordHoldsIt.Claim(false);
  ASSERT_EQ(grants.size(), 1u);
  EXPECT_EQ(grants[0].cause, "level");
  EXPECT_EQ(grants[0].id, "lv-1");
  EXPECT_EQ(grants[0].optimistic, (ItemAmounts{{"GOLD", 5}, {"AVATAR_DUCK", 1}}));
  EXPECT_EQ(claimed, 1);

  // The copy has its own item list, taken after the null was removed, but starts unvalidated. Only
  // the claim hook is shared with the original.
  const auto copy = RewardManager::LevelReward::Copy(&reward);
  EXPECT_FALSE(copy->HasValidatedRewards());
  EXPECT_EQ(Keys(copy->RewardItems()), (std::vector<std::string>{"GOLD", "AVATAR_DUCK"}));
  EXPECT_NE(&copy->RewardItems(), &reward.RewardItems());
  copy->RunOnClaimed();
  EXPECT_EQ(claimed, 2) << "the same claim hook";

  // Copying null gives a usable empty reward and not a null pointer, so callers can claim it
  // without a check.
  const auto empty = RewardManager::LevelReward::Copy(nullptr);
  EXPECT_TRUE(empty->RewardItems().empty());
  EXPECT_TRUE(empty->onClaimed.empty());
  empty->Claim(false);
  EXPECT_EQ(grants.size(), 1u) << "nothing to grant sends nothing";
}

TEST_F(RewardManagerTest, RewardsReadFromTheCatalogAndTheirBrokenFormsNeverQuit) {
  TestSupport::LogCapture log;
  const RewardManager::Reward good(nlohmann::ordered_json{{"id", "GEM"}, {"amount", 3}});
  EXPECT_EQ(good.InventoryItem(), Item("GEM"));
  EXPECT_EQ(good.ItemAmount(), 3);
  // An unknown id leaves the item null but is not counted as invalid data: the three messages
  // counted below belong to the three malformed objects.
  EXPECT_FALSE(RewardManager::Reward(nlohmann::ordered_json{{"id", "NO_SUCH_ITEM"}, {"amount", 3}}).InventoryItem());
  // The three forms are a missing amount, a missing id, and an id that is a number where a string
  // is expected. Each yields a null item and one log entry.
  for (const auto& broken : {nlohmann::ordered_json{{"id", "GEM"}}, nlohmann::ordered_json{{"amount", 2}},
                             nlohmann::ordered_json{{"id", 4}, {"amount", 2}}}) {
    EXPECT_FALSE(RewardManager::Reward(broken).InventoryItem()) << broken.dump();
  }
  EXPECT_EQ(log.Count("Invalid reward data!"), 3u);

  RewardManager::RewardData data;
  data.key = "GEM";
  data.amount = 2;
  // The first read fixes the pair at GEM and 2; later changes to key or amount no longer reach it.
  // Set both fields before the first read.
  const auto pair = data.KeyAndAmount();
  data.key = "GOLD";
  data.amount = 9;
  EXPECT_EQ(data.KeyAndAmount(), pair) << "built on the first read";
  EXPECT_EQ(RewardManager::Play::GetLevelCoinWorth(), 5);
  EXPECT_EQ(RewardManager::Play::GetStarCoinWorth(), 5);
}

TEST_F(RewardManagerTest, AManagerSetUpWithoutItsCoinSaysSo) {
  TestSupport::LogCapture log;
  // Added by code with nothing assigned, so Init meets the missing coin and has to log it.
  auto& loose = Platform::Engine::SceneObject::Create("LooseRewardManager")->AddComponent<RewardManager>();
  loose.Init();
  EXPECT_TRUE(log.Contains(std::string(RewardManager::className) + ": Missing variable.", Error::Error));
}

TEST_F(RewardManagerTest, TheManagerIsTheGamesRewardServicesAndFindsItsCoin) {
  EXPECT_EQ(RewardManager::CoinItem(), Item("GOLD"));
  // Goes through the RewardServices interface, not the manager's static methods. The gold in the
  // list is dropped from both the stack and the badges.
  RewardServices::Current().RegisterRewardsToShow({{Item("AVATAR_PIG"), 1}, {Item("GOLD"), 1}}, true);
  EXPECT_EQ(Keys(RewardManager::RewardsToShow()), (std::vector<std::string>{"AVATAR_PIG"}));
  EXPECT_EQ(Badges(), (std::vector<std::string>{"AVATAR_PIG"}));
}

}  // namespace
}  // namespace RewardTest
