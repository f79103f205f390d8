/*
 * Holds the installed services in a slot that defaults to a plain UIServices. The widget test uses
 * dynamic_cast, so types derived from BaseInterface count as well.
 */
#include "shell/UIServices.h"

#include "shell/BaseInterface.h"
#include "shell/ServiceSlot.h"

namespace TambleEngine::GraphicalInterface {
namespace {

ServiceSlot<UIServices>& Slot() { return SlotWithDefault<UIServices, UIServices>(); }

}  // namespace

UIServices& UIServices::Current() { return Slot().Get(); }

bool UIServices::IsBaseInterface(const UIElement& element) const {
  return dynamic_cast<const BaseInterface*>(&element) != nullptr;
}

void UIServices::Install(std::unique_ptr<UIServices> services) { Slot().Set(std::move(services)); }

}  // namespace TambleEngine::GraphicalInterface
