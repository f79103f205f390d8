/*
 * Routes the default services to static functions: the input calls go to InputHandler, the canvas
 * dispatch calls and the frame lock to CanvasEventCaller. A subclass therefore overrides just the
 * calls it wants to redirect. Current and Install work on the one slot that Slot returns, and
 * Install hands over ownership of the services.
 */
#include "shell/services/UIServices.h"

#include "shell/widget_bases/BaseInterface.h"
#include "shell/input/CanvasEventCaller.h"
#include "shell/input/InputHandler.h"
#include "shell/services/ServiceSlot.h"

namespace TambleEngine::GraphicalInterface {
namespace {

ServiceSlot<UIServices>& Slot() { return SlotWithDefault<UIServices, UIServices>(); }

}  // namespace

UIServices& UIServices::Current() { return Slot().Get(); }

bool UIServices::IsBaseInterface(const UIElement& element) const {
  // The pointer form of the cast gives null for other elements, where the reference form would
  // throw.
  return dynamic_cast<const BaseInterface*>(&element) != nullptr;
}

void UIServices::Install(std::unique_ptr<UIServices> services) { Slot().Set(std::move(services)); }

void UIServices::InitializeInput() { InputHandler::Initialize(); }
void UIServices::UnInitializeInput() { InputHandler::UnInitialize(); }
void UIServices::UpdateInput() { InputHandler::UpdateCall(); }
void UIServices::InitializeCanvasDispatch() { CanvasEventCaller::Initialize(); }
void UIServices::UnInitializeCanvasDispatch() { CanvasEventCaller::UnInitialize(); }
void UIServices::UpdateCanvasDispatch() { CanvasEventCaller::UpdateCallMaster(); }
int UIServices::LockedFrames() const { return CanvasEventCaller::LockedFrames(); }
void UIServices::SetLockedFrames(int frames) { CanvasEventCaller::SetLockedFrames(frames); }

}  // namespace TambleEngine::GraphicalInterface
