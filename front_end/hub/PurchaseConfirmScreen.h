// The modal dialog that offers one catalog item for purchase: its picture,
// name and price, whether the player can afford it, and the confirm that
// buys it through the currency manager (the cloud prices and checks the
// purchase; what the dialog shows is for display only). It draws just
// below the currency bar, shows the bar while open and gives it back its
// visibility when it goes. An item that no currency can buy is a fault of
// the downloaded catalog: it is logged and the dialog does not open. Main
// thread only.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "foundation/TypeName.h"
#include "platform/engine/Object.h"
#include "platform/ui/Color.h"
#include "platform/ui/Label.h"
#include "platform/ui/RawImage.h"
#include "progression/Currency/CurrencyManager.h"
#include "progression/Items/InventoryItem.h"
#include "shell/pages/BaseConfirmScreen.h"
#include "shell/widget_bases/ButtonInterface.h"

namespace TambleEngine::GraphicalInterface {

class PurchaseConfirmScreen : public BaseConfirmScreen {
public:
  static constexpr const char* className =
      ::TambleEngine::Utility::TypeName<::TambleEngine::GraphicalInterface::PurchaseConfirmScreen>();
  static constexpr const char* templateName = "BasicPurchaseScreen";
  static constexpr int sortingOrder = 15009;  // one below the currency bar's
  static constexpr float openEffectTime = 0.4f;
  static constexpr Platform::UI::Vector3 punch{0.3f, 0.3f, 0.0f};
  static constexpr float punchTime = 0.3f;
  static constexpr int punchVibrato = 10;
  static constexpr float punchElasticity = 1.0f;
  using CurrencyType = CurrencyManager::CurrencyType;
  using ItemPtr = std::shared_ptr<Items::InventoryItem>;

  struct CurrencyGraphicData {
    Platform::UI::Color currencyColor;
  };

  std::string ClassName() const override { return className; }

  Platform::Engine::Handle<Platform::UI::Label> titleText;
  Platform::Engine::Handle<Platform::UI::RawImage> displayImage;
  Platform::Engine::Handle<ButtonInterface> confirmButton;
  Platform::Engine::Handle<ButtonInterface> cancelButton;
  Platform::Engine::Handle<Platform::UI::RawImage> currencyTypeDisplay;
  Platform::Engine::Handle<Platform::UI::Label> costText;
  Platform::Engine::Handle<Platform::UI::Label> invalidBuyIndicationText;
  Platform::Engine::Handle<Platform::UI::Label> infoText;
  std::map<CurrencyType, CurrencyGraphicData> currencyGraphicDict;

  // A dialog from the named template, or none (logged) when the template is
  // missing or holds no purchase dialog.
  static PurchaseConfirmScreen* CreateConfirmScreen(std::string_view templateName, std::shared_ptr<UXData> uxData);

  // Fills and opens the dialog; onPurchasing runs after a successful
  // purchase. False, with the dialog gone, for an item that no currency can buy.
  bool Set(const ItemPtr& item, const std::string& displayText, std::function<void()> onPurchasing,
           std::shared_ptr<UXData> uxData);
  // False (logged) when no currency can buy the item.
  bool ValidateCanBuy();
  void TryBuy(CurrencyType currency, std::function<void()> onPurchasing);

  const ItemPtr& Item() const { return item; }
  bool CanBuyItem() const { return canBuyItem; }
  const std::pair<CurrencyType, int>& ItemCostInfo() const { return itemCostInfo; }

protected:
  void OnInit() override;
  void OnDestroyElement() override;

private:
  ItemPtr item;
  bool canBuyItem = false;
  std::pair<CurrencyType, int> itemCostInfo{CurrencyType::GOLD, 0};
  // The currency bar's visibility before the dialog showed it.
  std::optional<bool> barWasVisible;
};

}  // namespace TambleEngine::GraphicalInterface
