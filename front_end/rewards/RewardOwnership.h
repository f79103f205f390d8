// What the reward screens ask of the player's items: whether the signed-in
// player owns an item (membership in the inventory, not a positive amount)
// and the catalog's inventory item under a key. The inventory is the
// signed-in user's unless another source is set (tests). Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "online/UserNeighbours.h"
#include "progression/Items/InventoryItem.h"

namespace TambleEngine::GraphicalInterface::RewardOwnership {

// The player's inventory; none while nobody is signed in.
Network::Inventory* PlayerInventory();
// None puts the signed-in user's inventory back.
void SetInventorySource(std::function<Network::Inventory*()> source);
// False while nobody is signed in.
bool Owns(const std::string& key);
// None for an unknown key or a catalog item that cannot be owned.
std::shared_ptr<Items::InventoryItem> CatalogItem(const std::string& key);

}  // namespace TambleEngine::GraphicalInterface::RewardOwnership
