/*
 * Wires three optional buttons to leaving the project, retaking the photo and going back; a button
 * left unset is skipped.
 */
#include "editor/tabs/LeaveEditorOptionTab.h"

#include "editor/tabs/WorldEditorClassic.h"
#include "editor/workspace/EditorClassic.h"
#include "editor/workspace/EditorManager.h"

namespace TambleEngine::GraphicalInterface::Editor::Classic {

namespace {
using Self = Platform::Engine::Handle<LeaveEditorOptionTab>;
}  // namespace

void LeaveEditorOptionTab::OnInit() {
  UIObject::OnInit();
  const Self self(this);
  if (leaveEditorButton) leaveEditorButton->SetOnClick([] { EditorManager::LeaveProject(); });
  if (retakePhotoButton) {
    retakePhotoButton->SetOnClick([self] {
      if (self) self->TakeNewPhoto();
    });
  }
  if (backButton) {
    backButton->SetOnClick([self] {
      if (self) self->BackToPrevious();
    });
  }
}

void LeaveEditorOptionTab::TakeNewPhoto() {
  // The callback captures nothing from this tab, so it works even if the tab is gone by then. If
  // no editing page is found, it does nothing.
  EditorClassic::NewPhoto(
      [](State) {
        if (auto* page = UIHandler::TryGetUIObject<WorldEditorClassic>(nullptr, true)) page->GoTo(false, nullptr);
      },
      nullptr);
}

}  // namespace TambleEngine::GraphicalInterface::Editor::Classic
