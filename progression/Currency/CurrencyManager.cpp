/*
 * Runs the currency bar and the purchases paid through it. The static calls reach the handlers in
 * currencyDict through Instance(). Visibility joins a lasting request, absoluteVisible, with a
 * timed one, showQuicklyEndTime, and OnUpdate slides the bar out once the timed one has run out
 * alone. A purchase looks up its price, opens a loading popup, calls NetworkManager::BuyItem and
 * ends in OnFinishedBuyingItem, which closes the popup and shows either the reward or a failure
 * dialog.
 */
#include "progression/Currency/CurrencyManager.h"

#include <algorithm>
#include <stdexcept>

#include "foundation/Debug.h"
#include "foundation/ErrorExceptionInterface.h"
#include "online/Analytics.h"
#include "online/NetworkManager.h"
#include "online/User.h"
#include "online/UserManager.h"
#include "platform/engine/Clock.h"
#include "platform/math/SlotPrice.h"
#include "platform/ui/Canvas.h"
#include "progression/Currency/CurrencyHandler.h"
#include "progression/Database/CatalogDatabase.h"
#include "progression/Inventory.h"
#include "progression/Items/MetadataItem.h"
#include "shell/loading/LoadingScreenManager.h"
#include "shell/pages/SortingOrderUIManager.h"
#include "shell/scenes/ScenePersistent.h"
#include "shell/services/ConfirmDialogService.h"

namespace TambleEngine::GraphicalInterface {
namespace {

using Database::CatalogDatabase;
using ErrorHandler::ErrorExceptionInterface;
using Type = CurrencyManager::CurrencyType;

float Now() { return static_cast<float>(Platform::Engine::Clock::Time()); }

// Null while no user is set. The pointer leads into the current user, so it is fetched anew for
// each question and not stored.
Network::Inventory* OwnedItems() {
  return Network::UserManager::User ? &Network::UserManager::User->Inventory() : nullptr;
}

bool Contains(const std::vector<Type>& types, Type type) {
  return std::find(types.begin(), types.end(), type) != types.end();
}

// The result points into the list passed in and is valid only while that list lives; null means
// the currency is not in it.
const std::int32_t* Find(const CurrencyManager::CurrencyAmounts& amounts, Type type) {
  for (const auto& [named, amount] : amounts)
    if (named == type) return &amount;
  return nullptr;
}

}  // namespace

CurrencyManager* CurrencyManager::Instance() {
  auto* manager = ScenePersistent::GetSingletonComponent<CurrencyManager>();
  if (!manager)
    Debug::LogError(std::string(fullName) +
                    ": Instance wasn't found, please make sure there is an instance in the scene from start.");
  return manager;
}

// Asks without the error that Instance() logs when there is no manager.
bool CurrencyManager::Exists() {
  const auto managers = ScenePersistent::ChildrenObjects();
  return std::any_of(managers.begin(), managers.end(),
                     [](ScenePersistentObject* manager) { return dynamic_cast<CurrencyManager*>(manager) != nullptr; });
}

// A null handler in the dictionary counts as not found. The failure is raised with true, the value
// that goes with quitting in its text, yet callers still test for null because the function can
// return.
CurrencyHandler* CurrencyManager::TryGetHandler(CurrencyType type) {
  if (auto* manager = Instance())
    for (const auto& [named, handler] : manager->currencyDict)
      if (named == type && handler) return handler;
  ErrorExceptionInterface::DoException(
      std::runtime_error(std::string(fullName) + ": Couldn't find currency handler of type: " + TypeName(type) +
                         ". Quitting application..."),
      true);
  return nullptr;
}

std::string CurrencyManager::GetCurrencyInventoryID(CurrencyType type) {
  const auto* handler = TryGetHandler(type);
  return handler ? handler->InventoryID() : std::string();
}

CurrencyManager::ItemPtr CurrencyManager::GetCurrencyItem(CurrencyType type) {
  const auto* handler = TryGetHandler(type);
  return handler ? handler->Item() : nullptr;
}

std::int32_t CurrencyManager::GetAmount(CurrencyType type) {
  const auto* handler = TryGetHandler(type);
  return handler ? handler->CurrentAmount() : 0;
}

// On false, type is still set to GOLD, so the return value has to be tested before type is used.
bool CurrencyManager::HasItemCurrency(const std::string& itemKey, CurrencyType& type) {
  if (auto* manager = Instance())
    for (const auto& [named, handler] : manager->currencyDict)
      if (handler && handler->InventoryID() == itemKey) {
        type = named;
        return true;
      }
  type = CurrencyType::GOLD;
  return false;
}

// The first reward of a currency counts: GOLD 50 followed by GOLD 20 gives 50 and an error.
// Rewards without an item, or with an item that is no currency, are passed over.
bool CurrencyManager::HasItemCurrency(const std::vector<RewardServices::Reward>& rewards, CurrencyAmounts& amounts) {
  amounts.clear();
  auto* manager = Instance();
  if (!manager) return false;
  for (const auto& reward : rewards) {
    if (!reward.inventoryItem) continue;
    for (const auto& [named, handler] : manager->currencyDict) {
      if (!handler || reward.inventoryItem->key != handler->InventoryID()) continue;
      if (Find(amounts, named))
        Debug::LogError(std::string(fullName) + ": Found duplicate currency type in list of rewards.");
      else
        amounts.emplace_back(named, reward.itemAmount);
    }
  }
  return !amounts.empty();
}

void CurrencyManager::UpdateCurrencyDisplay() {
  if (auto* manager = Instance())
    for (const auto& [named, handler] : manager->currencyDict)
      if (handler) handler->UpdateCurrencyDisplay();
}

// An absolute call changes the lasting request; any other call can only add to it. With
// absoluteVisible set, SetVisible(false, false, ...) leaves the bar shown, and while a quick show
// is running even an absolute hide takes effect only when its time is up.
void CurrencyManager::SetVisible(bool visible, bool absolute, bool updateDisplay) {
  auto* manager = Instance();
  if (!manager) return;
  // Tells the login callback in Init that somebody has already chosen a visibility, so that it
  // does not hide the bar again.
  manager->visibiltyHasBeenSet = true;
  const bool quickly = manager->showQuicklyEndTime > Now();
  bool shown = false;
  if (absolute) {
    manager->absoluteVisible = visible;
    shown = visible || quickly;
  } else {
    shown = manager->absoluteVisible || visible || quickly;
  }
  manager->currVisible = shown;
  if (updateDisplay) UpdateCurrencyDisplay();
  for (const auto& [named, handler] : manager->currencyDict)
    if (handler) handler->SetVisible(shown);
}

bool CurrencyManager::GetAbsoluteVisible() {
  const auto* manager = Instance();
  return manager && manager->absoluteVisible;
}

void CurrencyManager::ShowQuickly(bool updateDisplay) {
  auto* manager = Instance();
  if (!manager) return;
  // Set before SetVisible, which reads it. Each call starts the full time again from now.
  manager->showQuicklyEndTime = Now() + showQuicklySeconds;
  SetVisible(true, false, updateDisplay);
}

// Sets the shown amounts outright but never above the owned ones: with 100 owned, a request for
// 120 shows 100. The display is then not refreshed, since that would replace a deliberately lower
// amount at once.
void CurrencyManager::ShowQuickly(const CurrencyAmounts& shownAmounts) {
  for (const auto& [type, amount] : shownAmounts)
    if (auto* handler = TryGetHandler(type))
      handler->SetCurrentDisplayAmount(std::min(handler->CurrentAmount(), amount));
  ShowQuickly(false);
}

// Adds to what is shown, up to the owned amount: 40 shown plus 30 with 60 owned gives 60. Negative
// additions are skipped. With updateDisplay the bar goes on to the owned amounts afterwards.
void CurrencyManager::ShowQuickly(const CurrencyAmounts& additions, bool updateDisplay) {
  for (const auto& [type, amount] : additions) {
    if (amount < 0) continue;
    if (auto* handler = TryGetHandler(type))
      handler->SetCurrentDisplayAmount(std::min(handler->CurrentAmount(), handler->CurrentDisplayAmount() + amount));
  }
  ShowQuickly(updateDisplay);
}

void CurrencyManager::Emit(CurrencyType type, Platform::UI::Vector3 spawn,
                           CurrencyParticleController::EmitStrength strength, std::int32_t amount) {
  auto* handler = TryGetHandler(type);
  if (!handler) return;
  // The amount must already be in the inventory. With 120 owned and 20 flying in, the bar first
  // drops to 100 and returns to 120 when the first particle arrives.
  ShowQuickly(CurrencyAmounts{{type, handler->CurrentAmount() - amount}});
  // The refresh on arrival covers all handlers, so amounts held back for other bursts also jump to
  // what is owned.
  handler->Emit(spawn, strength, [type, amount] { ShowQuickly(CurrencyAmounts{{type, amount}}, true); });
}

CurrencyManager::CurrencyAmounts CurrencyManager::GetItemCost(const Items::InventoryItem& item) {
  return GetItemCost(item.key);
}

CurrencyManager::CurrencyAmounts CurrencyManager::GetItemCost(const std::string& itemKey) {
  // The next slot's price depends on how many slots are owned, so it is computed. A user without
  // the slots item gets the catalog price like any other item.
  if (itemKey == projectSlotsKey && Owns(projectSlotsKey)) return GetPriceForNextSlot();
  CurrencyAmounts cost;
  auto* manager = Instance();
  if (!manager) return cost;
  // Price parts that match no handler are ignored, so an empty result means the item can't be
  // bought with the bar's currencies.
  for (const auto& [partKey, amount] : Items::Inventory::GetItemPrice(itemKey)) {
    for (const auto& [named, handler] : manager->currencyDict) {
      if (!handler || handler->InventoryID() != partKey) continue;
      // The first amount of a currency is its price.
      if (Find(cost, named))
        Debug::LogError(std::string(fullName) +
                        ": Item cost type already existed in dictionary, something is wrong with the item price of "
                        "the item: " +
                        itemKey + ".");
      else
        cost.emplace_back(named, static_cast<std::int32_t>(amount));
    }
  }
  return cost;
}

bool CurrencyManager::Owns(const std::string& itemKey) {
  const auto* owned = OwnedItems();
  return owned && owned->HasItem(itemKey);
}

CurrencyManager::ItemPtr CurrencyManager::GetProjectSlotItem() {
  if (!Owns(projectSlotsKey)) return nullptr;
  return std::dynamic_pointer_cast<Items::InventoryItem>(CatalogDatabase::GetItemByKey(projectSlotsKey));
}

// Gives a gold and a gem price together or nothing at all. An empty list has no valid currency,
// which is how ValidateItem and BuyProjectSlot come to refuse the purchase.
CurrencyManager::CurrencyAmounts CurrencyManager::GetPriceForNextSlot() {
  const auto slots = GetProjectSlotItem();
  const auto data = std::dynamic_pointer_cast<Items::MetadataItem>(CatalogDatabase::GetItemByKey(projectSlotsDataKey));
  std::string equation;
  if (data) {
    const Json custom = data->CustomData();
    if (custom.is_object() && custom.contains("equation") && custom["equation"].is_string())
      equation = custom["equation"].get<std::string>();
  }
  // Without owned slots this still runs with zeros, but the test below then rejects the result
  // whatever it is.
  const auto result =
      Platform::Math::NextSlotPrice(equation, slots ? slots->amount : 0, slots ? slots->initialAmount : 0);
  if (!slots || !result.price) {
    Debug::LogError(std::string(fullName) + ": The next project slot has no price (" +
                    (slots ? "equation \"" + equation + "\": " + result.error : std::string("no slots owned")) +
                    "); it can't be bought.");
    return {};
  }
  return {{CurrencyType::GOLD, static_cast<std::int32_t>(result.price->gold)},
          {CurrencyType::GEM, static_cast<std::int32_t>(result.price->gem)}};
}

// Both lists are emptied first, and affordableTypes is a subset of validTypes: at a price of 100,
// owning 99 makes the currency valid but not affordable.
void CurrencyManager::ValidateItem(const Items::InventoryItem& item, std::vector<CurrencyType>& validTypes,
                                   std::vector<CurrencyType>& affordableTypes) {
  validTypes.clear();
  affordableTypes.clear();
  for (const auto& [type, price] : GetItemCost(item)) {
    validTypes.push_back(type);
    // Owning exactly the price is enough, as on the cloud.
    if (price <= GetAmount(type)) affordableTypes.push_back(type);
  }
}

// Tells only whether the item has a price in this currency, whatever the user owns; CanAffordItem
// also compares the amount.
bool CurrencyManager::CanBuyItemWithCurrency(const Items::InventoryItem& item, CurrencyType type) {
  std::vector<CurrencyType> valid, affordable;
  ValidateItem(item, valid, affordable);
  return Contains(valid, type);
}

bool CurrencyManager::CanAffordItem(const Items::InventoryItem& item, CurrencyType type) {
  std::vector<CurrencyType> valid, affordable;
  ValidateItem(item, valid, affordable);
  return Contains(affordable, type);
}

// onPurchased runs only after a successful purchase; a null item, a refusal here or a failure on
// the server leaves it uncalled.
void CurrencyManager::BuyItem(const ItemPtr& item, CurrencyType type, std::function<void()> onPurchased) {
  if (!item) return;
  std::vector<CurrencyType> valid, affordable;
  ValidateItem(*item, valid, affordable);
  if (!Contains(valid, type) || !Contains(affordable, type)) {
    const std::string why = Contains(valid, type) ? " but couldn't afford it, returning..."
                                                  : " but tried using a currency that can't be used to buy this item, "
                                                    "returning...";
    ErrorExceptionInterface::DoException(std::runtime_error("Tried buying item " + item->itemName + why), false);
    return;
  }
  // The key is copied for the callbacks, which may run after the caller has let go of the item.
  const std::string key = item->key;
  // The temporary price list lives to the end of this statement, long enough to copy the number
  // out. Find can't give null here, because the currency was just found valid from the same cost.
  const std::int32_t price = *Find(GetItemCost(key), type);
  // The popup opens before the request goes out, so even an immediate reply finds it there to
  // close.
  LoadingScreenManager::BeginLoading(buyingText, LoadingScreenManager::LoadingType::POPUPSCREEN, false, 0.0f, true);
  // The cloud prices the purchase itself; the pair only names the currency.
  NetworkManager::BuyItem(
      key, {{GetCurrencyInventoryID(type), price}},
      [key, onPurchased = std::move(onPurchased)] { OnFinishedBuyingItem(key, true, onPurchased); },
      [key](const std::exception& failure) {
        Debug::Log(failure.what());
        OnFinishedBuyingItem(key, false, {});
      });
  // Sent once the request is made, so it counts attempts and not completed purchases.
  Analytics::CustomEvent(buyEvent, {{"item_id", key}});
}

// Checks that the slot has a price in this currency but does not compare it with the owned amount;
// a purchase the server turns down ends in the failure callback.
void CurrencyManager::BuyProjectSlot(CurrencyType type, std::function<void()> onPurchased) {
  const auto cost = GetItemCost(projectSlotsKey);
  // Points into cost, which therefore has to stay a named local until the price is passed on
  // below.
  const std::int32_t* price = Find(cost, type);
  if (!price) {
    ErrorExceptionInterface::DoException(
        std::runtime_error(std::string("Tried buying a project slot with ") + TypeName(type) +
                           " but it has no price in it, returning..."),
        false);
    return;
  }
  LoadingScreenManager::BeginLoading(buyingText, LoadingScreenManager::LoadingType::POPUPSCREEN, false, 0.0f, true);
  Analytics::CustomEvent(buyEvent, {{"item_id", projectSlotsKey}});
  // The callback is held back from OnFinishedBuyingItem and run after it, so here it follows the
  // reward; in BuyItem it comes before the reward.
  NetworkManager::BuyItem(
      projectSlotsKey, {{GetCurrencyInventoryID(type), *price}},
      [onPurchased = std::move(onPurchased)] {
        OnFinishedBuyingItem(projectSlotsKey, true, {});
        if (onPurchased) onPurchased();
      },
      [](const std::exception&) {
        Debug::Log("Server failed project slot purchase for some reason. Gold might differ between client and server.");
        OnFinishedBuyingItem(projectSlotsKey, false, {});
      });
}

// The popup is closed first on either outcome. On success the amounts are refreshed before
// onPurchased, so the callback finds the bar already showing the new balance.
void CurrencyManager::OnFinishedBuyingItem(const std::string& itemKey, bool success,
                                           const std::function<void()>& onPurchased) {
  LoadingScreenManager::EndLoading(LoadingScreenManager::EndLoadingType::ONLYOVERRIDEABLE);
  if (!success) {
    ConfirmDialogService::Current().Show(ConfirmDialogService::basicConfirmScreen, failedPurchaseText, {}, {});
    return;
  }
  UpdateCurrencyDisplay();
  if (onPurchased) onPurchased();
  // The reward is shown only once the inventory holds the item; onPurchased has already run
  // regardless.
  if (Owns(itemKey)) {
    const auto item = std::dynamic_pointer_cast<Items::InventoryItem>(CatalogDatabase::GetItemByKey(itemKey));
    RewardServices::Current().ShowReward(item, 1, nullptr, "", false);
  } else {
    Debug::LogError(std::string(fullName) +
                    ": The user hasn't been rewarded this item yet as it doesn't exist in the inventory. Make sure it "
                    "has been added first.");
  }
}

void CurrencyManager::Init() {
  ScenePersistentObject::Init();
  if (auto* canvas = GetSceneObject().GetComponent<Platform::UI::Canvas>())
    canvas->SetSortingOrder(SortingOrderUIManager::currencyManagerSortOrder);
  // The handlers take their slid-out place first and wait hidden for the
  // login; a login already done wakes them at once, so this comes after.
  for (const auto& [named, handler] : currencyDict) {
    if (!handler) continue;
    handler->GetSceneObject().SetActive(true);
    handler->OnScenePersistentInit();
    handler->GetSceneObject().SetActive(false);
  }
  Network::UserManager::WaitAsyncLogin([this] {
    // The bar starts hidden unless a choice was made before the login. The refresh needs the
    // logged-in user's inventory, which is why it waits until here.
    if (!visibiltyHasBeenSet) SetVisible(false, true, true);
    for (const auto& [named, handler] : currencyDict)
      if (handler) handler->GetSceneObject().SetActive(true);
  });
}

void CurrencyManager::OnSceneUnloaded() {
  // The base class goes first, then each handler stops its particle controllers.
  ScenePersistentObject::OnSceneUnloaded();
  for (const auto& [named, handler] : currencyDict)
    if (handler) handler->OnSceneUnloaded();
}

// This time test is the exact opposite of the one in SetVisible, so the call below really hides
// the bar. It also clears currVisible, so the slide out starts once and not on each update. The
// shown amounts stay as they are.
void CurrencyManager::OnUpdate() {
  // An absolute request keeps the bar shown: nothing to hide then.
  if (IsInitialized() && currVisible && !absoluteVisible && showQuicklyEndTime <= Now())
    SetVisible(false, false, false);
}

}  // namespace TambleEngine::GraphicalInterface
