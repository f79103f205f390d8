/*
 * Answers the achievement progress notification's questions about reward items from the catalog,
 * once Install has handed it an instance.
 */
#include "front_end/hub/CatalogRewardIcons.h"

#include <algorithm>

#include "front_end/rewards/RewardSprites.h"
#include "progression/Database/CatalogDatabase.h"
#include "progression/Items/InventoryItem.h"

namespace TambleEngine::GraphicalInterface {

using Database::CatalogDatabase;

bool CatalogRewardIcons::InCatalog(const std::string& itemKey) const {
  // Asked of the keys in memory, so an unknown key logs nothing twice.
  const std::vector<std::string> keys = CatalogDatabase::Keys();
  return std::find(keys.begin(), keys.end(), itemKey) != keys.end();
}

std::shared_ptr<const Platform::UI::Sprite> CatalogRewardIcons::SmallPicture(const std::string& itemKey) const {
  const auto item = std::dynamic_pointer_cast<Items::InventoryItem>(CatalogDatabase::GetItemByKey(itemKey));
  // An unknown key, an item that is not an inventory item and one without a small texture all give
  // null, so callers must expect to have no picture.
  if (!item || !item->SmallDisplayTexture()) return nullptr;
  return RewardSprites::WholeTexture(item->SmallDisplayTexture());
}

void CatalogRewardIcons::Install() {
  // The notification's RewardIcons takes ownership of the new instance.
  AchievementProgressNotification::RewardIcons::Install(std::make_unique<CatalogRewardIcons>());
}

}  // namespace TambleEngine::GraphicalInterface
