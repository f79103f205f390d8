/*
 * Plays a widget's opening and closing as tweens on its graphic root and graphics, with one
 * delayed call marking the end. Start stops the previous run, picks the fade or move path and
 * schedules OnFinished for the time that path takes. Enter paths set the closed state at once and
 * begin their tweens after the start delay; leave paths tween immediately. Init must run before a
 * move kind starts, since it computes the closed anchors. Stop and OnFinished both end in the same
 * one-shot callback.
 */
#include "shell/effects/BaseInterfaceEffectTransition.h"

#include <string>
#include <utility>

#include "foundation/Debug.h"
#include "platform/engine/Clock.h"
#include "shell/effects/UITweens.h"
#include "shell/utility/UtilityCoroutine.h"

namespace TambleEngine::GraphicalInterface {
namespace {

using Platform::Engine::Handle;
using Platform::Engine::Routine;
using Platform::Engine::RoutineHandle;
using Platform::UI::RectTransform;
using Platform::UI::Vector2;
using FadeEffect = BaseInterface::EffectTransition::FadeEffect;

// Anchors are fractions of the parent's rectangle, so 1.0 is one full parent width or height. The
// offset lies opposite to the named direction: MOVERIGHT closes one width to the left and enters
// rightwards.
Vector2 ClosedOffset(FadeEffect effect) {
  switch (effect) {
    case FadeEffect::MOVERIGHT: return {-1.0f, 0.0f};
    case FadeEffect::MOVELEFT: return {1.0f, 0.0f};
    case FadeEffect::MOVEUP: return {0.0f, -1.0f};
    case FadeEffect::MOVEDOWN: return {0.0f, 1.0f};
    default: return {0.0f, 0.0f};
  }
}

bool IsMove(FadeEffect effect) {
  return effect == FadeEffect::MOVERIGHT || effect == FadeEffect::MOVELEFT || effect == FadeEffect::MOVEUP ||
         effect == FadeEffect::MOVEDOWN;
}

Vector2 Lerp(Vector2 from, Vector2 to, float f) { return from + (to - from) * f; }

// Each frame the offsets move the fraction of the elapsed time towards
// their targets; it ends without a final assignment.
Routine LerpOffset(Handle<RectTransform> rect, Vector2 targetMin, Vector2 targetMax, float duration) {
  const double start = Platform::Engine::Clock::Time();
  while (Platform::Engine::Clock::Time() - start < duration) {
    if (!rect) co_return;
    // The fraction applies to what is left, so the steps compound: with a duration of 1 s, a gap
    // of 100 and frames at 0.25, 0.5 and 0.75 s, it shrinks to 75, 37.5 and about 9.4. A duration
    // of 0 skips the loop, so nothing divides by it.
    const float f = static_cast<float>((Platform::Engine::Clock::Time() - start) / duration);
    rect->SetOffsetMin(Lerp(rect->OffsetMin(), targetMin, f));
    rect->SetOffsetMax(Lerp(rect->OffsetMax(), targetMax, f));
    co_await Platform::Engine::EndOfFrame();
  }
}

}  // namespace

BaseInterface* BaseInterface::EffectTransition::Widget() const {
  return StillExists(baseInterface) ? baseInterface.Get() : nullptr;
}

// Rest anchors (0, 0) to (1, 1) with MOVEUP give (0, -1) to (1, 0), one parent height below. Kinds
// that do not move get the rest anchors themselves.
void BaseInterface::EffectTransition::Init(BaseInterface& widget) {
  const Vector2 offset = ClosedOffset(fadeEffect);
  closedGraphicAnchorMin = widget.StartGraphicAnchorMin() + offset;
  closedGraphicAnchorMax = widget.StartGraphicAnchorMax() + offset;
}

void BaseInterface::EffectTransition::SetActive(bool value) {
  // Set before Stop, so a finish callback that starts another transition already finds transitions
  // off.
  active = value;
  if (!value) Stop();
}

void BaseInterface::EffectTransition::Start(BaseInterface& widget, TransitionEffectType type, float effectTime,
                                            Utility::ActionDelegate onFinished, std::shared_ptr<UXData> origin) {
  uxData = std::move(origin);
  // Must come before the new callback is stored, or Stop would run that one instead of the
  // previous run's.
  Stop();
  onFinishedEffectCallback = std::move(onFinished);
  if (type == TransitionEffectType::NONE || !active) {
    InvokeOnFinishedCallback();
    return;
  }
  baseInterface = Handle<BaseInterface>(&widget);
  if (disableAnimatorsUntillFinished) widget.SetAnimatorsEnabled(false);
  isRunning = true;

  const bool enter = type == TransitionEffectType::ENTER;
  if (enter) {
    // Scaled before the finish delay is derived from it: 0.5 s at 0.6 becomes 0.3 s, and with a
    // delayTime of 0.2 the end comes after 0.5 s.
    effectTime *= enterDurationMult;
    if (fadeEffect == FadeEffect::SCALEANDALPHA) {
      effectCo = FadeIn(effectTime, delayTime, true, false);
    } else if (fadeEffect == FadeEffect::SCALEANDALPHAMOVE) {
      effectCo = FadeIn(effectTime, delayTime, true, true);
    } else if (fadeEffect == FadeEffect::ALPHA) {
      effectCo = FadeIn(effectTime, delayTime, false, false);
    } else if (IsMove(fadeEffect)) {
      effectCo = MoveIn(effectTime, delayTime);
    }
  } else if (fadeEffect == FadeEffect::SCALEANDALPHA || fadeEffect == FadeEffect::SCALEANDALPHAMOVE) {
    FadeOut(effectTime, true);
  } else if (fadeEffect == FadeEffect::ALPHA) {
    FadeOut(effectTime, false);
  } else if (IsMove(fadeEffect)) {
    MoveOut(effectTime);
  }

  float finishDelay = 0.0f;
  if (fadeEffect != FadeEffect::NONE) finishDelay = enter ? effectTime + delayTime : effectTime;
  // The record lives in the widget: the delayed end reaches it only while
  // the widget's object exists, and then runs the pending callback.
  Handle<BaseInterface> owner(&widget);
  delayFinishedEffectCo = Utility::Coroutine::Invoke([owner, type] {
    if (owner) owner->EffectTransitionHandler().OnFinished(type);
  }, finishDelay);
}

void BaseInterface::EffectTransition::OnFinished(TransitionEffectType type) {
  // After a leave the animators stay as Start left them; a later Stop switches them on.
  if (type != TransitionEffectType::LEAVE) {
    if (BaseInterface* widget = Widget()) widget->SetAnimatorsEnabled(true);
  }
  isRunning = false;
  // This runs inside the delayed call itself, which ends right after.
  delayFinishedEffectCo = {};
  effectCo = {};
  // Comes last because the callback may start another transition, whose new handles and running
  // flag must not be cleared here.
  InvokeOnFinishedCallback();
}

void BaseInterface::EffectTransition::Stop() {
  isRunning = false;
  InvokeOnFinishedCallback();
  delayFinishedEffectCo.Stop();
  delayFinishedEffectCo = {};
  effectCo.Stop();
  effectCo = {};
  // The handle is kept after a finish, so Stop on an idle record still restores the last widget,
  // for example one that has finished leaving.
  if (BaseInterface* widget = Widget()) {
    widget->ApplyCurrentColorState(1.0f);
    widget->ResetGraphicRoot();
    widget->SetAnimatorsEnabled(true);
  }
  StopLerpOffset();
}

void BaseInterface::EffectTransition::InvokeOnFinishedCallback() {
  if (!onFinishedEffectCallback) return;
  // Taken out of the member first, so a callback that calls Start or Stop again finds nothing
  // pending and is not run twice.
  const Utility::ActionDelegate callback = std::move(onFinishedEffectCallback);
  onFinishedEffectCallback = {};
  callback();
}

void BaseInterface::EffectTransition::StopLerpOffset() {
  lerpOffsetCo.Stop();
  lerpOffsetCo = {};
}

void BaseInterface::EffectTransition::LogNullRect() const {
  const BaseInterface* widget = baseInterface.Get();
  Debug::LogError(std::string(className) + "Tried calling effect on null rect: " +
                  (widget ? widget->GetSceneObject().Name() : std::string()));
}

RoutineHandle BaseInterface::EffectTransition::FadeIn(float time, float startDelay, bool scale, bool position) {
  BaseInterface& widget = *baseInterface;
  RectTransform* root = widget.GraphicRoot();
  // Start still schedules the end after an empty handle, so the finish callback runs even without
  // a root.
  if (!root) {
    LogNullRect();
    return {};
  }
  if (scale) root->SetLocalScale({0.0f, 0.0f, 0.0f});
  const bool glide = position && uxData;
  if (glide) {
    const Vector2 origin = uxData->InvokerWorldPos();
    root->SetPosition({origin.x, origin.y, 0.0f});
  }
  widget.ApplyCurrentColorState(0.0f);
  for (GraphicObject* entry : widget.AllGraphicObjects()) entry->KillTween();

  Handle<BaseInterface> owner(&widget);
  return Utility::Coroutine::Invoke([owner, time, glide] {
    if (!StillExists(owner)) return;
    BaseInterface& shown = *owner;
    RectTransform* shownRoot = shown.GraphicRoot();
    if (!shownRoot) return;
    // ALPHA comes here too, without the shrink above, so its tween starts from the scale the root
    // already has.
    UITweens::ScaleTo(*shownRoot, {1.0f, 1.0f, 1.0f}, time).SetEase(UITweens::Overshoot());
    if (glide) {
      shown.EffectTransitionHandler().lerpOffsetCo = Utility::Coroutine::SafeStartCoroutine(
          LerpOffset(Handle<RectTransform>(shownRoot), shown.StartGraphicOffsetMin(), shown.StartGraphicOffsetMax(),
                     time),
          false);
    }
    const std::optional<ColorState>& state = shown.GetCurrentColorState();
    // The state's alpha is added to the base alpha: base 1.0 with an offset of -0.4 fades to 0.6,
    // and no state leaves the base alone.
    const float stateAlpha = state ? state->OffsetColor().a : 0.0f;
    for (GraphicObject* entry : shown.AllGraphicObjects()) entry->DoFade(entry->BaseColor().a + stateAlpha, time);
  }, startDelay);
}

RoutineHandle BaseInterface::EffectTransition::MoveIn(float time, float startDelay) {
  BaseInterface& widget = *baseInterface;
  RectTransform* root = widget.GraphicRoot();
  if (!root) {
    LogNullRect();
    return {};
  }
  root->SetAnchors(closedGraphicAnchorMin, closedGraphicAnchorMax);
  Handle<BaseInterface> owner(&widget);
  return Utility::Coroutine::Invoke([owner, time] {
    if (!StillExists(owner) || !owner->GraphicRoot()) return;
    UITweens::AnchorsTo(*owner->GraphicRoot(), owner->StartGraphicAnchorMin(), owner->StartGraphicAnchorMax(), time);
  }, startDelay);
}

void BaseInterface::EffectTransition::FadeOut(float time, bool scale) {
  BaseInterface& widget = *baseInterface;
  RectTransform* root = widget.GraphicRoot();
  if (scale && root) UITweens::ScaleTo(*root, {0.0f, 0.0f, 0.0f}, time).SetEase(UITweens::Overshoot());
  for (GraphicObject* entry : widget.AllGraphicObjects()) {
    entry->KillTween();
    entry->DoFade(0.0f, time);
  }
}

void BaseInterface::EffectTransition::MoveOut(float time) {
  BaseInterface& widget = *baseInterface;
  RectTransform* root = widget.GraphicRoot();
  if (!root) return;
  // Snaps to the rest anchors so the slide covers the full distance wherever the root stood.
  root->SetAnchors(widget.StartGraphicAnchorMin(), widget.StartGraphicAnchorMax());
  UITweens::AnchorsTo(*root, closedGraphicAnchorMin, closedGraphicAnchorMax, time);
}

}  // namespace TambleEngine::GraphicalInterface
