/*
 * Sets the target graphic's scale on pointer enter, pointer exit and enable, and in Awake adds
 * OnClick as a listener of the click event.
 */
#include "shell/NativeButtonInterface.h"

namespace TambleEngine::GraphicalInterface {

void NativeButtonInterface::OnPointerEnter() { SetTargetGraphicScale(HoverScale()); }
void NativeButtonInterface::OnPointerExit() { SetTargetGraphicScale(1.0f); }

void NativeButtonInterface::Awake() {
  clickFeel_ = [this] { OnClick(); };
  onClick.Add(clickFeel_);
}

void NativeButtonInterface::OnEnable() { SetTargetGraphicScale(1.0f); }

}  // namespace TambleEngine::GraphicalInterface
