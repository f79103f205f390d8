/*
 * Routes the toolkit button's pointer, click and enable events into the shared scale and sound
 * code. With a click force of 1.0 the hover scale is 1 - 0.2 * 1.0 = 0.8.
 */
#include "shell/widget_bases/NativeButtonInterface.h"

namespace TambleEngine::GraphicalInterface {

void NativeButtonInterface::OnPointerEnter(Platform::UI::PointerEventData& eventData) {
  Button::OnPointerEnter(eventData);
  OnPointerEnter();
}

void NativeButtonInterface::OnPointerExit(Platform::UI::PointerEventData& eventData) {
  Button::OnPointerExit(eventData);
  OnPointerExit();
}

void NativeButtonInterface::OnPointerEnter() { SetTargetGraphicScale(HoverScale()); }
void NativeButtonInterface::OnPointerExit() { SetTargetGraphicScale(1.0f); }

void NativeButtonInterface::Awake() {
  Button::Awake();
  // Unqualified, OnClick is the toolkit's event here; the qualifier selects the handler that plays
  // the sound.
  OnClick().Add([this] { NativeControlFeel::OnClick(); });
}

void NativeButtonInterface::OnEnable() {
  Button::OnEnable();
  // Clears a hover scale left from before the button was disabled.
  SetTargetGraphicScale(1.0f);
}

ScalableGraphic* NativeButtonInterface::ControlTarget() {
  return toolkitTarget_.Follow(TargetGraphic());
}

}  // namespace TambleEngine::GraphicalInterface
