// The defaults of the services that later layers install: nothing to load,
// show, store, set up or hide yet.
#include "shell/services/PresentationServices.h"
#include "shell/services/ProgressionServices.h"
#include "shell/services/ServiceSlot.h"

namespace TambleEngine::GraphicalInterface {
namespace {

using Platform::Engine::Routine;

// The co_return makes this a coroutine that ends without waiting for anything.
Routine Finished() { co_return; }

class NoProgression final : public ProgressionServices {
public:
  // Code that awaits the catalog can go straight on, since this routine has no step to wait for.
  Routine CatalogInitIE() override { return Finished(); }
  void UpdateCurrencyDisplay() override {}
  void SetRunTutorialState(InstructionValue) override {}
};

class NoPresentation final : public PresentationServices {
public:
  void InitializeShadowRenderer() override {}
  void HideCharacterPreview() override {}
};

// The slot lives inside a function template as a static, so the default is made on first use and
// does not depend on the order in which source files are initialised.
ServiceSlot<ProgressionServices>& ProgressionSlot() { return SlotWithDefault<ProgressionServices, NoProgression>(); }
ServiceSlot<PresentationServices>& PresentationSlot() { return SlotWithDefault<PresentationServices, NoPresentation>(); }

}  // namespace

ProgressionServices& ProgressionServices::Current() { return ProgressionSlot().Get(); }
// Ownership moves into the slot and the previous services are destroyed, so fetch Current for each
// use.
void ProgressionServices::Install(std::unique_ptr<ProgressionServices> services) { ProgressionSlot().Set(std::move(services)); }

PresentationServices& PresentationServices::Current() { return PresentationSlot().Get(); }
void PresentationServices::Install(std::unique_ptr<PresentationServices> services) {
  PresentationSlot().Set(std::move(services));
}

}  // namespace TambleEngine::GraphicalInterface
