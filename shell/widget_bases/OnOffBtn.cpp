/*
 * An accepted click plays the current state's clip, then flips the state.
 */
#include "shell/widget_bases/OnOffBtn.h"

void OnOffBtn::OnButtonClick() {
  if (!animation || animation->IsPlaying()) return;
  animation->Play(IsOn ? pressedOn : pressedOff);
  IsOn = !IsOn;
}
