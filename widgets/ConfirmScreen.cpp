#include "widgets/ConfirmScreen.h"

#include <utility>

#include "shell/pages/UIHandler.h"
#include "widgets/DialogCreation.h"

namespace TambleEngine::GraphicalInterface {

using Platform::Engine::Handle;

ConfirmScreen* ConfirmScreen::CreateStandardConfirmScreen(std::string_view templateName,
                                                          std::shared_ptr<UXData> uxData) {
  return DialogCreation::Create<ConfirmScreen>(templateName, std::move(uxData));
}

void ConfirmScreen::OnInit() {
  BaseConfirmScreen::OnInit();
  SetActive(false);
  DialogCreation::BindAnswerButtons(*this, confirmButton.Get(), cancelButton.Get());
}

void ConfirmScreen::WriteInfo(const std::string& info) {
  if (infoText) infoText->SetText(info);
}

void ConfirmScreen::Set(const std::string& info, Action onConfirm, Action onCancel) {
  WriteInfo(info);
  SetActive(true);
  callbackConfirm = std::move(onConfirm);
  callbackCancel = std::move(onCancel);
  if (!callbackCancel && cancelButton) cancelButton->SetActive(false);
  PromptConfirm(false);
  PauseUntilClosed();
}

void ConfirmScreen::Set(const std::string& info, bool useCancelButton, Action onConfirm) {
  WriteInfo(info);
  SetActive(true);
  callbackConfirm = std::move(onConfirm);
  callbackCancel = {};
  if (cancelButton) cancelButton->SetActive(useCancelButton);
  PauseUntilClosed();
  // Through the readiness test like the widget button, and bound once
  // however often the dialog is set, so one press answers once.
  if (nativeConfirmButton && !nativeConfirmBound) {
    nativeConfirmBound = true;
    nativeConfirmButton->OnClick().Add([self = Handle<ConfirmScreen>(this)] {
      if (self) self->Confirm();
    });
  }
}

void ConfirmScreen::Confirm() {
  if (AcceptsAnswer()) ForceConfirm();
}

void ConfirmScreen::ForceConfirm() {
  if (!TakeAnswer()) return;
  const Action onConfirm = callbackConfirm;
  onConfirm();
  // Code may confirm before the cool-down: the dialog then goes as soon as
  // it may, and no later press answers again.
  DestroyWhenReady();
  UIHandler::UnPause();
}

void ConfirmScreen::Cancel() {
  if (!AcceptsAnswer() || !TakeAnswer()) return;
  const Action onCancel = callbackCancel;
  onCancel();
  DestroyInterface();
  UIHandler::UnPause();
}

void ConfirmScreen::SetNativeButtons(bool active) {
  if (confirmButton) confirmButton->SetActive(!active);
  if (cancelButton) cancelButton->SetActive(!active);
  if (nativeConfirmButton) nativeConfirmButton->GetSceneObject().SetActive(active);
}

void ConfirmScreen::PromptConfirm(bool prompt) {
  if (!confirmButton) return;
  confirmButton->SetHightlightIndicate(prompt, true);
  confirmButton->SetIntervalEffectActive(prompt, true, true);
}

}  // namespace TambleEngine::GraphicalInterface
