/*
 * Finds the user's equipped item key by tag, resolves it in the catalog and hands out that item's
 * sprite.
 */
#include "front_end/hub/PlayerAvatarSource.h"

#include "online/User.h"
#include "online/UserManager.h"
#include "progression/Database/CatalogDatabase.h"
#include "progression/Items/InventoryItemClasses.h"

namespace TambleEngine::GraphicalInterface {

std::shared_ptr<const Platform::UI::Sprite> PlayerAvatarSource::EquippedAvatarSprite() const {
  if (!Network::UserManager::User) return nullptr;
  const auto key = Network::UserManager::User->GetCurrentlyEquippedItemWithTags({avatarTag});
  // An item of another class casts to null, so like a missing user or key it ends in a null
  // sprite.
  const auto avatar =
      key ? std::dynamic_pointer_cast<Items::AvatarItem>(Database::CatalogDatabase::GetItemByKey(*key)) : nullptr;
  return avatar ? avatar->Sprite() : nullptr;
}

void PlayerAvatarSource::Install() { EquippedAvatarSource::Install(std::make_unique<PlayerAvatarSource>()); }

}  // namespace TambleEngine::GraphicalInterface
