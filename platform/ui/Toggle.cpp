/*
 * Keeps the mark's tint alpha in step with the on state: changing the state, swapping the mark or
 * enabling the toggle ends in ShowMark, and clicks go through SetIsOn, which notifies listeners
 * only when the state really changes.
 */
#include "platform/ui/Toggle.h"

#include "platform/ui/Graphic.h"

namespace Platform::UI {

void Toggle::SetIsOn(bool on) {
  if (on == isOn_) return;
  SetIsOnWithoutNotify(on);
  onValueChanged_.Notify(isOn_);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
  isOn_ = on;
  ShowMark();
}

void Toggle::SetMarkGraphic(Graphic* graphic) {
  mark_ = graphic;
  ShowMark();
}

void Toggle::ShowMark() {
  if (Graphic* mark = mark_.Get()) mark->SetTint(Color::White().WithAlpha(isOn_ ? 1.0f : 0.0f));
}

void Toggle::OnPointerClick(PointerEventData& eventData) {
  if (eventData.button != PointerButton::Left || !IsActiveAndEnabled() || !IsInteractable()) return;
  SetIsOn(!isOn_);
}

void Toggle::OnEnable() {
  Selectable::OnEnable();
  ShowMark();
}

}  // namespace Platform::UI
