// Placed on a state of the story map's page animator: tells the map that
// the old chapter has left, the new one has entered, or both, once the
// state's clip passes 95 % (at once for clips below 0.01 s). A state held
// at its end for more than a second tells it again, with an error log, so
// a page turn never hangs. Main thread only.
#pragma once

#include "foundation/TypeName.h"
#include "platform/ui/Animator.h"

namespace TambleEngine::GraphicalInterface {

class StoryModeChapterDisplay;

class StoryModeChapterStateBehavior {
public:
  static constexpr const char* className =
      ::TambleEngine::Utility::TypeName<::TambleEngine::GraphicalInterface::StoryModeChapterStateBehavior>();
  static constexpr const char* stuckText =
      ": Got stuck in animation, invoking callbacks anyways. This is fine, but might need a better solution in the "
      "future";
  static constexpr float finishedNormalizedTime = 0.95f;
  static constexpr float endNormalizedTime = 0.99f;
  static constexpr float shortestClip = 0.01f;
  static constexpr float stuckSeconds = 1.0f;

  enum class StateType { LeavingChapter = 0, EnteringChapter = 1, LeavingAndEnteringChapter = 2 };

  explicit StoryModeChapterStateBehavior(StateType type) : stateType(type) {}

  void OnStateEnter(const Platform::UI::Animator& animator);
  void OnStateUpdate(const Platform::UI::Animator& animator, StoryModeChapterDisplay& display, float deltaTime);

  StateType stateType;
  bool unstuck = true;

private:
  void Invoke(StoryModeChapterDisplay& display);

  bool hasInvoked = true;
  float animationLength = -1.0f;
  float stuckTime = 0.0f;
};

}  // namespace TambleEngine::GraphicalInterface
