// An ownable catalog item: an authored asset of the app (names, tier,
// pictures) that its catalog record completes with its own values. One
// object per asset path, so `amount` is the player's owned amount wherever
// the item is held.
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <limits>
#include <memory>
#include <string>

#include "platform/engine/Routine.h"
#include "platform/render/Texture2D.h"
#include "progression/Items/BaseCatalogItem.h"

namespace TambleEngine::Items {

class InventoryItem : public BaseCatalogItem {
public:
  enum class ItemTier { TIER_0 = 0, TIER_1 = 1, TIER_2 = 2, TIER_3 = 3, TIER_4 = 4, TIER_5 = 5 };
  using Texture = std::shared_ptr<Platform::Render::Texture2D>;
  using Callback = std::function<void(std::shared_ptr<InventoryItem>)>;
  using ErrorCallback = std::function<void(std::exception_ptr)>;

  std::string itemName = "No-Name-Item";
  std::string itemDescription;
  ItemTier itemTier = ItemTier::TIER_0;
  std::int32_t amount = 1;
  std::int32_t initialAmount = 0;
  std::int32_t maxAmount = std::numeric_limits<std::int32_t>::max();
  bool displayReward = true;
  Texture displayTexture;
  Texture smallDisplayTexture;
  std::int32_t sortingIndex = 0;

  // True when more than one can be owned and granting adds to the amount:
  // the currencies; every other item is owned once.
  virtual bool Stackable() const { return false; }

  const Texture& DisplayTexture() const { return displayTexture; }
  const Texture& SmallDisplayTexture() const { return smallDisplayTexture ? smallDisplayTexture : displayTexture; }
  std::int32_t SortingIndex() const { return sortingIndex; }

  // Loads the record's asset from the item asset store, applies the record
  // and hands it over (null when the asset is missing). Asynchronously the
  // load runs as a safe routine and the callback comes frames later; its
  // errors go to onError when there is one, else to the fatal-error path.
  static void CreateInventoryItem(const Json& record, Callback callback, bool async, ErrorCallback onError = {});
  static Platform::Engine::Routine CreateInventoryItemIE(Json record, Callback callback, ErrorCallback onError = {});
  // The record's "CustomData" "asset"; throws when it is missing or empty.
  static std::string GetItemDataPath(const Json& record);
  // Copies the record's values into the item; nothing for a null item.
  static void SetItemData(InventoryItem* item, const Json& record);
  // The asset at the path as an inventory item: null when there is none,
  // and a cast error (std::bad_cast) when it is of another class.
  static std::shared_ptr<InventoryItem> LoadAsset(const std::string& path);

protected:
  InventoryItem() = default;
};

}  // namespace TambleEngine::Items
