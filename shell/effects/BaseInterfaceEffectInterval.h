// A widget's attention effect: while nothing else animates it, an idle
// widget twitches (a short rotation shake at a randomised interval) or
// pulses (a small continuous scale oscillation). The effect runs as a safe
// routine of the UI utility and ends by itself once the widget is gone.
// Main thread only.
#pragma once

#include "platform/engine/Routine.h"
#include "shell/widget_bases/BaseInterface.h"

namespace TambleEngine::GraphicalInterface {

class BaseInterface::EffectInterval {
public:
  enum class IntervalEffect { NONE = 0, TWITCH = 1, PULSE = 2 };

  // --- Authored settings ---
  // Showing the widget's graphics switches the effect on.
  bool intervalPlayByDefault = true;
  IntervalEffect intervalEffect = IntervalEffect::NONE;
  float intervalEffectForce = 1.0f;
  // The twitch interval in seconds and the pulse's speed factor.
  float intervalEffectFrequency = 3.5f;

  // Requests within two frames of the last accepted one are dropped
  // unless important.
  void SetIntervalEffectActive(BaseInterface* widget, bool active, bool refresh, bool important);
  bool IntervalEffectActive() const { return intervalEffectActive; }
  bool IsPlaying() const { return intervalEffectCo.IsRunning(); }

private:
  static bool ShouldPlay(BaseInterface& widget);
  static Platform::Engine::Routine PlayIntervalEffectIE(Platform::Engine::Handle<BaseInterface> widget);
  void StopRoutine();

  bool intervalEffectActive = true;
  Platform::Engine::RoutineHandle intervalEffectCo;
  long long lastFrameCalled = -10;
};

}  // namespace TambleEngine::GraphicalInterface
