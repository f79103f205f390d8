// The shop's parts built in code: the dialogue characters and the avatar
// preview on the persistent host, the item tile with its tier backgrounds,
// cost badge, markers and daily-login badge, and the purchase dialog
// "BasicPurchaseScreen". Main thread only.
#pragma once

#include "front_end/hub/PurchasableItemInterface.h"
#include "platform/engine/SceneObject.h"

namespace TambleEngine::GraphicalInterface::Shop {
class ShopTab;
}

namespace TambleEngine::GraphicalInterface {

class ShopTemplates {
public:
  // The template path of the shop's item tile.
  static constexpr const char* itemTilePath = "UIEssentialAssets/Shop/PurchasableItem";
  static constexpr const char* categoryButtonPath = "UIEssentialAssets/Shop/CategoryButton";
  static constexpr const char* shopPageName = "ShopTab";

  // The dialogue characters' cast and the avatar preview.
  static void AddManagers(Platform::Engine::SceneObject& host);
  // Registers (or replaces) the purchase dialog and the item tile.
  static void Register();
  static void Unregister();
  // An item tile, 200 x 240.
  static Shop::PurchasableItemInterface& BuildItemTile(Platform::Engine::SceneObject& parent);
  // The shop page under `pageParent` (its page object) and its canvas page
  // under `canvasRoot`: the sub-tab buttons, the preview and avatar picture,
  // the category and item shelves, the item's name and description, the
  // equip button and the close button.
  static Shop::ShopTab& BuildShopPage(Platform::Engine::SceneObject& pageParent,
                                      Platform::Engine::SceneObject& canvasRoot);
  // The same on a template root that has a rect transform.
  static Shop::PurchasableItemInterface& BuildItemTileOn(Platform::Engine::SceneObject& object);
};

}  // namespace TambleEngine::GraphicalInterface
