// A catalog item as the shop's shelf entries see it: its kind from its
// tags, its name, key, order and picture; the item itself for the shop's
// tiles and sub-tabs. Main thread only.
#pragma once

#include <algorithm>
#include <memory>
#include <string>

#include "progression/Items/InventoryItem.h"
#include "widgets/FrontEndShelfViews.h"

namespace TambleEngine::GraphicalInterface::Shop {

class ShopItemView final : public InventoryItemView {
public:
  explicit ShopItemView(std::shared_ptr<Items::InventoryItem> shown) : item(std::move(shown)) {}

  Kind GetKind() const override {
    const auto& tags = item->tags;
    if (std::find(tags.begin(), tags.end(), "Avatar") != tags.end()) return Kind::Avatar;
    if (std::find(tags.begin(), tags.end(), "Skin") != tags.end()) return Kind::Skin;
    if (std::find(tags.begin(), tags.end(), "Theme") != tags.end()) return Kind::Theme;
    return Kind::Other;
  }
  const std::string& ItemName() const override { return item->itemName; }
  const std::string& Key() const override { return item->key; }
  int SortingIndex() const override { return item->sortingIndex; }
  std::shared_ptr<Platform::Render::Texture> DisplayTexture() const override { return item->DisplayTexture(); }

  // The item of an entry's view; none for a view of another kind.
  static std::shared_ptr<Items::InventoryItem> ItemOf(const std::shared_ptr<const InventoryItemView>& view) {
    const auto* shop = dynamic_cast<const ShopItemView*>(view.get());
    return shop ? shop->item : nullptr;
  }

  const std::shared_ptr<Items::InventoryItem> item;
};

}  // namespace TambleEngine::GraphicalInterface::Shop
