// The UI toolkit's own text field with the game's feel: a shrink while the
// pointer is over it, the click sound when it is selected and deselected,
// a dimmed look while switched off, and a deselect when the app regains
// focus.
#pragma once

#include "platform/ui/TextField.h"
#include "shell/widget_bases/NativeControlFeel.h"
#include "shell/widget_bases/ToolkitGraphicTarget.h"

namespace TambleEngine::GraphicalInterface {

class NativeInputFieldInterface : public Platform::UI::TextField, public NativeControlFeel {
public:
  static constexpr float disabledAlpha = 0.3f;

  NativeInputFieldInterface() : NativeControlFeel(0.6f, false) {}

  // Switches the field component on or off; its target graphic keeps its
  // colour at full opacity, or at disabledAlpha.
  void SetInteractable(bool interactable);
  bool IsSelected() const { return selected_; }

  // The toolkit's own handling, then the game's feel.
  void OnPointerEnter(Platform::UI::PointerEventData& eventData) override;
  void OnPointerExit(Platform::UI::PointerEventData& eventData) override;
  void OnSelect(Platform::UI::BaseEventData& eventData) override;
  void OnDeselect(Platform::UI::BaseEventData& eventData) override;
  // The game's feel alone.
  virtual void OnPointerEnter();
  virtual void OnPointerExit();
  virtual void OnSelect();
  virtual void OnDeselect();

protected:
  void OnEnable() override;
  // Regaining focus deselects the field once the UI handler is initialised.
  void OnApplicationFocus(bool focused) override;
  ScalableGraphic* ControlTarget() override;

private:
  bool selected_ = false;
  ToolkitGraphicTarget toolkitTarget_;
};

}  // namespace TambleEngine::GraphicalInterface
