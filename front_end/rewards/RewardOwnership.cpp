/*
 * Answers questions about the player's items by looking the inventory up afresh on each call, so
 * no inventory pointer is kept here while users sign in and out.
 */
#include "front_end/rewards/RewardOwnership.h"

#include "online/User.h"
#include "online/UserManager.h"
#include "progression/Database/CatalogDatabase.h"

namespace TambleEngine::GraphicalInterface::RewardOwnership {

namespace {

// Built on first use, so a source can be set at any point of start-up.
std::function<Network::Inventory*()>& Source() {
  static std::function<Network::Inventory*()> source;
  return source;
}

}  // namespace

Network::Inventory* PlayerInventory() {
  // A set source decides alone: its null does not fall back to the user.
  if (Source()) return Source()();
  const auto& user = Network::UserManager::User;
  return user ? &user->Inventory() : nullptr;
}

void SetInventorySource(std::function<Network::Inventory*()> source) { Source() = std::move(source); }

bool Owns(const std::string& key) {
  const Network::Inventory* inventory = PlayerInventory();
  return inventory && !key.empty() && inventory->HasItem(key);
}

std::shared_ptr<Items::InventoryItem> CatalogItem(const std::string& key) {
  if (key.empty()) return nullptr;
  return std::dynamic_pointer_cast<Items::InventoryItem>(Database::CatalogDatabase::GetItemByKey(key));
}

}  // namespace TambleEngine::GraphicalInterface::RewardOwnership
