// The UI toolkit's own button with the game's feel: it shrinks while the
// pointer is over it, and every click plays the click sound and restores
// its size; the button's other click listeners are unaffected.
#pragma once

#include "platform/ui/Button.h"
#include "shell/widget_bases/NativeControlFeel.h"
#include "shell/widget_bases/ToolkitGraphicTarget.h"

namespace TambleEngine::GraphicalInterface {

class NativeButtonInterface : public Platform::UI::Button, public NativeControlFeel {
public:
  NativeButtonInterface() : NativeControlFeel(1.0f, true) {}

  // The toolkit button's click event.
  using Platform::UI::Button::OnClick;

  // The toolkit's own handling, then the shrink (or full size again).
  void OnPointerEnter(Platform::UI::PointerEventData& eventData) override;
  void OnPointerExit(Platform::UI::PointerEventData& eventData) override;
  // The shrink alone.
  virtual void OnPointerEnter();
  virtual void OnPointerExit();

protected:
  void Awake() override;
  void OnEnable() override;
  ScalableGraphic* ControlTarget() override;

private:
  ToolkitGraphicTarget toolkitTarget_;
};

}  // namespace TambleEngine::GraphicalInterface
