/*
 * Plays a one-time pop: the object follows a scale curve while turning, then is deactivated.
 * Enabling starts it only when popOnEnable is set, whereas DoPlay starts it regardless.
 */
#include "shell/effects/UISimplePopEffect.h"

#include "platform/engine/Clock.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/RectTransform.h"
#include "shell/effects/VisualEffectMotion.h"

namespace TambleEngine::GraphicalInterface {

void UISimplePopEffect::DoPlay() {
  if (!isInit) Init();
  StopAllRoutines();
  GetSceneObject().SetActive(true);
  StartEffectRoutine(Pop());
}

void UISimplePopEffect::HandleOnEnable() {
  BaseUIVisualEffect::HandleOnEnable();
  // Shrunk to nothing, so the object does not show at full size before the first step of a pop.
  MyRectTransform().SetLocalScale({0.0f, 0.0f, 0.0f});
  if (popOnEnable) StartEffectRoutine(Pop());
}

Platform::Engine::Routine UISimplePopEffect::Pop() {
  using Platform::Engine::Clock;
  namespace Motion = VisualEffectMotion;
  const double start = Clock::Time();
  for (;;) {
    if (!GetSceneObject().ActiveInHierarchy()) break;
    const auto elapsed = static_cast<float>(Clock::Time() - start);
    // Tested before the scale is written, so no value past the end of the curve is applied.
    if (Motion::PopFinished(elapsed)) break;
    Platform::UI::RectTransform& rect = MyRectTransform();
    const float scale = Motion::PopScale(elapsed);
    rect.SetLocalScale({scale, scale, scale});
    rect.SetLocalRotation(rect.LocalRotation() + Motion::popTurnSpeed * static_cast<float>(Clock::DeltaTime()));
    co_await Platform::Engine::EndOfFrame();
  }
  // Both ways out of the loop end here, so the object's own active flag is off after a pop.
  DoDisable();
}

}  // namespace TambleEngine::GraphicalInterface
