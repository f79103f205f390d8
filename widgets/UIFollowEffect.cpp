/*
 * Closes part of the gap to followTransform each frame. HandleOnEnable starts FollowIE, which
 * waits for the end of the frame, checks that it may go on and calls FollowStep.
 */
#include "widgets/UIFollowEffect.h"

#include <algorithm>

#include "platform/engine/Clock.h"
#include "platform/engine/Object.h"
#include "platform/engine/SceneObject.h"

namespace TambleEngine::GraphicalInterface {

using Platform::UI::Vector3;

void UIFollowEffect::Init() {
  BaseUIVisualEffect::Init();
  moveStart = MyRectTransform().Position();
}

void UIFollowEffect::HandleOnEnable() {
  BaseUIVisualEffect::HandleOnEnable();
  StartEffectRoutine(FollowIE());
}

void UIFollowEffect::FollowStep(float deltaTime) {
  Platform::UI::RectTransform& own = MyRectTransform();
  const Vector3 from = own.Position();
  const Vector3 to = followTransform ? followTransform->Position() : from;
  // A 0.02 s frame at speed 5 closes 0.1 of the gap; the clamp prevents overshoot on long frames.
  const float t = std::clamp(deltaTime * speedMult, 0.0f, 1.0f);
  own.SetPosition({from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t, 0.0f});
}

Platform::Engine::Routine UIFollowEffect::FollowIE() {
  const Platform::Engine::Handle<UIFollowEffect> self(this);
  while (true) {
    co_await Platform::Engine::EndOfFrame();
    // Checked before any member is used, since the effect may be destroyed during the wait.
    if (!self) co_return;
    if (!GetSceneObject().ActiveInHierarchy()) {
      DoDisable();
      co_return;
    }
    FollowStep(static_cast<float>(Platform::Engine::Clock::DeltaTime()));
  }
}

}  // namespace TambleEngine::GraphicalInterface
