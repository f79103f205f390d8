/*
 * Fills one shop tile from a catalog item and switches its looks. Both Set overloads end in the
 * one taking an item, which stores it, works out the price, writes the texts and then applies the
 * locked, selected, equipped and tier looks. Later calls to the single setters change one look at
 * a time on the stored item. Parts are reached through handles, and one that resolves to nothing
 * is skipped, so a tile may lack some of them.
 */
#include "front_end/hub/PurchasableItemInterface.h"

#include <string>
#include <vector>

#include "foundation/Debug.h"
#include "front_end/hub/ShopItemView.h"
#include "online/UserManager.h"
#include "progression/Currency/CurrencyManager.h"

namespace TambleEngine::GraphicalInterface::Shop {
namespace {

// With no user nothing counts as owned, so items show as still to be bought.
bool Owns(const std::string& key) {
  auto* user = Network::UserManager::User.get();
  return user && user->Inventory().HasItem(key);
}

void Show(const Platform::Engine::Handle<Platform::Engine::SceneObject>& object, bool shown) {
  if (auto* live = object.Get()) live->SetActive(shown);
}

void Tint(const std::vector<Platform::Engine::Handle<Platform::UI::Graphic>>& graphics, Platform::UI::Color color) {
  for (const auto& graphic : graphics)
    if (auto* live = graphic.Get()) live->SetColor(color);
}

}  // namespace

// A view that holds no shop item is logged before anything changes, so the tile keeps its earlier
// item and looks.
void PurchasableItemInterface::Set(std::shared_ptr<const InventoryItemView> view,
                                   std::shared_ptr<Platform::Render::Texture> visual, bool isLockedLook) {
  ItemPtr shown = ShopItemView::ItemOf(view);
  if (!shown) {
    Debug::LogError(std::string(className) + ": The tile was given no shop item, left unfilled.");
    return;
  }
  Set(shown, std::move(visual), isLockedLook);
}

// The item must not be null, as it is dereferenced throughout. The daily login fields are read
// here, so they must be filled in beforehand.
void PurchasableItemInterface::Set(const ItemPtr& shown, std::shared_ptr<Platform::Render::Texture> visual,
                                   bool isLockedLook) {
  item = shown;
  // Comes first because it sets isPurchasable, which SetLocked and the last line read. SetLocked
  // then writes the cost holder again, so its choice is the one that stays.
  ValidateCurrencyToShow();
  // Without a picture the tile keeps the one it had.
  if (visual) SetTexture(std::move(visual));
  if (auto* title = titleText.Get()) title->SetText(item->itemName);
  SetText(item->itemName);
  const bool owned = Owns(item->key);
  Show(dailyLoginHolder, isDailyLoginExclusive && !owned);
  if (auto* days = dailyLoginDaysText.Get()) days->SetText(std::to_string(dailyLoginUnlockDays) + " days");
  SetLocked(isLockedLook);
  SetSelected(false);
  SetEquipped(false);
  HandleTier();
  // An exclusive item with the default of -1 days is hidden, while an ordinary item with -1 is
  // not. This only turns the tile off; reusing a hidden tile means activating it elsewhere.
  if ((isDailyLoginExclusive && dailyLoginUnlockDays < 0) || !isPurchasable) GetSceneObject().SetActive(false);
}

bool PurchasableItemInterface::ValidateCurrencyToShow() {
  std::vector<CurrencyManager::CurrencyType> valid, affordable;
  // Only the valid currencies are used below, so the price shows whether or not the player can
  // afford it.
  CurrencyManager::ValidateItem(*item, valid, affordable);
  const bool owned = Owns(item->key);
  // A downloaded catalog can hold an item that nothing prices: its tile goes,
  // the shelf stays.
  isPurchasable = owned || !valid.empty();
  if (!isPurchasable) {
    Debug::LogError("Tried viewing purchasable item (" + item->itemName +
                    ") but it could not be bought with any currency.");
    Show(costHolder, false);
    return false;
  }
  int cost = 0;
  if (!owned) {
    // Takes the amount for the first valid currency, not the first cost listed: with costs A 100
    // and B 5 and B first among the valid, A is skipped and 5 is shown. An item not owned has at
    // least one valid currency by now, so front() has an element.
    for (const auto& [type, amount] : CurrencyManager::GetItemCost(*item)) {
      if (type != valid.front()) continue;
      cost = amount;
      break;
    }
    const auto currency = CurrencyManager::GetCurrencyItem(valid.front());
    if (auto* picture = currencyTypeDisplay.Get(); picture && currency)
      picture->SetTexture(currency->SmallDisplayTexture());
  }
  Show(costHolder, !isDailyLoginExclusive && cost > 0 && !owned);
  if (auto* text = costText.Get()) text->SetText(std::to_string(cost));
  return true;
}

// The tinted graphics stay visible in both states, going grey when locked and white otherwise,
// which overwrites any other colour they had.
void PurchasableItemInterface::SetLocked(bool isLockedLook) {
  isLocked = isLockedLook;
  for (const auto& object : unlockedDisplayObjects) Show(object, !isLockedLook);
  Tint(lockedDisplayObjects, isLockedLook ? lockedColor : Platform::UI::Color{1.0f, 1.0f, 1.0f, 1.0f});
  Show(costHolder, isLockedLook && isPurchasable);
}

void PurchasableItemInterface::SetSelected(bool selected) { Show(selectionMarker, selected); }

// Writes white when not equipped, so a graphic listed under both equipped and locked would lose
// its grey when Set calls this after SetLocked.
void PurchasableItemInterface::SetEquipped(bool equipped) {
  Tint(equippedDisplayObjects, equipped ? equippedColor : Platform::UI::Color{1.0f, 1.0f, 1.0f, 1.0f});
  Show(equippedMarker, equipped);
}

void PurchasableItemInterface::HandleTier() {
  if (!item) return;
  const auto tier = static_cast<std::size_t>(item->itemTier);
  // Tiers 0 to 5 have pictures. A negative tier wraps to a huge unsigned number, so this one test
  // rejects both ends, and the previous backgrounds remain.
  if (tier >= static_cast<std::size_t>(tierCount)) return;
  if (auto* background = imageTierBackground.Get()) background->SetTexture(tierBackgrounds[tier]);
  for (auto* background : {imageTierCostBackground.Get(), imageTierDailyLoginBackground.Get()})
    if (background) background->SetTexture(costHolderTierBackgrounds[tier]);
}

// Set leaves this look alone, so a tile given a new item keeps its featured state until this is
// called.
void PurchasableItemInterface::SetFeaturedItem(bool featured) { Show(featuredDisplayObject, featured); }

}  // namespace TambleEngine::GraphicalInterface::Shop
