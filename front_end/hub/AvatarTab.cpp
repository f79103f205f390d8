/*
 * Fills the avatar shelf with the equipped avatar preselected, shows the selected avatar's
 * picture, and stores a newly equipped one in the user record. OnEquipped and OnHide work together
 * through hasEquippedNewAvatar, so several changes during one visit lead to a single write of the
 * last one.
 */
#include "front_end/hub/AvatarTab.h"

#include <memory>

#include "foundation/ErrorExceptionInterface.h"
#include "front_end/hub/ShopItemView.h"
#include "front_end/rewards/RewardPingManager.h"
#include "front_end/hub/MenuChangeEvent.h"
#include "online/NetworkManager.h"
#include "progression/Database/CatalogDatabase.h"

namespace TambleEngine::GraphicalInterface::Shop {

void AvatarTab::DrawItemShelf(ClickShelf& shelf) {
  SubTab::DrawItemShelf(shelf);
  const std::string equipped = EquippedKey(avatarTag);
  // Null when nothing is equipped or when the key does not lead to an inventory item; then no
  // avatar is named for selection.
  const auto toSelect = std::dynamic_pointer_cast<Items::InventoryItem>(
      equipped.empty() ? nullptr : Database::CatalogDatabase::GetItemByKey(equipped));
  FillItemShelf(
      shelf,
      [this](const ItemPtr& item, bool locked, bool featured) -> std::shared_ptr<Entry> {
        return std::make_shared<Shelf::InventoryAvatarItemContent>(std::make_shared<ShopItemView>(item), locked,
                                                                   featured, overrideButtonPrefab);
      },
      toSelect);
}

void AvatarTab::DrawCategoryShelf(ClickShelf& shelf) {
  SubTab::DrawCategoryShelf(shelf);
  // The list is emptied as well as hidden, so no categories from another sub-tab stay on the
  // shelf.
  shelf.SetBaseContentList({}, shelf.ShelfName());
  shelf.SetActive(false);
}

void AvatarTab::OnSelectedItemChanged(const ItemPtr& item, const std::string& tag) {
  SubTab::OnSelectedItemChanged(item, tag);
  auto* image = avatarImage.Get();
  // Reads the selection after the base class has handled the change. Without a selected item the
  // earlier picture stays.
  if (image && Selected() && Selected()->Item) image->SetTexture(Selected()->Item->DisplayTexture());
}

void AvatarTab::OnEquipped() {
  SubTab::OnEquipped();
  hasEquippedNewAvatar = true;
}

void AvatarTab::OnDisplay() {
  MainMenu::MenuChangeEvent::Send(MainMenu::MenuChangeEvent::changedTo, "AvatarSelection",
                                  {{"had_notification", RewardPingManager::HasNewAvatar()}});
}

void AvatarTab::OnHide() {
  if (!hasEquippedNewAvatar) return;
  // Cleared before the write, so hiding the tab again sends nothing until another avatar is
  // equipped.
  hasEquippedNewAvatar = false;
  const std::string equipped = EquippedKey(avatarTag);
  if (equipped.empty()) return;
  // The device keeps the new avatar when the write fails; the error is reported, the game goes on.
  NetworkManager::UpdateUserValues(avatarIDKey, MultiTypeValue(equipped), {}, [](const std::exception& failure) {
    ErrorHandler::ErrorExceptionInterface::DoException(failure, false);
  });
}

}  // namespace TambleEngine::GraphicalInterface::Shop
