/*
 * Fills one reward line: the reward's key is looked up among the items the player owns, and the
 * picture and amount go to whichever of the two bound parts exist.
 */
#include "front_end/rewards/RewardVisual.h"

#include <string>

#include "foundation/Debug.h"
#include "front_end/rewards/RewardOwnership.h"
#include "front_end/rewards/RewardSprites.h"

namespace TambleEngine::GraphicalInterface {

void RewardVisual::Set(const Achievement::Reward& reward) {
  // Stored before the ownership check, so rewardData names the new reward even when the line keeps
  // showing the old one.
  rewardData = reward;
  const auto item = RewardOwnership::Owns(reward.itemKey) ? RewardOwnership::CatalogItem(reward.itemKey) : nullptr;
  if (!item) {
    Debug::LogError(std::string(className) +
                    ": The user hasn't been rewarded this item yet as it doesn't exist in the inventory. Make sure it "
                    "has been added first.");
    return;
  }
  if (image && item->SmallDisplayTexture()) image->SetSprite(RewardSprites::WholeTexture(item->SmallDisplayTexture()));
  if (amountText) amountText->SetText("x " + std::to_string(reward.amount));
}

}  // namespace TambleEngine::GraphicalInterface
