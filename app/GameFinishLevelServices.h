// The bookkeeping of a finished run as the whole game gives it: the
// player's user record and play information, the tutorial flags, the rank,
// the achievements, the reward granting through the cloud and the daily
// group. The program installs it at start-up.
#pragma once

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "online/StatisticsManager.h"
#include "online/User.h"
#include "online/UserManager.h"
#include "play_screen/FinishLevelServices.h"
#include "progression/AchievementManager.h"
#include "progression/DailyLevelGroupHandler.h"
#include "progression/Database/CatalogDatabase.h"
#include "progression/InstructionStateManager.h"
#include "progression/RankManager.h"
#include "progression/RewardServices.h"

namespace TambleEngine::GraphicalInterface {

class GameFinishLevelServices : public FinishLevelServices {
public:
  using BeatenRecord = Network::User::PlayInformation::BeatLevels::LevelData;

  bool IsOwnLevel(const std::string& uuid) override {
    if (!Network::UserManager::User) return false;
    const std::vector<std::string>& creations = Network::UserManager::User->GetCreations();
    return std::find(creations.begin(), creations.end(), uuid) != creations.end();
  }
  std::optional<LevelCompletion> GetBeatenLevel(const std::string& uuid) override {
    const std::optional<BeatenRecord> beaten = Network::User::PlayInformation::GetBeatenLevel(uuid);
    if (!beaten) return std::nullopt;
    return LevelCompletion{beaten->completionDate, beaten->star1Completed, beaten->star2Completed,
                           beaten->star3Completed};
  }
  void SetBeatenLevel(const std::string& uuid, const LevelCompletion& record, bool campaign) override {
    using LevelType = Network::User::PlayInformation::LevelType;
    Network::User::PlayInformation::SetBeatenLevel(
        uuid, BeatenRecord{record.completionDate, record.star1Completed, record.star2Completed, record.star3Completed},
        campaign ? LevelType::CAMPAIGN : LevelType::USERLEVEL);
  }
  void ClearAllStackedRewards() override { RewardServices::Current().ClearAllStackedRewards(); }
  void RegisterRewardsToShow(const Rewards& rewards) override {
    RewardServices::Current().RegisterRewardsToShow(Items(rewards), true);
  }
  void ClaimLevelReward(const Rewards& rewards, const std::string& cause, const std::string& id,
                        const LevelReward* reward, std::function<void(std::optional<int>)> credited) override {
    // The cloud prices the claim itself; the items only show the player at once what it is due.
    // The coins are claimed with the rest: a claim without its stackables
    // would leave a coins-only reward unsent.
    RewardServices::Current().ClaimRewardUnsafe(
        Items(rewards), cause, id,
        [credited = std::move(credited), coinItem = CoinItem()](std::optional<RewardServices::Credited> paid) {
          if (!credited) return;
          if (!paid) return credited(std::nullopt);
          long long coins = 0;
          for (const auto& [key, amount] : *paid)
            if (key == coinItem) coins += amount;
          credited(static_cast<int>(coins));
        });
    if (reward) reward->RunOnClaimed();
  }
  StateValue GetTutorialState(const std::string& key) override {
    return static_cast<StateValue>(InstructionStateManager::GetDictValue(key));
  }
  void SetTutorialState(const std::string& key, StateValue value) override {
    InstructionStateManager::SetDictValue(key, static_cast<InstructionStateManager::Value>(value), true);
  }
  RankState CurrentRankState() override {
    const RankManager::RankState& state = RankManager::GetCurrentRankState();
    return {state.rank, state.XP};
  }
  void AddXP(const std::string& type, const std::string& levelKey) override {
    RankManager::AddXP(type, false, false, levelKey);
  }
  void UpdateAchievementProgress(const std::vector<int>& ids) override {
    if (AchievementManager* achievements = AchievementManager::Instance()) {
      achievements->UpdateAchievementProgress(ids, 1, false, {});
    }
  }
  int NumberCompletedDailyLevels() override { return DailyLevelGroupHandler::GetNumberCompletedDailyLevels(); }
  bool TrySetDailyLevelCompleted(const std::string& uuid) override {
    // A group that never came is a refusal, not a reason to quit the run.
    if (!DailyLevelGroupHandler::IsReady(std::nullopt, false)) return false;
    return DailyLevelGroupHandler::TrySetDailyLevelCompleted(uuid);
  }
  std::string StatisticsName() override { return ::StatisticsManager::Name(); }
  std::string FixedUpdateMeasurement() override {
    return ::StatisticsManager::FixedUpdatePerformanceMeasurement().ToString();
  }
  std::string UpdateMeasurement() override { return ::StatisticsManager::UpdatePerformanceMeasurement().ToString(); }

private:
  static std::vector<RewardServices::Reward> Items(const Rewards& rewards) {
    std::vector<RewardServices::Reward> items;
    for (const auto& [key, amount] : rewards) {
      auto item = std::dynamic_pointer_cast<Items::InventoryItem>(Database::CatalogDatabase::GetItemByKey(key));
      if (item) items.push_back({std::move(item), amount});
    }
    return items;
  }
};

}  // namespace TambleEngine::GraphicalInterface
