// The UI toolkit's own text field with the game's feel: a shrink while the
// pointer is over it, the click sound when it is selected and deselected,
// a dimmed look while not interactable, and a deselect when the app
// regains focus. Until the toolkit's field lands its own handling is empty.
#pragma once

#include "platform/engine/Component.h"
#include "shell/NativeControlFeel.h"

namespace TambleEngine::GraphicalInterface {

class NativeInputFieldInterface : public Platform::Engine::Component, public NativeControlFeel {
public:
  static constexpr float disabledAlpha = 0.3f;

  NativeInputFieldInterface() : NativeControlFeel(0.6f, false) {}

  // Enables or disables the field; its target graphic keeps its colour at
  // full opacity, or at disabledAlpha.
  void SetInteractable(bool interactable);
  bool IsSelected() const { return selected_; }

  virtual void OnPointerEnter();
  virtual void OnPointerExit();
  virtual void OnSelect();
  virtual void OnDeselect();

protected:
  void OnEnable() override;
  // Regaining focus deselects the field once the UI handler is initialised.
  void OnApplicationFocus(bool focused) override;

private:
  bool selected_ = false;
};

}  // namespace TambleEngine::GraphicalInterface
