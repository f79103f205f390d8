/*
 * Asks before a resource is removed, showing its name and reference count. Set keeps the resource
 * pointer until Confirm or Cancel clears it, and Confirm removes the resource before the base
 * dialog runs the caller's callback.
 */
#include "editor/workspace/RemoveResourceConfirm.h"

#include <string>
#include <utility>

#include "editor/workspace/EditorSortOrder.h"
#include "foundation/Debug.h"
#include "level/Resource.h"
#include "widgets/DialogCreation.h"

namespace TambleEngine::GraphicalInterface::Editor {

RemoveResourceConfirm* RemoveResourceConfirm::CreateRemoveConfirmScreen(std::string_view templateName,
                                                                        std::shared_ptr<UXData> uxData) {
  return DialogCreation::Create<RemoveResourceConfirm>(templateName, std::move(uxData));
}

void RemoveResourceConfirm::OnInit() {
  ConfirmScreen::OnInit();
  if (!resourceNameText || !nrReferencesText) Debug::LogError(std::string(className) + ": Had unassigned value.");
}

// With a null resource both labels keep their old text, and a later Confirm counts as a refused
// removal.
void RemoveResourceConfirm::Set(Play::Resource* resource, const std::string& info, Action onConfirm, Action onCancel) {
  currentResource = resource;
  if (resource) {
    if (Platform::UI::Label* text = resourceNameText.Get()) text->SetText(resource->GetDisplayName());
    if (Platform::UI::Label* text = nrReferencesText.Get())
      text->SetText(std::to_string(resource->GetReferenceCount()));
  }
  ConfirmScreen::Set(info, std::move(onConfirm), std::move(onCancel));
}

void RemoveResourceConfirm::Confirm() {
  if (!AcceptsAnswer()) return;
  // Taking the pointer out first means a repeated Confirm cannot remove the same resource twice.
  Play::Resource* resource = std::exchange(currentResource, nullptr);
  const bool removed = resource && resource->Remove(true);
  EditorSortOrder::Current().UpdateInstanceLists(false);
  if (!removed) {
    // The dialog closes, but nothing may act as if the resource were gone.
    Debug::LogError(std::string(className) + ": The project refused to remove the resource, it stays.");
    // Emptying the callback before the base Confirm lets the dialog close without telling the
    // caller of a removal.
    callbackConfirm = {};
  }
  ConfirmScreen::Confirm();
}

void RemoveResourceConfirm::Cancel() {
  currentResource = nullptr;
  ConfirmScreen::Cancel();
}

}  // namespace TambleEngine::GraphicalInterface::Editor
