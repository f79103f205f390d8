/*
 * Passes a section's page calls on to the static UIHandler through one replaceable slot. Current
 * hands out whatever the slot holds and Install swaps it, so callers should ask Current each time
 * rather than keep the reference across an Install.
 */
#include "shell/pages/PageHandler.h"

#include "shell/services/ServiceSlot.h"
#include "shell/pages/UIHandler.h"

namespace TambleEngine::GraphicalInterface {
namespace {

// The scene's UI handler.
class UIHandlerPages final : public PageHandler {
public:
  void Initialize(Utility::ActionDelegate callbackFinished) override { UIHandler::Initialize(std::move(callbackFinished)); }
  bool IsInit() const override { return UIHandler::IsInit(); }
  void UpdateUI() override { UIHandler::UpdateUI(); }
  void UnInitialize() override { UIHandler::UnInitialize(); }
};

ServiceSlot<PageHandler>& Slot() { return SlotWithDefault<PageHandler, UIHandlerPages>(); }

}  // namespace

PageHandler& PageHandler::Current() { return Slot().Get(); }

void PageHandler::Install(std::unique_ptr<PageHandler> handler) { Slot().Set(std::move(handler)); }

}  // namespace TambleEngine::GraphicalInterface
