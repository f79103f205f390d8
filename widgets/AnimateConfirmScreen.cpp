/*
 * Wraps the plain confirm dialog's setting and destruction in a sound and an animator state.
 * Setting runs the base first and then enters; destruction marks the dialog as leaving, and a
 * delayed call does the base's destruction.
 */
#include "widgets/AnimateConfirmScreen.h"

#include <utility>

#include "shell/services/MenuSoundPlayer.h"
#include "shell/pages/UIHandler.h"
#include "shell/utility/UtilityCoroutine.h"

namespace TambleEngine::GraphicalInterface {

void AnimateConfirmScreen::Set(const std::string& info, Action onConfirm, Action onCancel) {
  ConfirmScreen::Set(info, std::move(onConfirm), std::move(onCancel));
  OnEntered();
}

void AnimateConfirmScreen::Set(const std::string& info, bool useCancelButton, Action onConfirm) {
  ConfirmScreen::Set(info, useCancelButton, std::move(onConfirm));
  OnEntered();
}

void AnimateConfirmScreen::OnEntered() {
  SetAnimState(shownState);
  PlayAudioEnter();
}

void AnimateConfirmScreen::SetAnimState(int state) {
  if (animHandler) animHandler->Get().SetInteger(animStateKey, state);
}

// Returns true when the exit has started, not when the dialog is gone.
bool AnimateConfirmScreen::DestroyInterface() {
  if (!CanDestroy() || isDestroying) return false;
  PlayAudioExit();
  UIHandler::UnPause();
  if (!invokeOnDestroyCallbackAfterAnimation) TryInvokeOnDestroyCallback();
  isDestroying = true;
  SetAnimState(leavingState);
  // The dialog may go by another path during the delay, so the delayed call holds a handle.
  const Platform::Engine::Handle<AnimateConfirmScreen> self(this);
  Utility::Coroutine::Invoke([self] {
    if (!self) return;
    // The qualified call reaches the base directly; this override would return false, as
    // isDestroying is set.
    self->ConfirmScreen::DestroyInterface();
    if (self->invokeOnDestroyCallbackAfterAnimation) self->TryInvokeOnDestroyCallback();
  }, destroyDelayTime);
  return true;
}

void AnimateConfirmScreen::PlayAudioEnter() const { MenuSoundPlayer::PlayIfNamed(audioKeyOnEnter); }
void AnimateConfirmScreen::PlayAudioExit() const { MenuSoundPlayer::PlayIfNamed(audioKeyOnExit); }

}  // namespace TambleEngine::GraphicalInterface
