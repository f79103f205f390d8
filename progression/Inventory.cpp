/*
 * Tracks which catalog items the player owns in two maps that must agree: key to item and tag to
 * items. The amount sits in the item object shared with the catalog, so a change here shows
 * wherever that item is held. SetInventory builds both maps anew from a server reply. AddTempItem
 * changes them ahead of a reply, and RemoveTempItem takes that change back with the pair the add
 * returned.
 */
#include "progression/Inventory.h"

#include <algorithm>
#include <limits>
#include <optional>

#include "foundation/Debug.h"
#include "progression/Database/CatalogDatabase.h"
#include "progression/Items/TransactionItem.h"

namespace TambleEngine::Items {
namespace {

using Database::CatalogDatabase;

// Sums are made in 64 bits and cut here to the 32-bit range: 2147483647 plus 1 stays 2147483647
// instead of turning negative.
std::int32_t Clamped(long long amount) {
  return static_cast<std::int32_t>(std::clamp<long long>(amount, std::numeric_limits<std::int32_t>::min(),
                                                         std::numeric_limits<std::int32_t>::max()));
}

Json FromAmounts(const std::map<std::string, long long>& amounts) {
  Json dictionary = Json::object();
  for (const auto& [key, amount] : amounts) dictionary[key] = amount;
  return dictionary;
}

}  // namespace

Inventory::Inventory(const Json& serverInventory) { SetInventory(serverInventory); }

Inventory::Inventory(const std::map<std::string, long long>& amounts) : Inventory(FromAmounts(amounts)) {}

// Takes the maps as parameters so that SetInventory can fill fresh ones while the other callers
// pass the members.
void Inventory::Own(const std::string& key, const ItemPtr& item, std::map<std::string, ItemPtr>& keys,
                    std::map<std::string, std::set<ItemPtr>>& tags) {
  keys[key] = item;
  for (const std::string& tag : item->tags) tags[tag].insert(item);
}

// Anything but an object, such as null, leaves the player owning nothing.
void Inventory::SetInventory(const Json& serverInventory) {
  std::map<std::string, ItemPtr> keys;
  std::map<std::string, std::set<ItemPtr>> tags;
  if (serverInventory.is_object()) {
    for (const auto& [key, value] : serverInventory.items()) {
      auto item = std::dynamic_pointer_cast<InventoryItem>(CatalogDatabase::GetItemByKey(key));
      // Any JSON number passes, and a fraction is cut off on conversion: 2.5 becomes 2.
      if (!item || !value.is_number()) continue;
      Own(key, item, keys, tags);
      item->amount = Clamped(value.get<long long>());
    }
  }
  inventory = std::move(keys);
  tagInventory = std::move(tags);
  // The new maps are the server's word. A count left from an earlier temporary add could make a
  // later revert remove an item the server listed.
  addedByTemp.clear();
}

Inventory::TempItem Inventory::AddTempItem(const std::string& key, long long amount) {
  if (const auto owned = GetItemByKey(key)) {
    owned->amount = Clamped(owned->amount + amount);
    return {key, amount};
  }
  const auto found = CatalogDatabase::GetItemByKey(key);
  if (!found) {
    Debug::LogWarning("Tried to add temp item with key: \"" + key + "\" which is not in the catalog.");
    return NoTempItem();
  }
  const auto item = std::dynamic_pointer_cast<InventoryItem>(found);
  if (!item) {
    Debug::LogError("Tried to add an item to inventory with key \"" + key + "\". This is not an Inventory Item.");
    return NoTempItem();
  }
  Own(key, item, inventory, tagInventory);
  item->amount = Clamped(amount);
  ++addedByTemp[key];
  return {key, amount};
}

void Inventory::RemoveTempItem(const TempItem& pair) {
  const auto& [key, amount] = pair;
  const auto item = GetItemByKey(key);
  if (!item) {
    Debug::LogError(std::string(fullName) + ": tried removing temporay item but it didn't exist in inventory, " + key);
    return;
  }
  Debug::LogError(std::string(fullName) + ": Removing temp item (" + key + ", " + std::to_string(amount) +
                  "). This due to server call failing, reverting temporary items...");
  item->amount = Clamped(item->amount - amount);
  // Only the add that brought the item in takes it out again: an item owned
  // before (a currency at 0 too) stays owned.
  const auto added = addedByTemp.find(key);
  // Not owned, add 5, revert 5: the amount is 0 and the item goes. Not owned, add 3, add 2, revert
  // 3: the amount is 2 and it stays; reverting the 2 then removes it. Owned at 0, add 5, revert 5:
  // there is no count, so it stays at 0.
  if (added == addedByTemp.end() || item->amount > 0) return;
  if (--added->second <= 0) addedByTemp.erase(added);
  Disown(key);
}

void Inventory::RemoveTempItems(const std::vector<TempItem>& pairs) {
  for (const auto& pair : pairs) RemoveTempItem(pair);
}

void Inventory::Disown(const std::string& key) {
  const auto found = inventory.find(key);
  if (found == inventory.end()) return;
  // A copy, since the map's own pointer goes with the erase and the item's tags are still needed
  // below.
  const ItemPtr item = found->second;
  inventory.erase(found);
  for (const std::string& tag : item->tags) {
    const auto set = tagInventory.find(tag);
    if (set == tagInventory.end()) continue;
    set->second.erase(item);
    // An emptied set must go too: GetItemsByTags passes over an absent tag, but an empty set would
    // empty its whole result.
    if (set->second.empty()) tagInventory.erase(set);
  }
}

Inventory::ItemPtr Inventory::GetItemByKey(const std::string& key) const {
  const auto found = inventory.find(key);
  return found == inventory.end() ? nullptr : found->second;
}

// Intersects the sets of the tags found. For "hat" and "red" with no owned item tagged "red", all
// owned "hat" items are returned. The order follows the pointers, not the keys.
std::vector<Inventory::ItemPtr> Inventory::GetItemsByTags(const std::vector<std::string>& tags) const {
  // Unset means that no tag was found yet, which differs from an intersection that has become
  // empty and must stay so.
  std::optional<std::set<ItemPtr>> result;
  for (const std::string& tag : tags) {
    const auto found = tagInventory.find(tag);
    if (found == tagInventory.end()) continue;
    if (!result) {
      result = found->second;
      continue;
    }
    std::erase_if(*result, [&found](const ItemPtr& item) { return !found->second.contains(item); });
  }
  if (!result) return {};
  return {result->begin(), result->end()};
}

std::vector<std::shared_ptr<BaseCatalogItem>> Inventory::GetUnownedItemsWithTags(
    const std::vector<std::string>& tags) const {
  auto items = CatalogDatabase::GetItemsWithTags(tags);
  const auto owned = GetItemsByTags(tags);
  // Comparing pointers is enough because the inventory holds the catalog's own objects, not
  // copies.
  std::erase_if(items, [&owned](const std::shared_ptr<BaseCatalogItem>& item) {
    return std::any_of(owned.begin(), owned.end(), [&item](const ItemPtr& mine) { return mine == item; });
  });
  return items;
}

// For key "HAT" the record is "BUY_HAT". An empty list can also mean a purchase record without
// costs.
std::vector<Inventory::TempItem> Inventory::GetItemPrice(const std::string& key) {
  const auto purchase = std::dynamic_pointer_cast<TransactionItem>(CatalogDatabase::GetItemByKey("BUY_" + key));
  std::vector<TempItem> price;
  if (!purchase) return price;
  for (const auto& part : purchase->costs) price.emplace_back(part.itemKey, part.amount);
  return price;
}

// 0 stands for both a spent item and one not owned; HasItem tells them apart.
long long Inventory::Amount(const std::string& key) const {
  const auto item = GetItemByKey(key);
  return item ? item->amount : 0;
}

void Inventory::SetAmount(const std::string& key, long long amount) {
  if (const auto item = GetItemByKey(key)) {
    item->amount = Clamped(amount);
    return;
  }
  if (amount <= 0) return;
  const auto item = std::dynamic_pointer_cast<InventoryItem>(CatalogDatabase::GetItemByKey(key));
  if (!item) return;
  // Unlike AddTempItem this leaves addedByTemp alone, so the item stays owned when a later
  // temporary add is reverted.
  Own(key, item, inventory, tagInventory);
  item->amount = Clamped(amount);
}

}  // namespace TambleEngine::Items
