/*
 * Holds the installed sound player in one slot that swallows requests by default; Current and
 * Install must name the same pair of types to reach that slot.
 */
#include "progression/Currency/CurrencySounds.h"

#include "shell/services/ServiceSlot.h"

namespace TambleEngine::GraphicalInterface {
namespace {

class Silent final : public CurrencySounds {
public:
  void PlayGameplaySound(const std::string&) override {}
};

}  // namespace

CurrencySounds& CurrencySounds::Current() { return SlotWithDefault<CurrencySounds, Silent>().Get(); }

void CurrencySounds::Install(std::unique_ptr<CurrencySounds> sounds) {
  SlotWithDefault<CurrencySounds, Silent>().Set(std::move(sounds));
}

}  // namespace TambleEngine::GraphicalInterface
