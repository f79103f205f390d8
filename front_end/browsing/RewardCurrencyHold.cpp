/*
 * Keeps the awarded amounts from the start of a hold to its release, so that the bar can first
 * show less than is owned and the particles can then bring in exactly the difference.
 */
#include "front_end/browsing/RewardCurrencyHold.h"

#include "shell/utility/UtilityCoroutine.h"

namespace TambleEngine::GraphicalInterface {

void RewardCurrencyHold::ShowBefore(const Amounts& awarded) {
  Amounts before;
  // With 120 owned and 20 awarded, the bar is told to show 100.
  for (const auto& [type, amount] : awarded) before.emplace_back(type, CurrencyManager::GetAmount(type) - amount);
  CurrencyManager::ShowQuickly(before);
}

void RewardCurrencyHold::Hold(const Amounts& awarded, Platform::UI::Vector3 from, bool barWasAbsoluteVisible) {
  if (awarded.empty()) return;
  held = awarded;
  origin = from;
  wasAbsoluteVisible = barWasAbsoluteVisible;
  holding = true;
  ShowBefore(held);
  // The delayed call works on its own copy, not on the members.
  Utility::Coroutine::Invoke([shown = held] { ShowBefore(shown); }, 1);
}

void RewardCurrencyHold::Release() {
  if (!holding) return;
  holding = false;
  CurrencyManager::SetVisible(wasAbsoluteVisible, true, true);
  for (const auto& [type, amount] : held)
    CurrencyManager::Emit(type, origin, CurrencyParticleController::EmitStrength::BIG, amount);
}

}  // namespace TambleEngine::GraphicalInterface
