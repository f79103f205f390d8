// What a reward pop-up that follows a grant does with the currency bar:
// while it is open the bar shows the amounts from before the grant (the
// grant has already reached the inventory); when it closes, the bar's
// remembered visibility is put back and the awarded currencies fly in from
// the pop-up, so the bar counts up as they land. Main thread only.
#pragma once

#include "platform/ui/Vector.h"
#include "progression/Currency/CurrencyManager.h"

namespace TambleEngine::GraphicalInterface {

class RewardCurrencyHold {
public:
  using Amounts = CurrencyManager::CurrencyAmounts;

  // Shows owned − awarded for each currency at once and again one frame
  // later (the bar may refresh in between). Nothing when `awarded` is empty.
  void Hold(const Amounts& awarded, Platform::UI::Vector3 from, bool barWasAbsoluteVisible);
  // Once, and only after a Hold: the visibility back, then the particles.
  void Release();
  bool IsHolding() const { return holding; }

private:
  static void ShowBefore(const Amounts& awarded);

  Amounts held;
  Platform::UI::Vector3 origin{};
  bool wasAbsoluteVisible = false;
  bool holding = false;
};

}  // namespace TambleEngine::GraphicalInterface
