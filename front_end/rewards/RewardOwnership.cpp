#include "front_end/rewards/RewardOwnership.h"

#include "online/User.h"
#include "online/UserManager.h"
#include "progression/Database/CatalogDatabase.h"

namespace TambleEngine::GraphicalInterface::RewardOwnership {

bool Owns(const std::string& key) {
  const auto& user = Network::UserManager::User;
  return user && !key.empty() && user->Inventory().HasItem(key);
}

std::shared_ptr<Items::InventoryItem> CatalogItem(const std::string& key) {
  if (key.empty()) return nullptr;
  return std::dynamic_pointer_cast<Items::InventoryItem>(Database::CatalogDatabase::GetItemByKey(key));
}

}  // namespace TambleEngine::GraphicalInterface::RewardOwnership
