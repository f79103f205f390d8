/*
 * Fills one reward tier from its catalog data and tests amounts against its requirements. Set
 * starts both lists afresh and returns false if a requirement key is unknown, upon which ReadEvent
 * refuses the contest. IsRequirementMet then reads the requirements that were kept.
 */
#include "progression/Events/TierReward.h"

#include "foundation/Debug.h"
#include "progression/Events/EventServices.h"

namespace TambleEngine::GraphicalInterface::Events {

bool EventManager::TierReward::Set(const std::vector<std::pair<std::string, float>>& requirementDataList,
                                   const std::vector<std::pair<std::string, int>>& rewardDataList, int tierIndex,
                                   int tierDisplay) {
  TierIndex = tierIndex;
  TierDisplay = tierDisplay;
  // The result is held back so that the rewards are filled in even when a requirement is unknown.
  const bool known = HandleRequirementList(requirementDataList);
  HandleRewardList(rewardDataList);
  return known;
}

bool EventManager::TierReward::HandleRequirementList(
    const std::vector<std::pair<std::string, float>>& requirementDataList) {
  RequirementDict.clear();
  bool allKnown = true;
  for (const auto& [key, amount] : requirementDataList) {
    // Starts out as a total-score requirement; the other known key changes the type below.
    Requirement requirement{key, "", RequirementType::LevelTotalScore, amount};
    if (key == "LevelTotalScore") {
      requirement.Name = "Total Score";
    } else if (key == "LevelUploaded") {
      requirement.Name = "Amount Levels Uploaded";
      requirement.Type = RequirementType::NrLevelsUploaded;
    } else {
      // Left out with the tier's contest instead of ending the program.
      Debug::LogError(std::string(className) + ": Invalid tier reward requirement(" + key + "), quitting application.");
      Debug::LogError("Invalid tier reward requirement, quitting application...");
      allKnown = false;
      // Goes on with the next key, so each unknown one is logged, not just the first.
      continue;
    }
    // Holds one requirement per type; a later entry of the same type replaces the earlier one.
    RequirementDict[requirement.Type] = requirement;
  }
  return allKnown;
}

void EventManager::TierReward::HandleRewardList(const std::vector<std::pair<std::string, int>>& rewardDataList) {
  // Rewards keep the given order, and a key without an inventory item leaves a null item beside
  // its amount.
  RewardList.clear();
  for (const auto& [key, amount] : rewardDataList)
    RewardList.emplace_back(EventServices::Current().InventoryItem(key), amount);
}

bool EventManager::TierReward::IsRequirementMet(RequirementType requirementType, float amount) const {
  const auto found = RequirementDict.find(requirementType);
  if (found == RequirementDict.end()) {
    Debug::Log(std::string(className) + ": Requirement of type didn't exist (" + TypeName(requirementType) + ").");
    // A tier that does not ask for this type cannot fail on it.
    return true;
  }
  // The limit itself is enough: with 500 required, 500 passes and 499.5 does not.
  return amount >= found->second.Amount;
}

const char* EventManager::TierReward::TypeName(RequirementType type) {
  // The name of the type, not the catalog key: "LevelUploaded" in the catalog is
  // "NrLevelsUploaded" here.
  return type == RequirementType::LevelTotalScore ? "LevelTotalScore" : "NrLevelsUploaded";
}

}  // namespace TambleEngine::GraphicalInterface::Events
