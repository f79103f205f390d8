/*
 * Keeps two graphics in step with a toggle's state and scales its children as the pointer comes
 * and goes. Each override runs the base toggle's handling first, then adds its own effect.
 */
#include "widgets/ToggleInterface.h"

#include "shell/services/MenuSoundPlayer.h"

namespace TambleEngine::GraphicalInterface {

void ToggleInterface::Awake() {
  Toggle::Awake();
  // Covers changes that do not come through SetOn, such as the base toggle's own.
  Toggle::OnValueChanged().Add([this](bool) { OnValueChanged(); });
}

void ToggleInterface::SetOn(bool on) {
  SetIsOn(on);
  OnValueChanged();
}

void ToggleInterface::OnValueChanged() {
  if (activeGraphics) activeGraphics->GetSceneObject().SetActive(IsOn());
  if (deactiveGraphics) deactiveGraphics->GetSceneObject().SetActive(!IsOn());
}

void ToggleInterface::ScaleChildren(float scale) {
  for (Platform::UI::RectTransform* child : children) {
    // Sets the scale outright, so repeated enters do not shrink further.
    if (child) child->SetLocalScale({scale, scale, 1.0f});
  }
}

void ToggleInterface::OnPointerEnter(Platform::UI::PointerEventData& eventData) {
  Toggle::OnPointerEnter(eventData);
  ScaleChildren(hoverScale);
}

void ToggleInterface::OnPointerExit(Platform::UI::PointerEventData& eventData) {
  Toggle::OnPointerExit(eventData);
  ScaleChildren(1.0f);
}

void ToggleInterface::OnPointerClick(Platform::UI::PointerEventData& eventData) {
  Toggle::OnPointerClick(eventData);
  // Back to full size even with the pointer still inside; the next enter shrinks them again.
  ScaleChildren(1.0f);
  MenuSoundPlayer::PlayIfNamed(onClickSound);
}

}  // namespace TambleEngine::GraphicalInterface
