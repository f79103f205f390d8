#include "shell/UIServices.h"

#include "platform/engine/SceneObject.h"
#include "shell/ServiceSlot.h"
#include "shell/UIPage.h"

namespace TambleEngine::GraphicalInterface {
namespace {

ServiceSlot<UIServices>& Slot() { return SlotWithDefault<UIServices, UIServices>(); }

}  // namespace

UIServices& UIServices::Current() { return Slot().Get(); }

void UIServices::Install(std::unique_ptr<UIServices> services) { Slot().Set(std::move(services)); }

// Until canvases exist, canvas pages are the elements that carry one.
bool UIServices::CarriesCanvas(const Platform::Engine::SceneObject& object) const {
  return object.GetComponent<UIPage>() != nullptr;
}

}  // namespace TambleEngine::GraphicalInterface
