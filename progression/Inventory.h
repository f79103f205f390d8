// The player's owned catalog items: which inventory items the player has,
// by key and by tag. The owned amount lives in the shared item object; an
// item is owned exactly when it is in the key map, also at an amount of 0
// (a spent currency). The cloud is the authority: its inventories (login,
// purchase and grant replies) replace the maps whole, and a temporary add
// made before a cloud call can be taken back to the state before it.
// Main thread only.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "foundation/ISerializable.h"
#include "online/UserNeighbours.h"
#include "progression/Items/BaseCatalogItem.h"
#include "progression/Items/InventoryItem.h"

namespace TambleEngine::Items {

class Inventory final : public Network::Inventory {
public:
  using ItemPtr = std::shared_ptr<InventoryItem>;
  using TempItem = std::pair<std::string, long long>;

  static constexpr const char* fullName = "Inventory";

  // The pair of an add that did not happen.
  static TempItem NoTempItem() { return {"", -1}; }

  // From a server inventory: an object of item key to owned amount.
  explicit Inventory(const Json& serverInventory);
  explicit Inventory(const std::map<std::string, long long>& amounts);

  // Keys the catalog lacks, or that name no inventory item, are skipped.
  void SetInventory(const Json& serverInventory) override;
  TempItem AddTempItem(const std::string& key, long long amount) override;
  void RemoveTempItem(const TempItem& pair) override;
  void RemoveTempItems(const std::vector<TempItem>& pairs);

  ItemPtr GetItemByKey(const std::string& key) const;
  // Owned items carrying every tag that some owned item carries.
  std::vector<ItemPtr> GetItemsByTags(const std::vector<std::string>& tags) const;
  std::vector<std::shared_ptr<BaseCatalogItem>> GetUnownedItemsWithTags(const std::vector<std::string>& tags) const;
  // The cost parts of the catalog's "BUY_" + key record; empty without one.
  static std::vector<TempItem> GetItemPrice(const std::string& key);

  // Network::Inventory.
  bool HasItem(const std::string& key) const override { return inventory.contains(key); }
  long long Amount(const std::string& key) const override;
  // An owned item keeps its place at any amount; an item not owned is
  // added from the catalog when the amount is above 0.
  void SetAmount(const std::string& key, long long amount) override;

  const std::map<std::string, ItemPtr>& Items() const { return inventory; }
  const std::map<std::string, std::set<ItemPtr>>& Tags() const { return tagInventory; }

private:
  static void Own(const std::string& key, const ItemPtr& item, std::map<std::string, ItemPtr>& keys,
                  std::map<std::string, std::set<ItemPtr>>& tags);
  void Disown(const std::string& key);

  std::map<std::string, ItemPtr> inventory;
  std::map<std::string, std::set<ItemPtr>> tagInventory;
  // Items that a temporary add brought in and that a revert takes out again.
  std::map<std::string, int> addedByTemp;
};

}  // namespace TambleEngine::Items
