// An object of an official level's presentation scene that plays authored
// animation sequences: a start, a middle and an end state of its animator,
// each played after "StopGraphics" from the object's remembered pose. Played
// with an action, it waits for the clip's end event (SetAnimationFinished)
// and then runs the action. Main thread only.
#pragma once

#include <string>
#include <string_view>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Vec.h"
#include "shell/utility/Utility.h"
#include "foundation/TypeName.h"

namespace TambleEngine::GraphicalInterface {
class UIAnimator;
}

namespace TambleEngine::GraphicalInterface::OfficialLevels {

class AnimationSequence : public Platform::Engine::Component {
public:
  static constexpr const char* fullClassName =
      ::TambleEngine::Utility::TypeName<::TambleEngine::GraphicalInterface::OfficialLevels::AnimationSequence>();
  static constexpr std::string_view stopGraphicsState = "StopGraphics";
  static constexpr std::string_view startState = "Start";
  static constexpr std::string_view middleState = "Middle";
  static constexpr std::string_view endState = "End";
  // The name of the clip event that ends a sequence.
  static constexpr std::string_view finishedEvent = "SetAnimationFinished";
  // Seconds of waiting for the end event after which the wait is reported.
  static constexpr double longWait = 20;

  std::string informationText =
      "This asset relies on a specific AnimatorOverrideController and should not be changed or replaced. If you want "
      "to change the animations: use the public variables on this object";
  float animSpeedMultiplier = 1;

  void PlayStartSequence(Utility::ActionDelegate action = {}) { Play(startState, std::move(action)); }
  void PlayMiddleSequence(Utility::ActionDelegate action = {}) { Play(middleState, std::move(action)); }
  void PlayEndSequence(Utility::ActionDelegate action = {}) { Play(endState, std::move(action)); }
  // Called by the clip's end event.
  virtual void SetAnimationFinished() { animationFinished = true; }

  bool AnimationFinished() const { return animationFinished; }

protected:
  virtual Platform::Engine::Routine PlaySequenceCo(std::string state, Utility::ActionDelegate action);
  void Awake() override;
  void OnDestroy() override;

  // Back to the remembered pose, then "StopGraphics" and the state.
  void ResetAndPlay(std::string_view state);
  UIAnimator* Animator() const { return animationHandler.Get(); }

  Utility::ActionDelegate onFinished;
  bool animationFinished = false;

private:
  void Play(std::string_view state, Utility::ActionDelegate action);

  Platform::Engine::Handle<UIAnimator> animationHandler;
  Platform::Engine::Vec3 startScale{1, 1, 1};
  Platform::Engine::Vec3 startRot{};
  bool isInit = false;
  int eventListener = 0;
};

}  // namespace TambleEngine::GraphicalInterface::OfficialLevels
