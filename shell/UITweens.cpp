/*
 * Owns the shared tween runner and the overshoot curve, both built on first use. Update passes
 * each step on to the runner.
 */
#include "shell/UITweens.h"

#include <utility>

namespace TambleEngine::GraphicalInterface {
namespace {

Platform::UI::EaseCurve StandInOvershoot() {
  return [](float t) { return Platform::UI::Easing::Evaluate(Platform::UI::Ease::OutBack, t); };
}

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

// Returns a reference to the slot, so a caller that keeps it sees a later SetOvershoot.
const Platform::UI::EaseCurve& UITweens::Overshoot() { return OvershootSlot(); }

void UITweens::SetOvershoot(Platform::UI::EaseCurve curve) {
  OvershootSlot() = curve ? std::move(curve) : StandInOvershoot();
}

void UITweens::ResetForTests() {
  Runner().KillAll(false);
  SetOvershoot({});
}

}  // namespace TambleEngine::GraphicalInterface
