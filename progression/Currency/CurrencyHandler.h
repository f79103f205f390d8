// One currency's part of the currency bar: the shown amount (which may lag
// the owned amount while currency flies in), the punch when it arrives, the
// slide in and out, and the particle controllers that fly it to the bar.
// Its currency is an ordinary stackable catalog item named by `inventoryID`.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Vector.h"
#include "progression/Currency/CurrencyManager.h"
#include "progression/Currency/CurrencyParticleController.h"
#include "progression/Items/InventoryItem.h"
#include "shell/widget_bases/UpdateInstanceObject.h"

namespace TambleEngine::GraphicalInterface {

class CurrencyHandler : public UpdateInstanceObject {
public:
  static constexpr const char* fullName = "TambleEngine.GraphicalInterface.CurrencyHandler";
  static constexpr float slideSeconds = 0.5f;
  static constexpr float punchSeconds = 0.7f;
  static constexpr int punchVibrato = 10;
  static constexpr float punchElasticity = 1.0f;
  static constexpr Platform::UI::Vector3 punchScale{1.3f, 1.3f, 1.0f};

  CurrencyManager::CurrencyType currencyType = CurrencyManager::CurrencyType::GOLD;
  Platform::UI::RectTransform* transformHolder = nullptr;
  Platform::UI::Label* amountText = nullptr;
  std::string inventoryID = "GOLD";
  std::int32_t currentDiplayAmount = 0;
  std::vector<CurrencyParticleController*> currencyParticleControllerList;
  Platform::UI::RectTransform* targetCurrencyParticleTransform = nullptr;
  Platform::UI::RectTransform* uiHolder = nullptr;
  float showQuicklyEndTime = 0.0f;
  Platform::UI::Vector2 startAnchorMin, startAnchorMax, closedAnchorMin, closedAnchorMax;

  const std::string& InventoryID() const { return inventoryID; }
  // The catalog item of the currency, or null.
  std::shared_ptr<Items::InventoryItem> Item() const;
  // The owned amount; 0 with an error when the currency is not owned.
  std::int32_t CurrentAmount() const;
  std::int32_t CurrentDisplayAmount() const { return currentDiplayAmount; }
  void SetCurrentDisplayAmount(std::int32_t amount);

  void UpdateCurrencyDisplay();
  void PlayReceivedCurrencyIndication();
  // Starts the first ready controller from `spawn` to the bar.
  void Emit(Platform::UI::Vector3 spawn, CurrencyParticleController::EmitStrength strength,
            std::function<void()> onFirstArrival);
  void SetVisible(bool shown);
  void OnScenePersistentInit();
  void OnSceneUnloaded();
};

}  // namespace TambleEngine::GraphicalInterface
