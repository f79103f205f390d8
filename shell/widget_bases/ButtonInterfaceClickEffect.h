// A button's press and release feedback, authored per button: a bounce,
// tab ribbons that tuck the other tabs in, or a button that shows only
// while held; with the pressed colour state and the release animation's
// short lock against the exit effect. Main thread only.
#pragma once

#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "shell/widget_bases/ButtonInterface.h"

namespace TambleEngine::GraphicalInterface {

class ButtonInterface::ClickEffect {
public:
  static constexpr const char* className = "TambleEngine.GraphicalInterface.ButtonInterface+ClickEffect";
  static constexpr const char* RibbonHighlightSelectedKey = "RIBBON_SELECTED_HIGHLIGHT";
  static constexpr const char* RibbonHighlightDeselectedKey = "RIBBON_DESELECTED_HIGHLIGHT";

  enum class ClickType { NONE = 0, BOUNCE = 1, RIBBONVERTICAL = 2, RIBBONHORIZONTAL = 3, ENABLE = 4, RIBBONHIGHLIGHT = 5 };

  // --- Authored settings ---
  ClickType clickEffect = ClickType::BOUNCE;
  // Strength; for ribbons the tuck-in distance in anchor units.
  float clickEffectForce = 0.6f;
  // Feedback for pointer input; a click made by code plays it regardless.
  bool playOnClicked = true;

  void Set(ButtonInterface& button);
  // A held pointer comes onto the button, and leaves it.
  void PointerEnterEffect();
  void PointerExitEffect();
  void PointerReleaseEffect(bool invokedManually);
  void HandlePressColorState(bool pressedDown);
  void HandleRibbons(float animationTime);
  static void DoRibbonTuckIn(ButtonInterface& button, float animationTime);
  void ResetClick();
  ClickType CurrentClickType() const { return clickEffect; }
  bool IsPlayingPointerReleaseAnim() const { return isPlayingPointerReleaseAnim; }

  static bool IsRibbon(ClickType type);

private:
  ButtonInterface* Button() const { return buttonInterface.Get(); }
  // Neither interactable nor with a feedback action.
  static bool IgnoresFeedback(const ButtonInterface& button);

  Platform::Engine::Handle<ButtonInterface> buttonInterface;
  Platform::Engine::RoutineHandle delayedIsPlayingPointerReleaseCo;
  bool isPlayingPointerReleaseAnim = false;
};

}  // namespace TambleEngine::GraphicalInterface
