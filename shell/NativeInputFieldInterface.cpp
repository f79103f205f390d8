/*
 * Turns pointer, selection and focus events into scale changes, click feedback and the selected
 * flag.
 */
#include "shell/NativeInputFieldInterface.h"

#include "platform/engine/SceneObject.h"
#include "shell/PageHandler.h"

namespace TambleEngine::GraphicalInterface {

void NativeInputFieldInterface::SetInteractable(bool interactable) {
  // The enabled flag set here also decides whether OnApplicationFocus reacts.
  SetEnabled(interactable);
  // Only the alpha is replaced, so repeated switching does not wear the colour down.
  if (targetGraphic) targetGraphic->SetColor(targetGraphic->GetColor().WithAlpha(interactable ? 1.0f : disabledAlpha));
}

void NativeInputFieldInterface::OnPointerEnter() { SetTargetGraphicScale(HoverScale()); }
void NativeInputFieldInterface::OnPointerExit() { SetTargetGraphicScale(1.0f); }

void NativeInputFieldInterface::OnSelect() {
  selected_ = true;
  OnClick();
}

void NativeInputFieldInterface::OnDeselect() {
  selected_ = false;
  OnClick();
}

// Clears a hover scale left from before the field was disabled.
void NativeInputFieldInterface::OnEnable() { SetTargetGraphicScale(1.0f); }

void NativeInputFieldInterface::OnApplicationFocus(bool focused) {
  if (!focused || !GetSceneObject().ActiveInHierarchy() || !Enabled() || !PageHandler::Current().IsInit()) return;
  OnDeselect();
}

}  // namespace TambleEngine::GraphicalInterface
