/*
 * Keeps one currency's shown amount, its sliding pill and its particle bursts. The shown amount is
 * separate from the owned one, and UpdateCurrencyDisplay brings it level with the inventory.
 * OnScenePersistentInit must run before SetVisible, because it records the open anchors and
 * derives the closed ones that the slide uses.
 */
#include "progression/Currency/CurrencyHandler.h"

#include "foundation/Debug.h"
#include "online/User.h"
#include "online/UserManager.h"
#include "progression/Database/CatalogDatabase.h"
#include "shell/effects/UITweens.h"

namespace TambleEngine::GraphicalInterface {

using Platform::UI::Vector2;
using Platform::UI::Vector3;

std::shared_ptr<Items::InventoryItem> CurrencyHandler::Item() const {
  return std::dynamic_pointer_cast<Items::InventoryItem>(Database::CatalogDatabase::GetItemByKey(inventoryID));
}

std::int32_t CurrencyHandler::CurrentAmount() const {
  auto* inventory = Network::UserManager::User ? &Network::UserManager::User->Inventory() : nullptr;
  if (!inventory || !inventory->HasItem(inventoryID)) {
    Debug::LogError(std::string(fullName) + ": A currency (" + inventoryID +
                    ") doesn't exist in the owned inventory, make sure it is added to the user by default.");
    return 0;
  }
  return static_cast<std::int32_t>(inventory->Amount(inventoryID));
}

void CurrencyHandler::SetCurrentDisplayAmount(std::int32_t amount) {
  currentDiplayAmount = amount;
  if (amountText) amountText->SetText(std::to_string(amount));
}

void CurrencyHandler::UpdateCurrencyDisplay() {
  // The old amount is kept for the comparison: going from 50 to 80 plays the punch, going from 80
  // to 50 only changes the text.
  const std::int32_t shown = currentDiplayAmount;
  if (transformHolder) transformHolder->SetLocalScale({1.0f, 1.0f, 1.0f});
  SetCurrentDisplayAmount(CurrentAmount());
  if (currentDiplayAmount > shown) PlayReceivedCurrencyIndication();
}

void CurrencyHandler::PlayReceivedCurrencyIndication() {
  if (!transformHolder) return;
  // A punch may still be running; ending it and resetting the scale lets the new one start from 1
  // instead of a half-scaled state.
  UITweens::Runner().Kill(transformHolder);
  transformHolder->SetLocalScale({1.0f, 1.0f, 1.0f});
  UITweens::PunchScale(*transformHolder, punchScale, punchSeconds, punchVibrato, punchElasticity);
}

void CurrencyHandler::Emit(Vector3 spawn, CurrencyParticleController::EmitStrength strength,
                           std::function<void()> onFirstArrival) {
  for (CurrencyParticleController* controller : currencyParticleControllerList) {
    if (!controller || !controller->IsReady) continue;
    const Vector3 target = targetCurrencyParticleTransform ? targetCurrencyParticleTransform->Position() : Vector3{};
    // Moving the callback inside the loop is fine because the function returns right after. If no
    // controller is ready, the callback is not run.
    controller->Emit(spawn, target, strength, std::move(onFirstArrival));
    return;
  }
  Debug::LogError(std::string(fullName) + ": Didn't find a particle controller that was ready. Doing nothing...");
}

void CurrencyHandler::SetVisible(bool shown) {
  if (!uiHolder) return;
  // Ends a slide still under way, so that two do not pull the same anchors in different
  // directions.
  UITweens::Runner().Kill(uiHolder);
  UITweens::AnchorsTo(*uiHolder, shown ? startAnchorMin : closedAnchorMin, shown ? startAnchorMax : closedAnchorMax,
                      slideSeconds);
}

void CurrencyHandler::OnScenePersistentInit() {
  if (!uiHolder) return;
  startAnchorMin = uiHolder->AnchorMin();
  startAnchorMax = uiHolder->AnchorMax();
  // One anchor unit is the full width of the parent: a pill anchored at x = 1 waits at x = 2,
  // beyond the right edge.
  closedAnchorMin = startAnchorMin + Vector2{1.0f, 0.0f};
  closedAnchorMax = startAnchorMax + Vector2{1.0f, 0.0f};
  uiHolder->SetAnchors(closedAnchorMin, closedAnchorMax);
}

void CurrencyHandler::OnSceneUnloaded() {
  for (CurrencyParticleController* controller : currencyParticleControllerList)
    if (controller) controller->Stop();
}

}  // namespace TambleEngine::GraphicalInterface
