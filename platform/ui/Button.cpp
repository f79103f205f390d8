/*
 * Sends left clicks and clicks made by code through the same check in Press.
 */
#include "platform/ui/Button.h"

namespace Platform::UI {

void Button::Press() {
  if (!IsActiveAndEnabled() || !IsInteractable()) return;
  onClick_.Notify();
}

void Button::OnPointerClick(PointerEventData& eventData) {
  if (eventData.button != PointerButton::Left) return;
  Press();
}

}  // namespace Platform::UI
