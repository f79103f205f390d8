/*
 * Moves through triggerToPlay on the animator's end events instead of waiting in the coroutine,
 * then runs the action that Play kept in onFinished.
 */
#include "play_screen/OfficialLevels/IterateAnimSequence.h"

#include "platform/ui/Animator.h"
#include "shell/effects/UIAnimator.h"

namespace TambleEngine::GraphicalInterface::OfficialLevels {

Platform::Engine::Routine IterateAnimSequence::PlaySequenceCo(std::string state, Utility::ActionDelegate) {
  ResetAndPlay(state);
  co_await Platform::Engine::NextFrame();
}

// With two triggers, the first two events set them and the third runs the action.
void IterateAnimSequence::SetAnimationFinished() {
  animationFinished = true;
  if (currIndex < static_cast<int>(triggerToPlay.size())) {
    if (UIAnimator* animator = Animator())
      animator->Get().SetTrigger(triggerToPlay[static_cast<std::size_t>(currIndex)]);
    ++currIndex;
    return;
  }
  if (onFinished) {
    const Utility::ActionDelegate finished = onFinished;
    // Cleared before the call, so an action that starts a new play keeps the new onFinished.
    onFinished = {};
    finished();
  }
}

}  // namespace TambleEngine::GraphicalInterface::OfficialLevels
