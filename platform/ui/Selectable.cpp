/*
 * Turns a few flags (interactable, pointer inside, pointer down, selected) into one tint on the
 * target graphic. Each handler changes its flag and calls UpdateTransition, which works the state
 * out afresh through CurrentSelectionState, so no separate state can go stale. LateUpdate repeats
 * this to catch changes that come without an event.
 */
#include "platform/ui/Selectable.h"

#include "platform/engine/SceneObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"

namespace Platform::UI {

void Selectable::SetInteractable(bool value) {
  interactable_ = value;
  UpdateTransition();
}

bool Selectable::IsInteractable() const {
  return interactable_ && CanvasGroup::EffectOn(GetSceneObject()).interactable;
}

void Selectable::SetTargetGraphic(Graphic* graphic) {
  targetGraphic_ = graphic;
  UpdateTransition();
}

void Selectable::SetColors(const ColorBlock& colors) {
  colors_ = colors;
  UpdateTransition();
}

// The order of the tests is the priority. A selected control shows Pressed while held under the
// pointer, and Selected again if the pointer slides off with the button still down.
Selectable::SelectionState Selectable::CurrentSelectionState() const {
  if (!IsInteractable()) return SelectionState::Disabled;
  if (pointerDown_ && pointerInside_) return SelectionState::Pressed;
  if (hasSelection_) return SelectionState::Selected;
  if (pointerInside_) return SelectionState::Highlighted;
  return SelectionState::Normal;
}

void Selectable::UpdateTransition() {
  Graphic* target = targetGraphic_.Get();
  if (!target || transition_ != Transition::ColorTint) return;
  Color tint = colors_.normal;
  // An inactive or disabled component shows the normal tint, not the disabled one, which is kept
  // for controls that are not interactable.
  switch (IsActiveAndEnabled() ? CurrentSelectionState() : SelectionState::Normal) {
    case SelectionState::Normal: tint = colors_.normal; break;
    case SelectionState::Highlighted: tint = colors_.highlighted; break;
    case SelectionState::Pressed: tint = colors_.pressed; break;
    case SelectionState::Selected: tint = colors_.selected; break;
    case SelectionState::Disabled: tint = colors_.disabled; break;
  }
  target->SetTint(tint * colors_.colorMultiplier);
}

// Without a current event system this does nothing. The selection flag is not set here; it follows
// from OnSelect.
void Selectable::Select() {
  if (EventSystem* system = EventSystem::Current()) system->SetSelectedGameObject(&GetSceneObject());
}

void Selectable::OnPointerDown(PointerEventData& eventData) {
  if (eventData.button != PointerButton::Left) return;
  pointerDown_ = true;
  UpdateTransition();
}

void Selectable::OnPointerUp(PointerEventData& eventData) {
  if (eventData.button != PointerButton::Left) return;
  pointerDown_ = false;
  UpdateTransition();
}

void Selectable::OnPointerEnter(PointerEventData& /*eventData*/) {
  pointerInside_ = true;
  UpdateTransition();
}

void Selectable::OnPointerExit(PointerEventData& /*eventData*/) {
  // The pressed flag stays, so coming back with the button still held shows Pressed again.
  pointerInside_ = false;
  UpdateTransition();
}

void Selectable::OnSelect(BaseEventData& /*eventData*/) {
  hasSelection_ = true;
  UpdateTransition();
}

void Selectable::OnDeselect(BaseEventData& /*eventData*/) {
  hasSelection_ = false;
  UpdateTransition();
}

void Selectable::OnEnable() { UpdateTransition(); }

void Selectable::OnDisable() {
  // Cleared so that enabling the control again does not start from an old press, hover or
  // selection.
  pointerInside_ = pointerDown_ = hasSelection_ = false;
  UpdateTransition();
}

void Selectable::LateUpdate() { UpdateTransition(); }

}  // namespace Platform::UI
