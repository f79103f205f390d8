/*
 * Plays one animator state at a time in a coroutine and, when given an action, holds it back until
 * the clip reports its end. Awake connects the clip's event to SetAnimationFinished, which sets
 * animationFinished; ResetAndPlay clears that flag and the coroutine polls it each frame. The
 * first Play records the pose and the animator that ResetAndPlay relies on, so plays have to go
 * through Play.
 */
#include "play_screen/OfficialLevels/AnimationSequence.h"

#include "foundation/BehaviourExtensions.h"
#include "foundation/Debug.h"
#include "platform/engine/Clock.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/ui/Animator.h"
#include "shell/effects/UIAnimator.h"

namespace TambleEngine::GraphicalInterface::OfficialLevels {

using Platform::Engine::Clock;
using Platform::Engine::Transform;

void AnimationSequence::Awake() {
  // The clips' end events reach the sequence through its animator.
  if (auto* animator = GetComponent<UIAnimator>()) {
    // A handle instead of a bare pointer, so an event arriving after the sequence is gone finds
    // null.
    const Platform::Engine::Handle<AnimationSequence> self(this);
    eventListener = animator->Get().AddEventListener([self](const Platform::UI::AnimationEvent& event) {
      if (AnimationSequence* sequence = self.Get(); sequence != nullptr && event.function == finishedEvent) {
        sequence->SetAnimationFinished();
      }
    });
  }
}

void AnimationSequence::OnDestroy() {
  // Zero means that Awake registered no listener.
  if (auto* animator = GetComponent<UIAnimator>(); animator != nullptr && eventListener != 0) {
    animator->Get().RemoveEventListener(eventListener);
  }
}

void AnimationSequence::Play(std::string_view state, Utility::ActionDelegate action) {
  // Taken only once: a later play would record whatever pose the last animation left. The speed is
  // also applied only here, so changing animSpeedMultiplier after the first play has no effect.
  if (!isInit) {
    if (const Transform* transform = Transform::Of(GetSceneObject())) {
      startScale = transform->LocalScale();
      startRot = transform->LocalEulerAngles();
    }
    animationHandler = Platform::Engine::Handle<UIAnimator>(GetComponent<UIAnimator>());
    if (UIAnimator* animator = Animator()) animator->Get().SetSpeed(animSpeedMultiplier);
    isInit = true;
  }
  if (state == startState || state == middleState) GetSceneObject().SetActive(true);
  // Copied before the move below empties action. IterateAnimSequence runs this copy from its end
  // event.
  onFinished = action;
  // Drops a play that is still waiting, so its action never runs.
  StopAllRoutines();
  BehaviourExtensions::SafeStartCoroutine(*this, PlaySequenceCo(std::string(state), std::move(action)), false);
}

void AnimationSequence::ResetAndPlay(std::string_view state) {
  // Cleared before the new state starts, or the end of an earlier play would finish this one at
  // once.
  animationFinished = false;
  if (Transform* transform = Transform::Of(GetSceneObject())) {
    transform->SetLocalScale(startScale);
    transform->SetLocalEulerAngles(startRot);
  }
  if (UIAnimator* animator = Animator()) {
    animator->Get().Play(stopGraphicsState);
    animator->Get().Play(state);
  }
}

Platform::Engine::Routine AnimationSequence::PlaySequenceCo(std::string state, Utility::ActionDelegate action) {
  ResetAndPlay(state);
  if (!action) {
    co_await Platform::Engine::NextFrame();
    co_return;
  }
  const double start = Clock::Time();
  // The wait is reported after more than 20 seconds but not given up: a late end event still runs
  // the action.
  bool reported = false;
  while (!animationFinished) {
    // Once, as a warning: every frame would flood the log (and, as an
    // error, upload it every frame).
    if (!reported && Clock::Time() - start > longWait) {
      Debug::LogWarning(std::string(fullClassName) +
                        ": Animation doesn't seem to stop, the animation finished variable is not getting called from "
                        "an animation event, or it is a really long animation.");
      reported = true;
    }
    co_await Platform::Engine::NextFrame();
  }
  action();
}

}  // namespace TambleEngine::GraphicalInterface::OfficialLevels
