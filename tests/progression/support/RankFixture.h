// The catalog fixture with a small rank table and achievement list, a
// recording reward service and recording cloud doubles for the rank and
// achievement managers, whose answers the test gives.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "progression/AchievementManager.h"
#include "progression/RankManager.h"
#include "progression/RewardServices.h"
#include "progression/support/CatalogFixture.h"

namespace ProgressionTest {

using TambleEngine::GraphicalInterface::AchievementManager;
using TambleEngine::GraphicalInterface::RankManager;
using TambleEngine::GraphicalInterface::RewardServices;

// Stands in for the reward services and writes a text line for each call instead of paying
// anything out. It shares one log with the two cloud doubles, so a test can check the order of
// grants, reports, writes and claims across both managers. The fixture below installs the doubles
// over the managers' static entry points, then loads a catalog small enough to work out by hand.
// Cloud answers wait in queues until the test calls them.
class RankRecordingRewards final : public RewardServices {
public:
  // Refers to the fixture's own vector, so this object must be uninstalled before the fixture is
  // destroyed.
  std::vector<std::string>& log;
  explicit RankRecordingRewards(std::vector<std::string>& into) : log(into) {}
  // A reward of 10 GOLD for cause "c" and id "2" gives "grant c 2: GOLDx10", or "grant c 2 retro:
  // GOLDx10" with ignoreStackable set. An empty list still logs the part up to the colon. The
  // action is dropped, so code that waits for it does not go on.
  void AddRewardUnsafe(const std::vector<Reward>& rewards, const std::string& cause, const std::string& id, bool,
                       bool ignoreStackable, Action) override {
    std::string line = "grant " + cause + " " + id + (ignoreStackable ? " retro" : "") + ":";
    for (const auto& reward : rewards)
      line += " " + reward.inventoryItem->key + "x" + std::to_string(reward.itemAmount);
    log.push_back(line);
  }
  void RegisterAchievementToShow(const Achievement& achievement) override {
    log.push_back("later " + std::to_string(achievement.id));
  }
  // Logs first and then finishes within the same call, so whatever done logs comes after this
  // line.
  void HandleClaimedAchievementVisuals(Achievement& achievement, VisualFeedback, Action done) override {
    log.push_back("claimed visuals " + std::to_string(achievement.id));
    if (done) done();
  }
};

class RecordingRankCloud final : public RankManager::Cloud {
public:
  std::vector<std::string>& log;
  // Unanswered reports, oldest first. Calling an entry plays the cloud's answer; the double
  // doesn't remove entries itself.
  std::deque<std::function<void(const TambleEngine::Json&)>> pending;
  explicit RecordingRankCloud(std::vector<std::string>& into) : log(into) {}
  void ReportExperience(const std::string& id, std::function<void(const TambleEngine::Json&)> onRank) override {
    log.push_back("report " + id);
    pending.push_back(std::move(onRank));
  }
};

class RecordingAchievementCloud final : public AchievementManager::Cloud {
public:
  // One batched write: the same change applies to every id, and the test picks the outcome by
  // calling one of the two callbacks.
  struct Write {
    std::vector<int> ids;
    int change = 0;
    std::function<void(const TambleEngine::Json&)> onRecord;
    std::function<void(const std::exception&)> onFailure;
  };
  std::vector<std::string>& log;
  std::deque<Write> writes;
  std::deque<std::function<void(std::exception_ptr)>> claims;
  explicit RecordingAchievementCloud(std::vector<std::string>& into) : log(into) {}
  // Ids 1 and 3 with change 2 give "write 1 3 +2". The plus sign is fixed text, so a change of -1
  // reads "+-1".
  void UpdateProgress(const std::vector<int>& ids, int change, std::function<void(const TambleEngine::Json&)> onRecord,
                      std::function<void(const std::exception&)> onFailure) override {
    std::string line = "write";
    for (const int id : ids) line += " " + std::to_string(id);
    log.push_back(line + " +" + std::to_string(change));
    writes.push_back({ids, change, std::move(onRecord), std::move(onFailure)});
  }
  void Claim(int id, std::function<void(std::exception_ptr)> done) override {
    log.push_back("claim " + std::to_string(id));
    claims.push_back(std::move(done));
  }
};

inline Json RankReward(const std::string& item, int amount) { return {{"item", item}, {"amount", amount}}; }

class RankFixture : public CatalogFixture {
protected:
  void SetUp() override {
    CatalogFixture::SetUp();
    // Registered before any catalog load, because grass.json refers to this asset by its path.
    auto asset = std::make_shared<TambleEngine::Items::StandardAssetItem>();
    asset->assetNameArray = {"Grass_Left"};
    TambleEngine::Items::ItemAssetStore::Register("Test/Grass", asset);
    // The rank manager is used through static calls, so its state could carry over from an earlier
    // test.
    RankManager::Reset();
    auto rankCloud = std::make_unique<RecordingRankCloud>(log);
    // The plain pointer is taken before the move, which leaves the unique_ptr empty. It is
    // borrowed and must not be used after TearDown.
    rankCloudDouble = rankCloud.get();
    RankManager::SetCloud(std::move(rankCloud));
    auto achievementCloud = std::make_unique<RecordingAchievementCloud>(log);
    achievementCloudDouble = achievementCloud.get();
    AchievementManager::SetCloud(std::move(achievementCloud));
    RewardServices::Install(std::make_unique<RankRecordingRewards>(log));
  }
  // The doubles refer to the log, a member of this fixture, so they are taken out while it still
  // exists. The base fixture goes last, as it was set up first.
  void TearDown() override {
    RewardServices::Install(nullptr);
    RankManager::Reset();
    AchievementManager::SetCloud(nullptr);
    CatalogFixture::TearDown();
  }

  // Ranks needing 100, 200 and 300 (the highest is 4): leaving rank 1 pays
  // GOLD, rank 2 a grass piece, rank 3 an item the catalog lacks.
  void LoadRankCatalog(const Json& ranks = Json()) {
    // Only a null argument selects the default table; an empty array is used as given.
    const Json table = ranks.is_null() ? Json::array({{{"xpToNext", 100}, {"rewards", {RankReward("GOLD", 10)}}},
                                                      {{"xpToNext", 200}, {"rewards", {RankReward("GRASS", 1)}}},
                                                      {{"xpToNext", 300}, {"rewards", {RankReward("GONE", 1)}}}})
                                       : ranks;
    // 350 is more than the first two steps together (100 + 200 = 300) but less than all three
    // (600), so a single gain can span two ranks. 10 stays below even the first step.
    const Json gains = {{"newLevel", {{"XP", 350}, {"info", "New!"}}}, {"oldLevel", {{"XP", 10}, {"info", "Again!"}}}};
    // Achievement rewards name their item under "id", while rank rewards use "item". The goals 1,
    // 2 and 3 differ so that one change can complete some achievements and leave others open.
    const Json achievements = {
        {"Regular",
         Json::array(
             {{{"id", 1},
               {"title", "First"},
               {"desc", "Do it once."},
               {"goal", 1},
               {"rewards", Json::array({{{"id", "GOLD"}, {"amount", 5}}})}},
              {{"id", 2}, {"title", "Second"}, {"desc", "Do it twice."}, {"goal", 2}, {"rewards", Json::array()}},
              {{"id", 3}, {"title", "Third"}, {"desc", "Thrice."}, {"goal", 3}, {"rewards", Json::array()}}})},
        {"Daily",
         Json::array({{{"id", 9}, {"title", "Daily"}, {"desc", "Today."}, {"goal", 1}, {"rewards", Json::array()}}})},
        {"Weekly", Json::array()}};
    // A fatal assertion leaves only this helper; the calling test runs on unless it checks for the
    // failure itself.
    ASSERT_FALSE(
        Load({{"gold.json", Record("GOLD", {"Currency"}, "CURRENCY", {{"CustomData", {{"asset", "Test/Gold"}}}})},
              {"grass.json", Record("GRASS", {"StandardAsset"}, "INVENTORYITEM",
                                    {{"CustomData", {{"asset", "Test/Grass"}, {"desc", "Grass"}}}})},
              {"ranks.json", Record("RANK_INFO", {}, "METADATA", {{"CustomData", {{"ranks", table}}}})},
              {"gains.json", Record("XP_GAIN", {}, "METADATA", {{"CustomData", gains}})},
              {"achievements.json", Record("ACHIEVEMENT_LIST", {}, "METADATA", {{"CustomData", achievements}})}}));
  }

  std::vector<std::string> log;
  RecordingRankCloud* rankCloudDouble = nullptr;
  RecordingAchievementCloud* achievementCloudDouble = nullptr;
};

}  // namespace ProgressionTest
