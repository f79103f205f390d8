/*
 * Keeps the current page handler in a service slot, with a default that finishes its
 * initialisation inside the Initialize call.
 */
#include "shell/PageHandler.h"

#include "shell/ScenePersistent.h"
#include "shell/ServiceSlot.h"

namespace TambleEngine::GraphicalInterface {
namespace {

class ImmediatePageHandler final : public PageHandler {
public:
  void Initialize(Utility::ActionDelegate callbackFinished) override {
    // Set before the callback, so code run by the callback already sees IsInit() as true.
    // ScenePersistent hears of the loaded UI only after the callback has returned.
    initialized_ = true;
    callbackFinished();
    ScenePersistent::OnUILoaded();
  }
  bool IsInit() const override { return initialized_; }
  void UpdateUI() override {}
  void UnInitialize() override { initialized_ = false; }

private:
  bool initialized_ = false;
};

ServiceSlot<PageHandler>& Slot() { return SlotWithDefault<PageHandler, ImmediatePageHandler>(); }

}  // namespace

PageHandler& PageHandler::Current() { return Slot().Get(); }

void PageHandler::Install(std::unique_ptr<PageHandler> handler) { Slot().Set(std::move(handler)); }

}  // namespace TambleEngine::GraphicalInterface
