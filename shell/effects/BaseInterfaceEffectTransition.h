// A widget's enter and leave transition: entering scales the graphic root
// up from nothing and fades the graphics in, or slides the root in from one
// side; leaving does the reverse. The widget picks one kind, a start delay
// and an enter-duration multiplier in its template. The finish callback of
// a started transition runs exactly once: when it ends, when it is stopped
// or replaced, or at once when transitions are off. Every delayed step runs
// on the UI utility's host and first checks that the widget still exists.
// Main thread only.
#pragma once

#include <memory>

#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Vector.h"
#include "shell/widget_bases/BaseInterface.h"

namespace TambleEngine::GraphicalInterface {

class BaseInterface::EffectTransition {
public:
  static constexpr const char* className = "TambleEngine.GraphicalInterface.BaseInterface+EffectTransition";

  enum class FadeEffect {
    NONE = 0,
    SCALEANDALPHA = 1,
    MOVERIGHT = 2,
    MOVELEFT = 3,
    MOVEUP = 4,
    MOVEDOWN = 5,
    ALPHA = 6,
    SCALEANDALPHAMOVE = 7,
  };

  // --- Authored settings ---
  FadeEffect fadeEffect = FadeEffect::SCALEANDALPHA;
  // Before an enter starts moving; a leave does not wait for it.
  float delayTime = 0.0f;
  float enterDurationMult = 0.6f;
  bool disableAnimatorsUntillFinished = true;

  // The closed anchors of the move kinds, from the widget's rest anchors.
  void Init(BaseInterface& widget);
  void Start(BaseInterface& widget, TransitionEffectType type, float effectTime, Utility::ActionDelegate onFinished,
             std::shared_ptr<UXData> uxData);
  // Ends the running transition at once: its finish callback runs, the
  // widget's colours and graphic root are restored and its animators on.
  void Stop();
  bool IsRunning() const { return isRunning; }
  bool Active() const { return active; }
  // False also stops a running transition.
  void SetActive(bool value);
  void SetDisableAnimatorsUntillFinished(bool value) { disableAnimatorsUntillFinished = value; }
  float EnterDurationMultiplier() const { return enterDurationMult; }
  Platform::UI::Vector2 ClosedGraphicAnchorMin() const { return closedGraphicAnchorMin; }
  Platform::UI::Vector2 ClosedGraphicAnchorMax() const { return closedGraphicAnchorMax; }
  const std::shared_ptr<UXData>& LastUXData() const { return uxData; }

private:
  BaseInterface* Widget() const;
  Platform::Engine::RoutineHandle FadeIn(float time, float startDelay, bool scale, bool position);
  Platform::Engine::RoutineHandle MoveIn(float time, float startDelay);
  void FadeOut(float time, bool scale);
  void MoveOut(float time);
  void StopLerpOffset();
  void OnFinished(TransitionEffectType type);
  void InvokeOnFinishedCallback();
  // Logged when the widget has no graphic root.
  void LogNullRect() const;

  Platform::UI::Vector2 closedGraphicAnchorMin;
  Platform::UI::Vector2 closedGraphicAnchorMax;
  Platform::Engine::Handle<BaseInterface> baseInterface;
  bool active = true;
  bool isRunning = false;
  Platform::Engine::RoutineHandle delayFinishedEffectCo;
  Platform::Engine::RoutineHandle effectCo;
  Platform::Engine::RoutineHandle lerpOffsetCo;
  Utility::ActionDelegate onFinishedEffectCallback;
  std::shared_ptr<UXData> uxData;
};

}  // namespace TambleEngine::GraphicalInterface
