/*
 * Runs a dialog in which an answer triggers its callback. Set binds the actions to the buttons and
 * pauses; a click then reaches Choose or Cancel, which runs the callback and destroys the dialog.
 * Both are gated by isReady and TakeAnswer from the base.
 */
#include "widgets/MultiSelectionScreen.h"

#include <utility>

#include "foundation/Debug.h"
#include "widgets/DialogCreation.h"

namespace TambleEngine::GraphicalInterface {

using Platform::Engine::Handle;

MultiSelectionScreen* MultiSelectionScreen::CreateStandardScreen(std::string_view templateName,
                                                                 std::shared_ptr<UXData> uxData) {
  return DialogCreation::Create<MultiSelectionScreen>(templateName, std::move(uxData));
}

void MultiSelectionScreen::Set(const std::string& info, const std::vector<Action>& actions, bool useCancelButton,
                               Action onCancel) {
  if (actions.size() > buttons.size()) {
    Debug::LogError(std::string(className) + ": Tried setting more actions then there were buttons, returning.");
    // A visible dialog whose buttons do nothing could never be answered.
    CloseAtOnce();
    return;
  }
  if (infoText) infoText->SetText(info);
  const Handle<MultiSelectionScreen> self(this);
  if (cancelButton) {
    cancelButton->SetActive(useCancelButton);
    cancelButton->SetOnClick([self] {
      if (self) self->Cancel();
    });
  }
  callbackCancel = std::move(onCancel);
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    ButtonInterface* button = buttons[i].Get();
    if (!button) continue;
    if (i >= actions.size()) {
      button->SetActive(false);
      continue;
    }
    button->ToggleVisibilityWithEffect(true, choiceAppearTime, {}, true);
    // The action is copied into the handler, since the caller's vector may be gone when the click
    // comes.
    button->SetOnClick([self, action = actions[i]] {
      if (self) self->Choose(action);
    });
  }
  PauseUntilClosed();
}

void MultiSelectionScreen::Choose(const Action& action) {
  // isReady is tested first, so a tap during the cool-down does not reach TakeAnswer.
  if (!isReady || !TakeAnswer()) return;
  action();
  DestroyInterface();
}

void MultiSelectionScreen::Cancel() {
  if (!isReady || !TakeAnswer()) return;
  // The local copy stays valid while it runs, whatever the callback does to this dialog.
  const Action onCancel = callbackCancel;
  onCancel();
  DestroyInterface();
}

}  // namespace TambleEngine::GraphicalInterface
