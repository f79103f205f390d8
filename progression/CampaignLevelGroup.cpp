/*
 * Keeps a group's levels both in order and by uuid, and re-sends the reward claims for what the
 * player has already beaten. The retroactive claim walks the ordered list, sends one claim per
 * beaten level, and adds the group claim only if no level was left unbeaten. Claims are told apart
 * by ids built from the level uuid and its stars, or from the group type.
 */
#include "progression/CampaignLevelGroup.h"

#include <stdexcept>

#include "foundation/ErrorExceptionInterface.h"
#include "progression/DailyLevelServices.h"
#include "progression/Database/CatalogDatabase.h"
#include "progression/RewardServices.h"

namespace TambleEngine::GraphicalInterface {
namespace {

using ErrorHandler::ErrorExceptionInterface;

// Null when the catalog entry is not an inventory item, so callers must test the result.
std::shared_ptr<Items::InventoryItem> ItemOf(const std::string& key) {
  return std::dynamic_pointer_cast<Items::InventoryItem>(Database::CatalogDatabase::GetItemByKey(key));
}

// The stars of a beaten record as the cloud's id names them ("1", "12", "123", ...).
std::string Stars(const DailyLevelServices::Beaten& beaten) {
  // A beaten record counts as star 1 by itself; only stars 2 and 3 are read from it.
  std::string stars = "1";
  if (beaten.star2Completed) stars += '2';
  if (beaten.star3Completed) stars += '3';
  return stars;
}

}  // namespace

CampaignLevelGroup::CampaignLevelGroup(std::string groupTypeName, RewardData groupReward, std::vector<LevelPtr> levels)
    : typeName(std::move(groupTypeName)),
      groupRewardData(std::move(groupReward)),
      campaignLevelDataList(std::move(levels)) {
  // Null levels stay in the ordered list but are not indexed; of two levels sharing a uuid, the
  // later one is found by lookup.
  for (const auto& level : campaignLevelDataList)
    if (level) campaignLevelDataDict[level->uuid] = level;
}

CampaignLevelGroup::LevelPtr CampaignLevelGroup::Item(const std::string& levelUUID) const {
  const auto found = campaignLevelDataDict.find(levelUUID);
  if (found != campaignLevelDataDict.end()) return found->second;
  ErrorExceptionInterface::DoException(std::runtime_error(missingLevelText), false);
  return nullptr;
}

void CampaignLevelGroup::ClaimCampaignRewardsRetroactively() const {
  auto& rewards = RewardServices::Current();
  bool allBeaten = true;
  for (const auto& level : campaignLevelDataList) {
    // A null entry counts as unbeaten, so it holds back the group reward.
    const auto beaten = level ? DailyLevelServices::Current().GetBeatenLevel(level->uuid) : std::nullopt;
    if (!beaten) {
      allBeaten = false;
      continue;
    }
    const auto reward = level->LevelReward();
    std::vector<RewardServices::Reward> items;
    if (reward)
      for (const auto& [key, amount] : reward->Rewards())
        if (auto item = ItemOf(key)) items.push_back({std::move(item), amount});
    // The claim is sent even with no items, since the id also reports the stars: level "abc" with
    // stars 1 and 3 goes out as "abc#13". Reward keys that give no inventory item are left out of
    // the list.
    rewards.AddRewardUnsafe(items, "campaign", level->uuid + "#" + Stars(*beaten), false, true, {});
    if (reward) reward->RunOnClaimed();
  }
  if (!allBeaten || groupRewardData.first.empty()) return;
  auto item = ItemOf(groupRewardData.first);
  if (!item) {
    ErrorExceptionInterface::DoException(std::runtime_error(claimFailedText), false);
    return;
  }
  rewards.AddRewardUnsafe({{std::move(item), groupRewardData.second}}, "campaign", GroupClaimId(), false, true, {});
}

}  // namespace TambleEngine::GraphicalInterface
