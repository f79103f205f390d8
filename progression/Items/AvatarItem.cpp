/*
 * Builds the avatar's sprite from its visual on first use and keeps it; without a visual it stays
 * null.
 */
#include "progression/Items/InventoryItemClasses.h"

namespace TambleEngine::Items {

std::shared_ptr<Platform::UI::Sprite> AvatarItem::Sprite() {
  if (!sprite && visual) {
    sprite = Platform::UI::Sprite::Create(itemName, visual);
    sprite->pivot = {0.5f, 0.5f};
    sprite->pixelsPerUnit = 100.0f;
  }
  return sprite;
}

}  // namespace TambleEngine::Items
