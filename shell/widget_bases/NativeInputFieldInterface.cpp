/*
 * Adds scaling, sound and a selected flag to the toolkit's text field. Event overloads run the
 * toolkit's handling first, then the overload without arguments that holds the added behaviour.
 * Hovering scales to 1 - 0.2 * 0.6 = 0.88.
 */
#include "shell/widget_bases/NativeInputFieldInterface.h"

#include "platform/engine/SceneObject.h"
#include "platform/ui/EventSystem.h"
#include "shell/pages/PageHandler.h"

namespace TambleEngine::GraphicalInterface {

void NativeInputFieldInterface::SetInteractable(bool interactable) {
  SetEnabled(interactable);
  if (ScalableGraphic* target = Target()) {
    // Only alpha is replaced, so the current colour is read back first.
    target->SetColor(target->GetColor().WithAlpha(interactable ? 1.0f : disabledAlpha));
  }
}

void NativeInputFieldInterface::OnPointerEnter(Platform::UI::PointerEventData& eventData) {
  TextField::OnPointerEnter(eventData);
  OnPointerEnter();
}

void NativeInputFieldInterface::OnPointerExit(Platform::UI::PointerEventData& eventData) {
  TextField::OnPointerExit(eventData);
  OnPointerExit();
}

void NativeInputFieldInterface::OnSelect(Platform::UI::BaseEventData& eventData) {
  TextField::OnSelect(eventData);
  OnSelect();
}

void NativeInputFieldInterface::OnDeselect(Platform::UI::BaseEventData& eventData) {
  TextField::OnDeselect(eventData);
  OnDeselect();
}

void NativeInputFieldInterface::OnPointerEnter() { SetTargetGraphicScale(HoverScale()); }
void NativeInputFieldInterface::OnPointerExit() { SetTargetGraphicScale(1.0f); }

void NativeInputFieldInterface::OnSelect() {
  selected_ = true;
  // Besides the sound, this restores full size even while the pointer is still over the field.
  OnClick();
}

void NativeInputFieldInterface::OnDeselect() {
  selected_ = false;
  OnClick();
}

void NativeInputFieldInterface::OnEnable() {
  TextField::OnEnable();
  SetTargetGraphicScale(1.0f);
}

void NativeInputFieldInterface::OnApplicationFocus(bool focused) {
  // Acts only on regained focus, for an active and enabled field, once the page handler is
  // initialised.
  if (!focused || !GetSceneObject().ActiveInHierarchy() || !Enabled() || !PageHandler::Current().IsInit()) return;
  Platform::UI::BaseEventData eventData(Platform::UI::EventSystem::Current());
  // The overload with event data is needed so that the toolkit's own deselect runs too, not just
  // the flag and sound.
  OnDeselect(eventData);
}

ScalableGraphic* NativeInputFieldInterface::ControlTarget() {
  return toolkitTarget_.Follow(TargetGraphic());
}

}  // namespace TambleEngine::GraphicalInterface
