// What the reward screens ask of the player's items: whether the signed-in
// player owns an item (membership in the inventory, not a positive amount)
// and the catalog's inventory item under a key. Main thread only.
#pragma once

#include <memory>
#include <string>

#include "progression/Items/InventoryItem.h"

namespace TambleEngine::GraphicalInterface::RewardOwnership {

// False while nobody is signed in.
bool Owns(const std::string& key);
// None for an unknown key or a catalog item that cannot be owned.
std::shared_ptr<Items::InventoryItem> CatalogItem(const std::string& key);

}  // namespace TambleEngine::GraphicalInterface::RewardOwnership
