// A set of daily levels that the player beats for one group reward: the
// levels in the order they were added, the reward, and how the reward is
// claimed of the cloud (the cause and id that name it there). Bad values
// are skipped with an error, never a reason to quit: a group without a
// usable reward refuses its claims. Main thread only.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "progression/DailyLevel.h"
#include "progression/Items/InventoryItem.h"

namespace TambleEngine {

class DailyLevelGroup {
public:
  static constexpr const char* className = "DailyLevelGroup";
  using RewardData = std::pair<std::string, int>;
  using Reward = std::pair<std::shared_ptr<Items::InventoryItem>, int>;
  using LevelPtr = std::shared_ptr<DailyLevel>;

  // How the group's reward is named to the cloud's grant.
  struct Claim {
    std::string cause;
    std::string id;
    // Whether the cloud says the reward was claimed; none when it does not say.
    std::optional<bool> claimed;
  };

  DailyLevelGroup() = default;
  DailyLevelGroup(const std::vector<LevelPtr>& dailyLevels, const std::optional<RewardData>& rewardData, Claim claim);

  // Adds the levels (an absent one or a uuid already held is skipped with an
  // error), sets the reward and its claim, then offers or re-grants a reward
  // that is already earned.
  void SetValues(const std::vector<LevelPtr>& dailyLevels, const std::optional<RewardData>& rewardData, Claim claim);
  bool IsReady() const { return !order_.empty(); }
  bool IsCompleted() const;
  // -1 (logged) before the group has levels.
  int GetCurrentNumberOfCompleted() const;
  LevelPtr GetDailyLevel(const std::string& uuid) const;
  std::vector<LevelPtr> GetDailyLevels(bool throwException) const;
  std::optional<Reward> GetCurrentReward() const;
  const Claim& GetClaim() const { return claim_; }
  // Grants the reward through the reward services (no reward screen,
  // stackable items included) once the group is completed.
  bool TryClaimReward();
  // For a group completed before it was filled: an unclaimed reward is
  // offered through the daily-reward flag, a claimed one sends nothing, and
  // one whose claim the cloud did not tell is granted without stackable items.
  void TryClaimCompletedRewardRetroactively();

private:
  void ValidateReward() const;

  std::vector<LevelPtr> order_;
  std::map<std::string, LevelPtr> levelDict_;
  std::optional<Reward> currentReward_;
  Claim claim_;
};

}  // namespace TambleEngine
