// The bookkeeping of a finished run: what Set stores, pays, grants and
// reports for each kind of run, through recording services.
#include <gtest/gtest.h>

#include <memory>

#include "foundation/support/LogCapture.h"
#include "play_screen/FinishLevelManager.h"
#include "play_screen/PlayPageServices.h"

namespace {

namespace GI = TambleEngine::GraphicalInterface;
using Manager = GI::FinishLevelManager;
using FinishData = Manager::FinishData;
using SessionType = Manager::SessionType;
using CompletionState = Manager::CompletionState;
using Reward = GI::LevelReward::Reward;
using RewardList = std::vector<Reward>;
using Pairs = std::vector<std::pair<std::string, int>>;

// Runs finished levels through the manager and checks what reaches the services. The fixture
// installs recording services that note each call in a journal and hold the state a later run
// reads back, such as beaten levels. Run only builds a record, whose stars are worked out at
// construction; Finish also passes it to Set, which stores, pays and reports. A second Finish in
// the same test is therefore a replay of the same level. The last test works without the fixture
// and checks the analytics of records that are never passed to Set.
class Level final : public TambleEngine::BaseMetaData {
public:
  // Holds the callback instead of answering, so that a test decides when the avatar arrives. A
  // later fetch overwrites it, so a test that needs an earlier one must move it out first.
  void FetchAvatarSprite(AvatarCallback callback) override { pending = std::move(callback); }
  void FetchThumbnail(ThumbnailCallback, bool) override {}
  AvatarCallback pending;
};

// A reward with a fixed list. Rewards returns a copy, and `items` is public so that a test can
// check that the original list was left alone.
class ItemsReward final : public GI::LevelReward {
public:
  explicit ItemsReward(RewardList initialItems) : items(std::move(initialItems)) {}
  RewardList Rewards() const override { return items; }
  RewardList items;
};

// Turns rewards into plain pairs, which compare with literal lists and print readably when a check
// fails.
Pairs Of(const RewardList& rewards) {
  Pairs pairs;
  for (const auto& [item, amount] : rewards) pairs.emplace_back(item, amount);
  return pairs;
}

// Gives each test fresh recording services and one level by another maker. The level is foreign
// because its uuid is not among the services' creations; a test makes it the player's own by
// adding it there.
class FinishLevelSetTest : public ::testing::Test {
protected:
  void SetUp() override {
    auto recording = std::make_unique<GI::RecordingFinishLevelServices>();
    // The raw pointer is taken before the object is moved into Install. It is for looking only and
    // must not be used after TearDown installs null.
    services = recording.get();
    GI::FinishLevelServices::Install(std::move(recording));
    auto recordingPage = std::make_unique<GI::RecordingPlayPageServices>();
    page = recordingPage.get();
    GI::PlayPageServices::Install(std::move(recordingPage));
    level->uuid = "levels/other/hop.lvl";
    level->name = "Hop";
    level->type = "Platform_ADVANCED";
    level->creatorUsername = "Maker";
  }
  void TearDown() override {
    // The last record is static and would otherwise be carried into the next test.
    Manager::finishData.reset();
    GI::FinishLevelServices::Install(nullptr);
    GI::PlayPageServices::Install(nullptr);
  }

  // A run of 20 s that gathered `collected` of 10 collectables.
  std::shared_ptr<FinishData> Run(bool won, int collected, SessionType type = SessionType::USERLEVEL,
                                  std::shared_ptr<GI::LevelReward> reward = nullptr) {
    // Ten collectables make the star marks easy to read: 5 reaches star 2, 10 reaches star 3. The
    // 20 s play no part in the stars.
    return std::make_shared<FinishData>(FinishData::Run{won, collected, 10, 20.0F}, type, level, std::move(reward),
                                        "Hop", false, 0);
  }
  std::shared_ptr<FinishData> Finish(bool won, int collected, SessionType type = SessionType::USERLEVEL,
                                     std::shared_ptr<GI::LevelReward> reward = nullptr) {
    std::shared_ptr<FinishData> record = Run(won, collected, type, std::move(reward));
    Manager::Set(record);
    return record;
  }
  // Compares whole journal lines, so the text must be the full entry with its exact spaces.
  int PageCount(const std::string& line) const {
    return static_cast<int>(std::count(page->journal.begin(), page->journal.end(), line));
  }

  // Shared by the runs of a test. Changing its uuid between two runs makes the second a run of a
  // different level.
  std::shared_ptr<Level> level = std::make_shared<Level>();
  GI::RecordingFinishLevelServices* services = nullptr;
  GI::RecordingPlayPageServices* page = nullptr;
};

TEST_F(FinishLevelSetTest, AForeignLevelWonTwiceIsPaidForEachStarOnce) {
  const std::shared_ptr<FinishData> first = Finish(true, 5);
  EXPECT_EQ(Manager::finishData, first);
  EXPECT_EQ(first->nrNewStars, 2);
  EXPECT_EQ(first->levelCompletion, CompletionState::NEWLYCOMPLETED);
  // 5 of 10 collectables on a won run gives stars 1 and 2, so 5 + 2 * 5 = 15.
  EXPECT_EQ(first->totalCoinsGained, 15) << "5 for the first win and 5 for each of the two new stars";
  EXPECT_EQ(first->levelOnlyCoinsGained, 15);
  EXPECT_EQ(services->Count("AddXP newLevel levels/other/hop.lvl"), 1);
  EXPECT_EQ(services->Count("Claim level levels/other/hop.lvl#12 GOLD 15"), 1);
  EXPECT_EQ(services->achievements, (std::vector<int>{2110, 2111, 2112, 2220, 2221, 2222, 2223, 2224}));
  EXPECT_EQ(PageCount("RegisterPlayOrWin levels/other/hop.lvl win highscore"), 1);
  EXPECT_EQ(Of(services->shown), (Pairs{{"GOLD", 15}}));
  EXPECT_EQ(first->rankStateAfterPlay.XP, first->rankStateBeforePlay.XP + 10);
  ASSERT_TRUE(services->beaten.contains(level->uuid));
  EXPECT_TRUE(services->beaten[level->uuid].star2Completed);
  EXPECT_FALSE(services->beaten[level->uuid].star3Completed);
  EXPECT_EQ(services->journal.front(), "ClearAllStackedRewards") << "an earlier run's stacked rewards go first";

  // Only the journal is emptied. The beaten level stays stored, and that is what makes the next
  // run a replay.
  services->journal.clear();
  const std::shared_ptr<FinishData> again = Finish(true, 10);
  EXPECT_TRUE(again->isBeatenPreviously);
  EXPECT_EQ(again->levelCompletion, CompletionState::COMPLETED);
  EXPECT_TRUE(again->stars[0].IsCompleted());
  EXPECT_EQ(again->stars[2].completionState, CompletionState::NEWLYCOMPLETED);
  EXPECT_EQ(again->nrNewStars, 1);
  // The 5 for a first win is not paid again, and neither are stars 1 and 2.
  EXPECT_EQ(again->totalCoinsGained, 5) << "star 3 only";
  EXPECT_EQ(services->Count("AddXP oldLevel levels/other/hop.lvl"), 1);
  EXPECT_EQ(services->Count("AddXP newLevel"), 0);
  // The digits after # name the stars held after the run, not just the new ones: #12 before, #123
  // now, though only star 3 is paid.
  EXPECT_EQ(services->Count("Claim level levels/other/hop.lvl#123 GOLD 5"), 1);
  // The list holds the latest update only, so the first run's numbers are gone without being
  // cleared.
  EXPECT_EQ(services->achievements, (std::vector<int>{2120, 2121, 2122})) << "all stars, one of them new";
}

TEST_F(FinishLevelSetTest, AClassicLevelAdvancesTheClassicFirstWinsToo) {
  level->type = "Platform_CLASSIC";
  Finish(true, 5);
  // The same eight as for any first win with two new stars, followed by four for the classic type.
  EXPECT_EQ(services->achievements,
            (std::vector<int>{2110, 2111, 2112, 2220, 2221, 2222, 2223, 2224, 2211, 2212, 2213, 2214}));
}

TEST_F(FinishLevelSetTest, TheOwnLevelIsStoredButEarnsNothing) {
  // Ownership is decided by the uuid being among the player's creations, so this must be set
  // before the record is built.
  services->creations.insert(level->uuid);
  const std::shared_ptr<FinishData> record = Finish(true, 10);
  EXPECT_TRUE(record->isOwnLevel);
  EXPECT_EQ(record->totalCoinsGained, 0);
  EXPECT_EQ(services->Count("AddXP"), 0);
  EXPECT_EQ(services->Count("Claim"), 0);
  EXPECT_EQ(services->Count("UpdateAchievementProgress"), 0);
  // The result is still stored, once, under the user's levels; only experience, coins and
  // achievements are held back.
  EXPECT_EQ(services->Count("SetBeatenLevel levels/other/hop.lvl user"), 1);
}

TEST_F(FinishLevelSetTest, APauseMenuExitStoresNothingYetReportsItsNewStar) {
  // Not won, but with half the collectables, so star 2 is met while star 1 is not. The star is
  // counted in the record and in the analytics, yet nothing is stored or paid for it.
  const std::shared_ptr<FinishData> record = Finish(false, 5);
  EXPECT_EQ(record->nrNewStars, 1) << "star 2 needs no win";
  EXPECT_TRUE(services->beaten.empty());
  EXPECT_EQ(services->Count("AddXP"), 0);
  EXPECT_EQ(services->Count("Claim"), 0);
  EXPECT_EQ(PageCount("RegisterPlayOrWin levels/other/hop.lvl win highscore"), 0);
  EXPECT_EQ(record->totalCoinsGained, 0);
  EXPECT_EQ(Of(services->shown), (Pairs{{"GOLD", 0}})) << "the coin entry is shown, also with no coins";
  EXPECT_EQ(record->AnalyticsProperties(nullptr)["stars_num"], 1);
  EXPECT_EQ(record->AnalyticsProperties(nullptr)["end_type"], "Exit");
}

TEST_F(FinishLevelSetTest, ACampaignLevelWonAgainGivesNoExperienceAndClaimsAsCampaign) {
  const auto reward = std::make_shared<ItemsReward>(RewardList{{"Avatar_Fox", 1}});
  Finish(true, 10, SessionType::CAMPAIGN, reward);
  EXPECT_EQ(services->Count("SetBeatenLevel levels/other/hop.lvl campaign"), 1);
  // 5 for the win and 3 * 5 for the stars make 20 coins, claimed together with the reward's own
  // item in a single claim.
  EXPECT_EQ(services->Count("Claim campaign levels/other/hop.lvl#123 Avatar_Fox 1 GOLD 20"), 1);
  EXPECT_EQ(services->Count("UpdateAchievementProgress"), 0) << "campaign wins are not first wins";
  EXPECT_EQ(PageCount("RegisterPlayOrWin levels/other/hop.lvl win highscore"), 0);
  services->journal.clear();
  const std::shared_ptr<FinishData> again = Finish(true, 10, SessionType::CAMPAIGN, reward);
  EXPECT_EQ(services->Count("AddXP"), 0);
  EXPECT_EQ(services->Count("Claim"), 0) << "no new star, and the reward items of a beaten level drop";
  // The reward object is still there on a replay, only with an empty list, so it can be read
  // without a null check.
  EXPECT_EQ(again->levelReward->Rewards().size(), 0u);
}

TEST_F(FinishLevelSetTest, TheRewardsCoinEntryJoinsTheRunsCoins) {
  bool claimed = false;
  // The coin entry stands in the middle, so that the checks below show it being taken out and the
  // remaining items keeping their order.
  const auto reward = std::make_shared<ItemsReward>(RewardList{{"Gem", 2}, {"GOLD", 7}, {"Hat", 1}});
  reward->AddOnClaimed(std::make_shared<const std::function<void()>>([&] { claimed = true; }));
  const std::shared_ptr<FinishData> record = Finish(true, 10, SessionType::USERLEVEL, reward);
  EXPECT_EQ(record->totalCoinsGained, 27) << "5 + 3 stars of 5 + the reward's 7";
  // Coins are claimed as one entry at the end: the reward's 7 is added to the run's 20 instead of
  // being claimed separately.
  EXPECT_EQ(Of(services->claimed), (Pairs{{"Gem", 2}, {"Hat", 1}, {"GOLD", 27}}));
  EXPECT_TRUE(claimed) << "the reward's own claimed action runs";
  EXPECT_EQ(Of(record->levelReward->Rewards()), (Pairs{{"Gem", 2}, {"Hat", 1}}));
  // Set takes the coin entry out of the record's own reward, not out of the object passed in,
  // which a later run may use again.
  EXPECT_EQ(reward->items.size(), 3u) << "the level's own reward is not changed";
  EXPECT_EQ(Of(services->shown), (Pairs{{"Gem", 2}, {"Hat", 1}, {"GOLD", 27}}));
}

TEST(FinishLevelRewardsToShow, TheMergedCoinEntryStandsWhereTheLastOneStood) {
  struct Case {
    RewardList items;
    int coins;
    Pairs shown;
  };
  // Every coin entry is added to the run's coins: 3 + 4 + 10 = 17 in the third case, placed
  // between Hat and Cap where the second entry stood. Without a coin entry the sum goes to the
  // end, even when it is 0. In the last case the only coin entry comes first, and the sum 3 + 1 =
  // 4 follows the Gem.
  const std::vector<Case> cases = {
      {{}, 0, {{"GOLD", 0}}},
      {{{"Gem", 1}}, 10, {{"Gem", 1}, {"GOLD", 10}}},
      {{{"Gem", 1}, {"GOLD", 3}, {"Hat", 1}, {"GOLD", 4}, {"Cap", 1}},
       10,
       {{"Gem", 1}, {"Hat", 1}, {"GOLD", 17}, {"Cap", 1}}},
      {{{"GOLD", 3}, {"Gem", 1}}, 1, {{"Gem", 1}, {"GOLD", 4}}},
  };
  for (const Case& c : cases) EXPECT_EQ(Of(Manager::RewardsToShow(c.items, c.coins, "GOLD")), c.shown);
}

TEST_F(FinishLevelSetTest, ADailyLevelWonIsMarkedAndARefusalIsLoggedWithoutStoppingTheRun) {
  page->dailyLevel = true;
  // One other level is already done today, so the count goes from 1 to 2 with this win.
  services->dailyCompleted = {"levels/other/a.lvl"};
  const std::shared_ptr<FinishData> record = Finish(true, 10);
  EXPECT_TRUE(record->isDailyLevel);
  EXPECT_EQ(record->prevCompletedDailyLevels, 1);
  EXPECT_EQ(record->completedDailyLevels, 2);

  services->refuseDailyCompleted = true;
  // A new uuid, so that the level is not yet among the completed ones and the service really is
  // asked. The refused win leaves the count at 2.
  level->uuid = "levels/other/b.lvl";
  TestSupport::LogCapture log;
  const std::shared_ptr<FinishData> refused = Finish(true, 10);
  EXPECT_EQ(log.Count("TambleEngine.GraphicalInterface.FinishLevelManager: Tried setting daily level completed but "
                      "failed."),
            1u);
  EXPECT_EQ(refused->completedDailyLevels, 2);
}

TEST_F(FinishLevelSetTest, TheDailyIntroductionFinishesOnAWonRun) {
  using Value = GI::FinishLevelServices::StateValue;
  services->states["ReadyToShowDailyLevelOnline"] = Value::STARTED;
  // A run that is not won must leave the introduction as it is. The won run after it has no
  // collectables, which shows that the win alone finishes it.
  Finish(false, 0);
  EXPECT_EQ(services->states["ReadyToShowDailyLevelOnline"], Value::STARTED);
  Finish(true, 0);
  EXPECT_EQ(services->states["ReadyToShowDailyLevelOnline"], Value::FINISHED);
}

TEST_F(FinishLevelSetTest, ALateAvatarReachesTheRecordThatAskedForIt) {
  const std::shared_ptr<FinishData> first = Finish(true, 10);
  // Taken out before the second run, whose own fetch would overwrite `pending`.
  Level::AvatarCallback firstFetch = std::move(level->pending);
  int readers = 0;
  first->GetCreatorAvatarThumbnail([&](const FinishData::SpritePtr&) { ++readers; });
  const std::shared_ptr<FinishData> second = Finish(true, 10);
  ASSERT_TRUE(firstFetch);
  // Called after the second record has become the current one: the callback belongs to the record
  // that made the fetch and must not deliver to Manager::finishData.
  firstFetch(nullptr, false);
  EXPECT_EQ(readers, 1) << "a failed fetch still runs the readers";
  EXPECT_EQ(Manager::finishData, second);
  // The fetch brought a null sprite, yet it counts as answered. Whether the avatar has come is
  // therefore kept apart from the sprite itself.
  first->GetCreatorAvatarThumbnail([&](const FinishData::SpritePtr&) { ++readers; });
  EXPECT_EQ(readers, 2) << "once there, a reader runs at once";
  int secondReaders = 0;
  second->GetCreatorAvatarThumbnail([&](const FinishData::SpritePtr&) { ++secondReaders; });
  EXPECT_EQ(secondReaders, 0) << "the second run's avatar has not come";
  EXPECT_EQ(second->creatorName, "Maker");
}

TEST_F(FinishLevelSetTest, OfflineRunsAndEditorTests) {
  // An editor test has no level and no reward, so both null pointers must be accepted when the
  // record is built and by Set.
  const auto editor = std::make_shared<FinishData>(FinishData::Run{true, 10, 10, 5.0F}, SessionType::EDITOR, nullptr,
                                                   nullptr, "Test", false, 0);
  Manager::Set(editor);
  EXPECT_TRUE(editor->isOwnLevel);
  EXPECT_TRUE(editor->canBePublished);
  // Stars in an editor test are completed but never newly completed, which keeps nrNewStars at 0
  // and leaves nothing to pay.
  EXPECT_EQ(editor->stars[2].completionState, CompletionState::COMPLETED);
  EXPECT_EQ(editor->nrNewStars, 0);
  EXPECT_TRUE(services->beaten.empty());
  // The two spaces are meant: without a level the uuid in the entry would be empty.
  EXPECT_EQ(PageCount("RegisterPlayOrWin  win highscore"), 0);
  const auto missing = std::make_shared<FinishData>(FinishData::Run{true, 9, 10, 5.0F}, SessionType::EDITOR, nullptr,
                                                    nullptr, "Test", false, 0);
  // Never passed to Set: whether a level can be published is already known once the record is
  // built.
  EXPECT_FALSE(missing->canBePublished) << "one collectable missing";
}

}  // namespace

namespace {

// Gives fixed measurements, so that the same texts can be looked for in the log and in the event.
class MeasuredServices final : public GI::RecordingFinishLevelServices {
public:
  std::string StatisticsName() override { return "Hop"; }
  std::string FixedUpdateMeasurement() override { return "FPS: 50 ; Frames dropped: 1"; }
  std::string UpdateMeasurement() override { return "FPS: 60 ; Frames dropped: 0"; }
};

TEST(FinishLevelAnalytics, TheReportLogsThePerformanceThenCarriesItInTheEvent) {
  GI::FinishLevelServices::Install(std::make_unique<MeasuredServices>());
  auto level = std::make_shared<Level>();
  level->uuid = "levels/other/hop.lvl";
  level->name = "Hop";
  // 3 of 10 is below half, so the win is the only star. The level's name and the shown name
  // differ, so that the checks can tell which one is reported.
  const FinishData record(FinishData::Run{true, 3, 10, 20.0F}, SessionType::USERLEVEL, level, nullptr, "Shown name",
                          false, 4);
  TestSupport::LogCapture log;
  record.SendAnalytics("game_end", nullptr);
  EXPECT_EQ(log.Count("Performance Report (Hop): "), 1u);
  EXPECT_EQ(log.Count("FPS: 50 ; Frames dropped: 1"), 1u);
  EXPECT_EQ(log.Count("FPS: 60 ; Frames dropped: 0"), 1u);
  const nlohmann::ordered_json properties = record.AnalyticsProperties(nullptr);
  EXPECT_EQ(properties["level_name"], "Hop") << "a shared level goes by its record's name";
  EXPECT_EQ(properties["failure_num"], 4);
  EXPECT_EQ(properties["stars_num"], 1) << "the new stars: the win, not half the collectables";
  EXPECT_EQ(properties["fixed_update"], "FPS: 50 ; Frames dropped: 1");
  EXPECT_EQ(properties["update"], "FPS: 60 ; Frames dropped: 0");
  const FinishData campaign(FinishData::Run{true, 3, 10, 20.0F}, SessionType::CAMPAIGN, level, nullptr, "Shown name",
                            false, 0);
  EXPECT_EQ(campaign.AnalyticsProperties(nullptr)["stage"], "Campaign");
  // The same level played as campaign is reported under the shown name instead of the one in its
  // record.
  EXPECT_EQ(campaign.AnalyticsProperties(nullptr)["level_name"], "Shown name");
  // No fixture cleans up here, so the test removes its own services.
  GI::FinishLevelServices::Install(nullptr);
}

}  // namespace
