// One reward tier of a contest: what a player must reach ("Total Score",
// "Amount Levels Uploaded") and what the tier gives.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "progression/Events/EventManager.h"
#include "progression/Items/InventoryItem.h"

namespace TambleEngine::GraphicalInterface::Events {

class EventManager::TierReward {
public:
  static constexpr const char* className = "TambleEngine.GraphicalInterface.Events.EventManager+TierReward";
  enum class RequirementType { LevelTotalScore = 0, NrLevelsUploaded = 1 };
  struct Requirement {
    std::string ServerKey;
    std::string Name;
    RequirementType Type = RequirementType::LevelTotalScore;
    float Amount = 0;
  };
  using ItemPtr = std::shared_ptr<Items::InventoryItem>;
  using RewardEntry = std::pair<ItemPtr, int>;

  // False, with the error logged, when a requirement key is unknown.
  bool Set(const std::vector<std::pair<std::string, float>>& requirementDataList,
           const std::vector<std::pair<std::string, int>>& rewardDataList, int tierIndex, int tierDisplay);
  // False, with the error logged, for an unknown key; the known ones are kept.
  bool HandleRequirementList(const std::vector<std::pair<std::string, float>>& requirementDataList);
  // An unknown item key gives an entry without an item.
  void HandleRewardList(const std::vector<std::pair<std::string, int>>& rewardDataList);
  // True without a requirement of that type.
  bool IsRequirementMet(RequirementType requirementType, float amount) const;
  static const char* TypeName(RequirementType type);

  int TierIndex = 0;
  int TierDisplay = 1;
  std::vector<RewardEntry> RewardList;
  std::map<RequirementType, Requirement> RequirementDict;
};

}  // namespace TambleEngine::GraphicalInterface::Events
