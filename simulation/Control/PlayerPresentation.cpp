/*
 * Keeps the current presentation in a service slot whose default does nothing, so callers of
 * Current get a usable reference even before the play screen installs its own.
 */
#include "simulation/Control/PlayerPresentation.h"

#include "shell/services/ServiceSlot.h"

namespace TambleEngine::Play::Control {
namespace {

class NoPresentation final : public PlayerPresentation {
public:
  void OnHealthChanged(int) override {}
  void PlaySound(const std::string&) override {}
  void SetShadowsActive(bool) override {}
  bool MayDressInEquippedSkins() override { return false; }
};

GraphicalInterface::ServiceSlot<PlayerPresentation>& Slot() {
  return GraphicalInterface::SlotWithDefault<PlayerPresentation, NoPresentation>();
}

}  // namespace

PlayerPresentation& PlayerPresentation::Current() { return Slot().Get(); }
// The slot takes ownership. Fetch Current again afterwards instead of keeping a reference from
// before.
void PlayerPresentation::Install(std::unique_ptr<PlayerPresentation> presentation) {
  Slot().Set(std::move(presentation));
}

}  // namespace TambleEngine::Play::Control
