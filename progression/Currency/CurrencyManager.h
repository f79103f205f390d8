// The game's two currencies and everything done with them: the owned
// amounts, the currency bar (one handler per currency) that slides in and
// out, counts up and punches when currency arrives, the bursts that fly it
// in, the prices of items in currency, whether the player can afford them,
// and buying items and project slots through the online layer. The cloud
// prices and checks every purchase; the client only asks with the item and
// the currency. A persistent manager; the operations are static and go
// through the found instance. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/RectTransform.h"
#include "platform/ui/Vector.h"
#include "progression/Currency/CurrencyParticleController.h"
#include "progression/Items/InventoryItem.h"
#include "progression/RewardServices.h"
#include "shell/scenes/ScenePersistentObject.h"

namespace TambleEngine::GraphicalInterface {

class CurrencyHandler;

class CurrencyManager final : public ScenePersistentObject {
public:
  enum class CurrencyType { GOLD = 0, GEM = 1 };
  // Authored, in this order.
  using CurrencyDict = std::vector<std::pair<CurrencyType, CurrencyHandler*>>;
  // A price or a set of amounts by currency, in the order named.
  using CurrencyAmounts = std::vector<std::pair<CurrencyType, std::int32_t>>;
  using ItemPtr = std::shared_ptr<Items::InventoryItem>;

  static constexpr const char* fullName = "TambleEngine.GraphicalInterface.CurrencyManager";
  static constexpr const char* projectSlotsKey = "PROJECT_SLOTS";
  static constexpr const char* projectSlotsDataKey = "PROJECT_SLOTS_DATA";
  static constexpr const char* buyingText = "Buying item";
  static constexpr const char* failedPurchaseText = "Failed Purchase";
  static constexpr const char* buyEvent = "item_buy";
  static constexpr float showQuicklySeconds = 3.5f;

  bool absoluteVisible = false;
  bool currVisible = false;
  bool visibiltyHasBeenSet = false;
  Platform::UI::RectTransform* rootHolder = nullptr;
  float showQuicklyEndTime = 0.0f;
  CurrencyDict currencyDict;

  static const char* TypeName(CurrencyType type) { return type == CurrencyType::GOLD ? "GOLD" : "GEM"; }

  static CurrencyManager* Instance();
  // Whether the persistent host carries a manager; asks without logging.
  static bool Exists();
  static CurrencyHandler* TryGetHandler(CurrencyType type);
  static std::string GetCurrencyInventoryID(CurrencyType type);
  static ItemPtr GetCurrencyItem(CurrencyType type);
  static std::int32_t GetAmount(CurrencyType type);
  static bool HasItemCurrency(const std::string& itemKey, CurrencyType& type);
  static bool HasItemCurrency(const std::vector<RewardServices::Reward>& rewards, CurrencyAmounts& amounts);

  static void UpdateCurrencyDisplay();
  static void SetVisible(bool visible, bool absolute, bool updateDisplay);
  static bool GetAbsoluteVisible();
  static void ShowQuickly(bool updateDisplay);
  // Each handler shows min(owned, amount).
  static void ShowQuickly(const CurrencyAmounts& shownAmounts);
  // Each handler shows min(owned, shown + amount) for amounts of at least 0.
  static void ShowQuickly(const CurrencyAmounts& additions, bool updateDisplay);
  // After `amount` was added: the bar shows the amount before it, and the
  // first arriving particle counts it up.
  static void Emit(CurrencyType type, Platform::UI::Vector3 spawn, CurrencyParticleController::EmitStrength strength,
                   std::int32_t amount);

  static CurrencyAmounts GetItemCost(const Items::InventoryItem& item);
  static CurrencyAmounts GetItemCost(const std::string& itemKey);
  static ItemPtr GetProjectSlotItem();
  // Empty, with one error, when the equation gives no whole, non-negative
  // price: the next slot is then not for sale.
  static CurrencyAmounts GetPriceForNextSlot();
  static void ValidateItem(const Items::InventoryItem& item, std::vector<CurrencyType>& validTypes,
                           std::vector<CurrencyType>& affordableTypes);
  static bool CanBuyItemWithCurrency(const Items::InventoryItem& item, CurrencyType type);
  static bool CanAffordItem(const Items::InventoryItem& item, CurrencyType type);
  static void BuyItem(const ItemPtr& item, CurrencyType type, std::function<void()> onPurchased);
  static void BuyProjectSlot(CurrencyType type, std::function<void()> onPurchased);

  void Init() override;
  void OnSceneUnloaded() override;
  void OnUpdate() override;

private:
  static void OnFinishedBuyingItem(const std::string& itemKey, bool success, const std::function<void()>& onPurchased);
  static bool Owns(const std::string& itemKey);
};

}  // namespace TambleEngine::GraphicalInterface
