/*
 * Builds the UI's tweens on one shared runner. Each factory wraps the rectangle in a handle, gives
 * the runner a getter and a setter that go through it, and links the tween to the handle's
 * validity. Nothing moves until Update advances the runner. The overshoot curve sits in a slot of
 * its own, which SetOvershoot can refill.
 */
#include "shell/effects/UITweens.h"

#include <cmath>
#include <utility>

namespace TambleEngine::GraphicalInterface {
namespace {

// OutBack runs past 1 before it settles there, which gives the overshoot.
Platform::UI::EaseCurve StandInOvershoot() {
  return [](float t) { return Platform::UI::Easing::Evaluate(Platform::UI::Ease::OutBack, t); };
}

using Platform::Engine::Handle;
using Platform::UI::RectTransform;
using Platform::UI::TweenHandle;
using Platform::UI::Vector2;
using Platform::UI::Vector3;

// Captures the handle by value, so the test can still be made after the rectangle is gone, when
// the caller's reference would dangle.
auto AliveLink(const Handle<RectTransform>& rect) {
  return [rect] { return static_cast<bool>(rect); };
}

// Built on first use, so a call during static initialisation also finds a filled curve.
Platform::UI::EaseCurve& OvershootSlot() {
  static Platform::UI::EaseCurve curve = StandInOvershoot();
  return curve;
}

}  // namespace

Platform::UI::TweenRunner& UITweens::Runner() {
  static Platform::UI::TweenRunner runner;
  return runner;
}

void UITweens::Update() { Runner().Update(); }

TweenHandle UITweens::ScaleTo(RectTransform& rect, Vector3 end, float duration) {
  const Handle<RectTransform> handle(&rect);
  return Runner()
      .To<Vector3>(&rect, [handle] { return handle->LocalScale(); },
                   [handle](const Vector3& scale) { handle->SetLocalScale(scale); }, end, duration)
      .SetLink(AliveLink(handle));
}

TweenHandle UITweens::PunchScale(RectTransform& rect, Vector3 punch, float duration, int vibrato, float elasticity) {
  const Handle<RectTransform> handle(&rect);
  return Runner()
      .Punch<Vector3>(&rect, [handle] { return handle->LocalScale(); },
                      [handle](const Vector3& scale) { handle->SetLocalScale(scale); }, punch, duration, vibrato,
                      elasticity)
      .SetLink(AliveLink(handle));
}

// The same strength goes to both axes.
TweenHandle UITweens::ShakeAnchorPos(RectTransform& rect, float duration, float strength, int vibrato, float randomness,
                                     bool snapping, bool fadeOut) {
  const Handle<RectTransform> handle(&rect);
  return Runner()
      .Shake<Vector2>(
          &rect, [handle] { return handle->AnchoredPosition(); },
          [handle, snapping](const Vector2& position) {
            // With snapping each axis goes to the nearest whole unit: 3.6 becomes 4 and -1.2
            // becomes -1.
            handle->SetAnchoredPosition(snapping ? Vector2{std::round(position.x), std::round(position.y)} : position);
          },
          duration, {strength, strength}, vibrato, randomness, fadeOut)
      .SetLink(AliveLink(handle));
}

// Runs two separate tweens of equal duration, one for each anchor, and gives the caller no handle
// to either.
void UITweens::AnchorsTo(RectTransform& rect, Vector2 endMin, Vector2 endMax, float duration) {
  const Handle<RectTransform> handle(&rect);
  Runner()
      .To<Vector2>(&rect, [handle] { return handle->AnchorMax(); },
                   [handle](const Vector2& anchor) { handle->SetAnchorMax(anchor); }, endMax, duration)
      .SetLink(AliveLink(handle));
  Runner()
      .To<Vector2>(&rect, [handle] { return handle->AnchorMin(); },
                   [handle](const Vector2& anchor) { handle->SetAnchorMin(anchor); }, endMin, duration)
      .SetLink(AliveLink(handle));
}

const Platform::UI::EaseCurve& UITweens::Overshoot() { return OvershootSlot(); }

// Assigns into the existing slot, so a reference obtained earlier from Overshoot() stays valid and
// sees the new curve.
void UITweens::SetOvershoot(Platform::UI::EaseCurve curve) {
  OvershootSlot() = curve ? std::move(curve) : StandInOvershoot();
}

void UITweens::ResetForTests() {
  Runner().KillAll(false);
  SetOvershoot({});
}

}  // namespace TambleEngine::GraphicalInterface
