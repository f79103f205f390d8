/*
 * Fills a purchase dialog for one item and carries the player's answer to the currency manager.
 * Set is the way in: it stores the item, shows the currency bar and calls ValidateCanBuy, which
 * settles the currency, the price and the canBuyItem flag. The labels, the confirm button and
 * TryBuy all read those results, so the check has to run before them. TryBuy either buys and
 * closes, or punches the "earn more" text and leaves the dialog open. The bar's earlier
 * visibility, saved in Set, is put back in OnDestroyElement.
 */
#include "front_end/hub/PurchaseConfirmScreen.h"

#include <string>
#include <vector>

#include "foundation/Debug.h"
#include "platform/ui/AspectRatioFitter.h"
#include "platform/ui/RectTransform.h"
#include "shell/effects/UITweens.h"
#include "widgets/DialogCreation.h"

namespace TambleEngine::GraphicalInterface {
namespace {

std::shared_ptr<Platform::Render::Texture> SmallPicture(CurrencyManager::CurrencyType type) {
  const auto currency = CurrencyManager::GetCurrencyItem(type);
  return currency ? currency->SmallDisplayTexture() : nullptr;
}

}  // namespace

PurchaseConfirmScreen* PurchaseConfirmScreen::CreateConfirmScreen(std::string_view name,
                                                                  std::shared_ptr<UXData> uxData) {
  return DialogCreation::Create<PurchaseConfirmScreen>(name, std::move(uxData));
}

void PurchaseConfirmScreen::OnInit() {
  BaseConfirmScreen::OnInit();
  if (Platform::UI::Canvas* canvas = GetCanvas()) canvas->SetSortingOrder(sortingOrder);
}

void PurchaseConfirmScreen::OnDestroyElement() {
  BaseConfirmScreen::OnDestroyElement();
  // Empty when Set never got past its null check, so such a dialog leaves the bar as it was. The
  // reset below keeps a repeated call from restoring twice.
  if (barWasVisible) CurrencyManager::SetVisible(*barWasVisible, true, true);
  barWasVisible.reset();
}

bool PurchaseConfirmScreen::Set(const ItemPtr& offered, const std::string& displayText,
                                std::function<void()> onPurchasing, std::shared_ptr<UXData> uxData) {
  item = offered;
  // Refused before the bar is touched, so closing here has no visibility to restore.
  if (!item) {
    Debug::LogError(std::string(className) + ": Tried purchasing no item.");
    CloseAtOnce();
    return false;
  }
  if (auto* title = titleText.Get()) title->SetText(item->itemName);
  SetActive(true);
  // Must be read before the next line forces the bar on; the other way round the saved value would
  // describe the forced state and the bar would stay up after closing.
  barWasVisible = CurrencyManager::GetAbsoluteVisible();
  CurrencyManager::SetVisible(true, true, true);
  if (auto* image = displayImage.Get(); image && item->DisplayTexture()) {
    image->SetTexture(item->DisplayTexture());
    if (auto* fitter = image->GetSceneObject().GetComponent<Platform::UI::AspectRatioFitter>()) {
      const auto& texture = *item->DisplayTexture();
      // Both sides are cast before dividing: a 512 by 1024 picture gives 0.5, where integer
      // division would give 0.
      fitter->SetAspectRatio(static_cast<float>(texture.Width()) / static_cast<float>(texture.Height()));
    }
  }
  // A downloaded catalog can hold an item that nothing prices: the offer is
  // refused, the rest of the screen goes on.
  if (!ValidateCanBuy()) {
    CloseAtOnce();
    return false;
  }
  if (auto* info = infoText.Get()) {
    info->SetText(displayText);
    // The info text and the "earn more" text take opposite values of canBuyItem, so the player
    // sees one or the other.
    info->GetSceneObject().SetActive(canBuyItem);
  }
  if (auto* invalid = invalidBuyIndicationText.Get()) invalid->GetSceneObject().SetActive(!canBuyItem);
  if (auto* cost = costText.Get()) cost->SetText(std::to_string(itemCostInfo.second));
  if (uxData) ToggleVisibilityWithEffect(true, openEffectTime, {}, true, uxData);
  if (auto* confirm = confirmButton.Get()) {
    confirm->SetInteractable(canBuyItem, true, true);
    confirm->SetIntervalEffectActive(canBuyItem, true, true);
  }
  // The click handlers hold a handle instead of a bare this, so a press that arrives after the
  // dialog is destroyed does nothing.
  const Platform::Engine::Handle<PurchaseConfirmScreen> self(this);
  if (auto* confirm = confirmButton.Get()) {
    confirm->SetOnClick([self, onPurchasing] {
      // The currency is read from itemCostInfo at the press, not captured when the handler is set.
      if (self) self->TryBuy(self->itemCostInfo.first, onPurchasing);
    });
  }
  if (auto* cancel = cancelButton.Get()) {
    cancel->SetOnClick([self] {
      if (self && self->TakeAnswer()) self->DestroyWhenReady();
    });
  }
  return true;
}

bool PurchaseConfirmScreen::ValidateCanBuy() {
  std::vector<CurrencyType> valid, affordable;
  CurrencyManager::ValidateItem(*item, valid, affordable);
  // Returns before the labels and itemCostInfo are written, and Set then closes the dialog.
  if (valid.empty()) {
    Debug::LogError("Tried purchasing an item (" + item->itemName + ") but it could not be bought with any currency.");
    canBuyItem = false;
    return false;
  }
  canBuyItem = !affordable.empty();
  const CurrencyType currency = valid.front();
  // Looks up the price in the chosen currency: with GOLD chosen and a cost entry of GOLD 50, the
  // loop stops at 50. Without a matching entry the cost stays 0.
  int cost = 0;
  for (const auto& [type, amount] : CurrencyManager::GetItemCost(*item)) {
    if (type == currency) {
      cost = amount;
      break;
    }
  }
  if (auto* picture = currencyTypeDisplay.Get()) picture->SetTexture(SmallPicture(currency));
  const auto currencyItem = CurrencyManager::GetCurrencyItem(currency);
  if (auto* invalid = invalidBuyIndicationText.Get())
    invalid->SetText("Earn more " +
                     (currencyItem ? currencyItem->itemName : std::string(CurrencyManager::TypeName(currency))) +
                     " to buy this item! :)");
  itemCostInfo = {currency, cost};
  // A currency with no entry keeps the label's present colour; find is used because operator[]
  // would insert an empty entry.
  if (auto found = currencyGraphicDict.find(currency); found != currencyGraphicDict.end()) {
    auto* confirm = confirmButton.Get();
    if (auto* label = confirm ? confirm->textField.Get() : nullptr) label->SetColor(found->second.currencyColor);
  }
  return true;
}

void PurchaseConfirmScreen::TryBuy(CurrencyType currency, std::function<void()> onPurchasing) {
  if (canBuyItem) {
    // The answer is taken before the purchase starts, so a second press, or a press after cancel,
    // cannot buy again. The branch for an unaffordable item takes no answer, which leaves cancel
    // usable.
    if (!TakeAnswer()) return;
    CurrencyManager::BuyItem(item, currency, std::move(onPurchasing));
    CloseAtOnce();
    return;
  }
  auto* invalid = invalidBuyIndicationText.Get();
  if (!invalid) return;
  auto& rect = Platform::UI::RectTransform::Of(invalid->GetSceneObject());
  // Stops a punch still running and restores full scale first; otherwise quick presses would start
  // each punch from a half-finished size and the text could end up the wrong size.
  UITweens::Runner().Kill(&rect);
  rect.SetLocalScale({1.0f, 1.0f, 1.0f});
  UITweens::PunchScale(rect, punch, punchTime, punchVibrato, punchElasticity);
}

}  // namespace TambleEngine::GraphicalInterface
