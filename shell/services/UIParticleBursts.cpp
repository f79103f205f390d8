/*
 * Forwards burst requests to the installed implementation; the default ignores them, so buttons
 * work without a particle layer.
 */
#include "shell/services/UIParticleBursts.h"

#include "shell/services/ServiceSlot.h"

namespace TambleEngine::GraphicalInterface {
namespace {

class NoBursts final : public UIParticleBursts {
public:
  void PlayAt(const std::string&, Platform::UI::Vector3, bool, float) override {}
};

ServiceSlot<UIParticleBursts>& Slot() { return SlotWithDefault<UIParticleBursts, NoBursts>(); }

}  // namespace

UIParticleBursts& UIParticleBursts::Current() { return Slot().Get(); }
// Installing destroys the previous object, so a reference from Current must not be kept across it.
void UIParticleBursts::Install(std::unique_ptr<UIParticleBursts> bursts) { Slot().Set(std::move(bursts)); }

}  // namespace TambleEngine::GraphicalInterface
