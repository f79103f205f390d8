// The shop's tile of one catalog item: picture, name, cost and currency,
// locked, selected, equipped and featured looks, a background by the item's
// tier, and a badge for items given only by the daily login. A tile of an
// item that no currency can buy (a fault of the downloaded catalog) is
// logged and made inactive; the rest of the shelf goes on. Main thread only.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "foundation/TypeName.h"
#include "platform/engine/Object.h"
#include "platform/render/Texture.h"
#include "platform/ui/Color.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RawImage.h"
#include "progression/Items/InventoryItem.h"
#include "widgets/FrontEndCards.h"

namespace TambleEngine::GraphicalInterface::Shop {

class PurchasableItemInterface : public GraphicalInterface::PurchasableItemInterface {
public:
  static constexpr const char* className =
      ::TambleEngine::Utility::TypeName<::TambleEngine::GraphicalInterface::Shop::PurchasableItemInterface>();
  static constexpr Platform::UI::Color lockedColor{0.5f, 0.5f, 0.5f, 1.0f};
  static constexpr int tierCount = 6;
  using ItemPtr = std::shared_ptr<Items::InventoryItem>;
  using Pictures = std::array<std::shared_ptr<Platform::Render::Texture>, tierCount>;

  std::string ClassName() const override { return className; }

  bool isDailyLoginExclusive = false;
  int dailyLoginUnlockDays = -1;
  Platform::Engine::Handle<Platform::UI::Label> titleText;
  Platform::Engine::Handle<Platform::Engine::SceneObject> selectionMarker;
  Platform::Engine::Handle<Platform::Engine::SceneObject> equippedMarker;
  Platform::Engine::Handle<Platform::Engine::SceneObject> costHolder;
  Platform::Engine::Handle<Platform::UI::Label> costText;
  Platform::Engine::Handle<Platform::Engine::SceneObject> dailyLoginHolder;
  Platform::Engine::Handle<Platform::UI::Label> dailyLoginDaysText;
  Platform::Engine::Handle<Platform::UI::RawImage> imageTierDailyLoginBackground;
  Platform::Engine::Handle<Platform::UI::RawImage> imageTierBackground;
  Platform::Engine::Handle<Platform::UI::RawImage> imageTierCostBackground;
  Pictures tierBackgrounds;
  Pictures costHolderTierBackgrounds;
  std::vector<Platform::Engine::Handle<Platform::UI::Graphic>> equippedDisplayObjects;
  Platform::Engine::Handle<Platform::Engine::SceneObject> featuredDisplayObject;
  Platform::UI::Color equippedColor{0.0f, 0.0f, 1.0f, 1.0f};
  std::vector<Platform::Engine::Handle<Platform::Engine::SceneObject>> unlockedDisplayObjects;
  std::vector<Platform::Engine::Handle<Platform::UI::Graphic>> lockedDisplayObjects;
  Platform::Engine::Handle<Platform::UI::RawImage> currencyTypeDisplay;

  int DailyLoginUnlockDays() const { return dailyLoginUnlockDays; }
  bool IsDailyLoginExclusive() const { return isDailyLoginExclusive; }

  // The shelf entries' fill: the view must be a shop item's.
  void Set(std::shared_ptr<const InventoryItemView> view, std::shared_ptr<Platform::Render::Texture> visual,
           bool isLockedLook) override;
  void Set(const ItemPtr& shown, std::shared_ptr<Platform::Render::Texture> visual, bool isLockedLook);
  // False (logged, the tile inactive) when no currency can buy an item not owned.
  bool ValidateCurrencyToShow();
  void SetLocked(bool isLockedLook) override;
  void SetSelected(bool selected) override;
  void SetEquipped(bool equipped) override;
  void HandleTier();
  void SetFeaturedItem(bool featured) override;

  const ItemPtr& Item() const { return item; }
  bool IsLocked() const { return isLocked; }
  bool IsPurchasable() const { return isPurchasable; }

private:
  ItemPtr item;
  bool isLocked = false;
  bool isPurchasable = true;
};

}  // namespace TambleEngine::GraphicalInterface::Shop
