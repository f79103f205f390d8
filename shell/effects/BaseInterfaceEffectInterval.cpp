/*
 * Plays a widget's repeating attention effect, a twitch or a pulse, in one routine per widget.
 * SetIntervalEffectActive starts or stops that routine, which waits until ShouldPlay allows it,
 * pauses for a random offset and then loops. The widget's record carries the settings, the active
 * flag and the routine handle, and the loop reads it anew on each pass.
 */
#include "shell/effects/BaseInterfaceEffectInterval.h"

#include <cmath>

#include "foundation/Random.h"
#include "platform/engine/Clock.h"
#include "shell/effects/BaseInterfaceEffectTransition.h"
#include "shell/effects/UITweens.h"
#include "shell/utility/UtilityCoroutine.h"

namespace TambleEngine::GraphicalInterface {
namespace {

using Platform::Engine::Clock;
using Platform::Engine::Handle;
using Platform::Engine::Routine;
using Platform::UI::RectTransform;
using IntervalEffect = BaseInterface::EffectInterval::IntervalEffect;

constexpr float twitchDuration = 0.8f;
constexpr float twitchStrength = 12.0f;
constexpr int twitchVibrato = 10;
constexpr float twitchRandomness = 90.0f;
constexpr float pulseSpeed = 15.0f;
constexpr float pulseScale = 0.06f;

// Shakes the rotation for 0.8 s with a strength of 12 times the force, so a force of 0.5 gives 6.
// The tween captures a handle, not the pointer, and its link condition turns false once the root
// is gone.
void Twitch(RectTransform* root, float force) {
  const Handle<RectTransform> handle(root);
  UITweens::Runner()
      .Shake<float>(root, [handle] { return handle->LocalRotation(); },
                    [handle](const float& degrees) { handle->SetLocalRotation(degrees); }, twitchDuration,
                    twitchStrength * force, twitchVibrato, twitchRandomness, true)
      .SetLink([handle] { return static_cast<bool>(handle); });
}

}  // namespace

void BaseInterface::EffectInterval::SetIntervalEffectActive(BaseInterface* widget, bool active, bool refresh,
                                                            bool important) {
  if (!widget) return;
  const long long frame = Clock::FrameCount();
  // Calls that come too soon are dropped, not queued: after a call in frame 100, one in 101 is
  // ignored and one in 102 is taken. Important calls skip the test but still move the mark.
  if (!important && frame < lastFrameCalled + 2) return;
  lastFrameCalled = frame;
  // Activating a widget that is hidden in the hierarchy counts as switching off.
  const bool on = active && widget->GetSceneObject().ActiveInHierarchy();
  if (on) {
    if (refresh) {
      StopRoutine();
    } else if (intervalEffectCo.IsRunning()) {
      // Without refresh a running routine goes on, so its rhythm is not restarted.
      intervalEffectActive = true;
      return;
    }
    // Set before the routine's first step, which runs inside the start.
    intervalEffectActive = true;
    intervalEffectCo = Utility::Coroutine::SafeStartCoroutine(PlayIntervalEffectIE(Handle<BaseInterface>(widget)), false);
  } else {
    StopRoutine();
    // A transition works on the same graphic root, so a reset now would disturb it.
    if (!widget->IsPlayingTransitionEffect()) widget->ResetGraphicRoot();
  }
  intervalEffectActive = on;
}

void BaseInterface::EffectInterval::StopRoutine() {
  intervalEffectCo.Stop();
  intervalEffectCo = {};
}

bool BaseInterface::EffectInterval::ShouldPlay(BaseInterface& widget) {
  // A twitch is itself a tween on the root, so the next one cannot start until the last has ended.
  return !UITweens::Runner().IsTweening(widget.GraphicRoot()) && widget.EffectIntervalHandler().intervalEffectActive &&
         !widget.IsPlayingTransitionEffect();
}

// The record lives in the widget: every step first checks that the widget
// still exists before touching it.
Routine BaseInterface::EffectInterval::PlayIntervalEffectIE(Handle<BaseInterface> widget) {
  {
    if (!StillExists(widget)) co_return;
    // The reference stays inside this block because the widget may be destroyed during a later
    // wait.
    EffectInterval& record = widget->EffectIntervalHandler();
    if (!widget->GraphicRoot() || record.intervalEffect == IntervalEffect::NONE) {
      record.intervalEffectCo = {};
      co_return;
    }
  }
  while (true) {
    if (!StillExists(widget)) co_return;
    if (ShouldPlay(*widget)) break;
    co_await Platform::Engine::EndOfFrame();
  }
  const float frequency = widget->EffectIntervalHandler().intervalEffectFrequency;
  // Drawn once per run to keep widgets out of step. With a frequency of 4 and a random value of
  // 0.75, r is 1, so twitches come 5 s apart.
  const float r = (TambleEngine::Utility::Random::Value() - 0.5f) * frequency;
  const double startTime = Clock::Time();
  const Platform::UI::Vector3 restScale = widget->GraphicRootStartScale();
  co_await Platform::Engine::Seconds(r);
  while (true) {
    if (!StillExists(widget)) co_return;
    EffectInterval& record = widget->EffectIntervalHandler();
    // Read on each pass, so a change of effect needs no restart, and NONE ends the routine and
    // clears its handle.
    if (record.intervalEffect == IntervalEffect::NONE) {
      record.intervalEffectCo = {};
      co_return;
    }
    RectTransform* root = widget->GraphicRoot();
    const bool play = root && ShouldPlay(*widget);
    if (play && record.intervalEffect == IntervalEffect::TWITCH) {
      Twitch(root, record.intervalEffectForce);
      co_await Platform::Engine::Seconds(record.intervalEffectFrequency + r);
    } else if (play && record.intervalEffect == IntervalEffect::PULSE) {
      // With frequency and force at 1 the offset swings between -0.06 and 0.06 about every 0.42 s.
      // It is added to the resting scale, not the current one, so it does not build up over
      // frames.
      const float k = static_cast<float>(std::sin((Clock::Time() - startTime) * record.intervalEffectFrequency *
                                                  pulseSpeed)) *
                      record.intervalEffectForce * pulseScale;
      root->SetLocalScale({restScale.x + k, restScale.y + k, 0.0f});
      co_await Platform::Engine::EndOfFrame();
    } else {
      // Nothing may play now; waiting a frame keeps the loop from spinning without end.
      co_await Platform::Engine::EndOfFrame();
    }
  }
}

}  // namespace TambleEngine::GraphicalInterface
