// One authored group of built-in campaign levels: the levels in order with
// their level rewards, and the group reward. Re-granting what the player
// has beaten goes to the cloud's "campaign" cause, which pays each star and
// each reward once.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "shell/pages/CampaignLevelData.h"
#include "shell/pages/LevelReward.h"

namespace TambleEngine::GraphicalInterface {

// A campaign level's reward as the catalog's group record lists it.
class CampaignLevelReward : public LevelReward {
public:
  explicit CampaignLevelReward(std::vector<Reward> initialRewards) : rewards(std::move(initialRewards)) {}
  std::vector<Reward> Rewards() const override { return rewards; }

  const std::vector<Reward> rewards;
};

class CampaignLevelGroup {
public:
  using RewardData = std::pair<std::string, int>;
  using LevelPtr = std::shared_ptr<CampaignLevelData>;
  static constexpr const char* missingLevelText = "Failed fetching a campaign level";
  static constexpr const char* claimFailedText = "Tried claiming item but failed.";

  CampaignLevelGroup() = default;
  CampaignLevelGroup(std::string groupTypeName, RewardData groupReward, std::vector<LevelPtr> levels);

  int Count() const { return static_cast<int>(campaignLevelDataList.size()); }
  // The index must be in range.
  const LevelPtr& Item(int index) const { return campaignLevelDataList.at(static_cast<std::size_t>(index)); }
  // None, with the error dialog (not quitting), for a uuid outside the group.
  LevelPtr Item(const std::string& levelUUID) const;
  const RewardData& GroupReward() const { return groupRewardData; }
  // The cloud's id of the group claim: "group#" + the group's type.
  std::string GroupClaimId() const { return "group#" + typeName; }
  // Claims the level rewards of the beaten levels and, with every level
  // beaten, the group reward, all without stackable items.
  void ClaimCampaignRewardsRetroactively() const;

  std::string typeName;
  RewardData groupRewardData;
  std::vector<LevelPtr> campaignLevelDataList;
  std::map<std::string, LevelPtr> campaignLevelDataDict;
};

}  // namespace TambleEngine::GraphicalInterface
