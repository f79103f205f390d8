// What the bookkeeping of a finished run needs of the layers above the play
// page: the player's creations and beaten levels (online), the tutorial
// flags, the rank, the achievements, the level rewards and the daily group
// (progression). The program installs the game's own; until then
// RecordingFinishLevelServices keeps the beaten levels and the rank itself
// and notes every other call, so that a run can be followed end to end.
// Main thread only.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "shell/pages/LevelReward.h"

namespace TambleEngine::GraphicalInterface {

class FinishLevelServices {
public:
  // User::PlayInformation::BeatLevels::LevelData.
  struct LevelCompletion {
    std::string completionDate;
    bool star1Completed = false;
    bool star2Completed = false;
    bool star3Completed = false;
  };
  // RankManager::RankState.
  struct RankState {
    int rank = 1;
    int XP = 0;
  };
  // InstructionStateManager::Value.
  enum class StateValue { NONE = 0, STARTED = 1, FINISHED = 2 };
  using Rewards = std::vector<LevelReward::Reward>;

  virtual ~FinishLevelServices() = default;

  // Whether the player's user record lists the level among its creations.
  virtual bool IsOwnLevel(const std::string& uuid) = 0;
  // User::PlayInformation GetBeatenLevel / SetBeatenLevel (campaign or user level).
  virtual std::optional<LevelCompletion> GetBeatenLevel(const std::string& uuid) = 0;
  virtual void SetBeatenLevel(const std::string& uuid, const LevelCompletion& record, bool campaign) = 0;
  // RewardManager::ClearAllStackedRewards and RegisterRewardsToShow (new items pinged).
  virtual void ClearAllStackedRewards() = 0;
  virtual void RegisterRewardsToShow(const Rewards& rewards) = 0;
  // LevelReward::Claim of the run's items: the cloud grants `id` of `cause`
  // once and prices it itself; the reward's own claimed action runs after.
  // `credited` learns the coins the cloud paid, or nothing when it refused.
  virtual void ClaimLevelReward(const Rewards& rewards, const std::string& cause, const std::string& id,
                                const LevelReward* reward, std::function<void(std::optional<int>)> credited) = 0;
  // RewardManager::CoinItem.
  virtual std::string CoinItem() { return "GOLD"; }
  // InstructionStateManager GetDictValue / SetDictValue (analytics on).
  virtual StateValue GetTutorialState(const std::string& key) = 0;
  virtual void SetTutorialState(const std::string& key, StateValue value) = 0;
  // RankManager::GetCurrentRankState and AddXP(type, false, false, levelKey).
  virtual RankState CurrentRankState() = 0;
  virtual void AddXP(const std::string& type, const std::string& levelKey) = 0;
  // AchievementManager::UpdateAchievementProgress with change 1, no instant
  // feedback and no callback.
  virtual void UpdateAchievementProgress(const std::vector<int>& ids) = 0;
  // DailyLevelGroupHandler of the current group: GetNumberCompletedDailyLevels
  // and TrySetDailyLevelCompleted.
  virtual int NumberCompletedDailyLevels() = 0;
  virtual bool TrySetDailyLevelCompleted(const std::string& uuid) = 0;
  // StatisticsManager: the recorder's name and the texts of its fixed-step
  // and frame measurements.
  virtual std::string StatisticsName() { return {}; }
  virtual std::string FixedUpdateMeasurement() { return {}; }
  virtual std::string UpdateMeasurement() { return {}; }

  static FinishLevelServices& Current();
  // None puts a fresh recording stand-in back.
  static void Install(std::unique_ptr<FinishLevelServices> services);
};

// Keeps beaten levels, the tutorial flags, the rank (each gain adds 10 XP)
// and the daily completions in its fields, and notes each call as one line
// ("AddXP newLevel uuid", "Claim level uuid#12 GOLD 15").
class RecordingFinishLevelServices : public FinishLevelServices {
public:
  bool IsOwnLevel(const std::string& uuid) override { return creations.contains(uuid); }
  std::optional<LevelCompletion> GetBeatenLevel(const std::string& uuid) override;
  void SetBeatenLevel(const std::string& uuid, const LevelCompletion& record, bool campaign) override;
  void ClearAllStackedRewards() override { journal.push_back("ClearAllStackedRewards"); }
  void RegisterRewardsToShow(const Rewards& rewards) override;
  // Credits the claimed coins at once, or refuses when `refuseClaims` is set.
  void ClaimLevelReward(const Rewards& rewards, const std::string& cause, const std::string& id,
                        const LevelReward* reward, std::function<void(std::optional<int>)> credited) override;
  StateValue GetTutorialState(const std::string& key) override;
  void SetTutorialState(const std::string& key, StateValue value) override;
  RankState CurrentRankState() override { return rank; }
  void AddXP(const std::string& type, const std::string& levelKey) override;
  void UpdateAchievementProgress(const std::vector<int>& ids) override;
  int NumberCompletedDailyLevels() override { return static_cast<int>(dailyCompleted.size()); }
  bool TrySetDailyLevelCompleted(const std::string& uuid) override;

  // Lines that start with `prefix`.
  int Count(const std::string& prefix) const;

  std::set<std::string> creations;
  std::map<std::string, LevelCompletion> beaten;
  std::map<std::string, StateValue> states;
  RankState rank;
  // The daily group: its levels and those completed; refused marks fail.
  std::set<std::string> dailyCompleted;
  bool refuseDailyCompleted = false;
  bool refuseClaims = false;
  std::vector<std::string> journal;
  // The last lists handed over.
  Rewards claimed;
  Rewards shown;
  std::vector<int> achievements;
};

}  // namespace TambleEngine::GraphicalInterface
