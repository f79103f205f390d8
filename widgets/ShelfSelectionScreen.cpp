/*
 * Runs a dialog in which the user picks one item of a shelf and then confirms or cancels. Fill
 * wires the shelf and the buttons and stores the callbacks, so it has to run before the screen can
 * answer. Presses on the shelf move the selection, which confirming hands to its callback. Confirm
 * and cancel compete for a single answer, and whichever takes it closes the screen.
 */
#include "widgets/ShelfSelectionScreen.h"

#include <utility>

#include "shell/utility/UtilityCoroutine.h"
#include "widgets/DialogCreation.h"

namespace TambleEngine::GraphicalInterface {

using Platform::Engine::Handle;

ShelfSelectionScreen* ShelfSelectionScreen::CreateStandardScreen(std::string_view templateName,
                                                                 std::shared_ptr<UXData> uxData) {
  return DialogCreation::Create<ShelfSelectionScreen>(templateName, std::move(uxData));
}

void ShelfSelectionScreen::Fill(const std::string& info, std::shared_ptr<Shelf::SelectContent> preselected,
                                Shelf::ShelfContentAction onConfirm, bool useCancelButton, Action onCancel) {
  // The handlers below may fire after the screen is gone, so they hold a checked handle instead of
  // a bare this.
  const Handle<ShelfSelectionScreen> self(this);
  if (selectionShelf)
    selectionShelf->SetPointerUp([self](const std::shared_ptr<Shelf::BaseContent>& content) {
      if (self) self->OnClick(content);
    });
  // Only items already in the shelf get marked, so the shelf must be filled before this call.
  SetSelected(std::move(preselected));
  confirmAction = std::move(onConfirm);
  if (infoText) infoText->SetText(info);
  if (cancelButton) {
    cancelButton->SetActive(useCancelButton);
    cancelButton->SetOnClick([self] {
      if (self) self->Cancel();
    });
  }
  callbackCancel = std::move(onCancel);
  ShowConfirmButtonsInTurn();
  PauseUntilClosed();
}

// Button k appears after (k + 1) steps: three buttons come at 1, 2 and 3 steps. An empty entry
// still uses up its turn.
void ShelfSelectionScreen::ShowConfirmButtonsInTurn() {
  const Handle<ShelfSelectionScreen> self(this);
  for (std::size_t k = 0; k < confirmButtons.size(); ++k) {
    const Handle<ButtonInterface> button = confirmButtons[k];
    if (!button) continue;
    button->SetActive(false);
    // Each appearance on its own, and none once the dialog is on its way out.
    Utility::Coroutine::Invoke(
        [self, button] {
          if (!self || self->IsDestroying() || !StillExists(button)) return;
          button->ToggleVisibilityWithEffect(true, confirmAppearTime, {}, true);
        },
        static_cast<float>(k + 1) * confirmAppearStep);
    button->SetOnClick([self] {
      if (self) self->OnConfirm();
    });
  }
}

void ShelfSelectionScreen::OnClick(const std::shared_ptr<Shelf::BaseContent>& content) {
  if (auto selectable = std::dynamic_pointer_cast<Shelf::SelectContent>(content)) SetSelected(std::move(selectable));
}

// At most one item object is marked, by pointer identity; null clears every mark, and confirming
// then passes null on.
void ShelfSelectionScreen::SetSelected(std::shared_ptr<Shelf::SelectContent> content) {
  lastSelectedContent = std::move(content);
  if (!selectionShelf) return;
  for (const std::shared_ptr<Shelf::BaseContent>& item : selectionShelf->GetBaseContents()) {
    if (auto* selectable = dynamic_cast<Shelf::SelectContent*>(item.get())) {
      selectable->SetSelected(selectable == lastSelectedContent.get());
    }
  }
}

void ShelfSelectionScreen::OnConfirm() {
  // No cool-down here (the buttons appear late), so two presses in one
  // frame must not confirm twice.
  if (!TakeAnswer()) return;
  // The local copy keeps the callable alive while it runs, even if it calls Fill and replaces the
  // member.
  const Shelf::ShelfContentAction onConfirm = confirmAction;
  onConfirm(lastSelectedContent);
  DestroyWhenReady();
}

void ShelfSelectionScreen::Cancel() {
  // Readiness is tested first, so a press that comes too early does not use up the answer.
  if (!isReady || !TakeAnswer()) return;
  const Action onCancel = callbackCancel;
  onCancel();
  DestroyInterface();
}

}  // namespace TambleEngine::GraphicalInterface
