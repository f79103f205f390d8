/*
 * Runs a loading screen through an enter and an exit stage, each a routine that cooperates with
 * the animator through flags. BeginLoading resets the flags and starts AnimateEnable; the reported
 * end of the enter animation runs the began callbacks. EndLoading starts AnimateDisable, which
 * waits for the enter stage, then for the minimum time, plays the exit and hides the screen.
 * Without an animator the routines call the two Finish methods themselves.
 */
#include "shell/loading/LoadingScreenWithExit.h"

#include "foundation/Debug.h"
#include "platform/engine/Clock.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Label.h"
#include "shell/loading/LoadingScreenManagerBehaviour.h"

namespace TambleEngine::GraphicalInterface {

using Platform::Engine::Clock;
using Platform::Engine::Routine;

void LoadingScreenWithExit::Init() {
  LoadingScreenBase::Init();
  if (!animHandler) Debug::LogError(std::string(className) + ": Was missing animator.");
}

void LoadingScreenWithExit::ShowProgress(bool show) {
  LoadingScreenBase::ShowProgress(show);
  if (loadingScreenCustomText) loadingScreenCustomText->GetSceneObject().SetActive(show);
}

void LoadingScreenWithExit::BeginLoading(float minimumLoadingTime, Utility::ActionDelegate began,
                                         Utility::ActionDelegate finished, std::optional<std::string> key) {
  SetActive(true);
  // Saved before progress is hidden, so that OnBeganLoading can bring it back once the screen is
  // up.
  showProgressOnBeginLoading = showProgress;
  ShowProgress(false);
  StoreRequest(minimumLoadingTime, std::move(began), std::move(finished), std::move(key));
  // An exit still running from the last request would otherwise go on and hide the screen just
  // begun. Stopped midway, it never reaches its own reset of exiting_, so that is cleared here.
  StopAllRoutines();
  exiting_ = false;
  finishedLoadAnim = false;
  finishedStopAnim = false;
  if (animHandler) {
    animHandler->SetBool(stopAnimState, false);
    animHandler->SetBool(loadAnimState, false);
  }
  StartScreenRoutine(AnimateEnable());
}

Routine LoadingScreenWithExit::AnimateEnable() {
  GetSceneObject().SetActive(true);
  if (animHandler) {
    animHandler->SetEnabled(true);
    animHandler->SetBool(stopAnimState, false);
    animHandler->SetBool(loadAnimState, true);
  } else {
    // No animation will report its end: the screen is up now.
    FinishLoadAnimation();
  }
  co_return;
}

void LoadingScreenWithExit::FinishLoadAnimation() {
  finishedLoadAnim = true;
  OnBeganLoading();
}

void LoadingScreenWithExit::OnBeganLoading() {
  if (showProgressOnBeginLoading) ShowProgress(true);
  LoadingScreenBase::OnBeganLoading();
}

// A request that joins a screen already shown: callbacks for a stage that has passed run at once,
// the others wait for it. The new minimum time and key are not used.
void LoadingScreenWithExit::UpdateExistingLoading(float, Utility::ActionDelegate began, Utility::ActionDelegate finished,
                                                  std::optional<std::string>) {
  callbackBeganLoading_.Add(std::move(began));
  callbackFinishedLoading_.Add(std::move(finished));
  if (finishedLoadAnim) TakeAndRun(callbackBeganLoading_);
  if (finishedStopAnim) TakeAndRun(callbackFinishedLoading_);
}

void LoadingScreenWithExit::EndLoading(bool instant) {
  // A repeated normal end leaves the running exit alone; an instant one restarts it without the
  // minimum time.
  if (!instant && exiting_) return;
  if (showProgressOnBeginLoading) ShowProgress(false);
  instantEndLoading = instant;
  StopAllRoutines();
  exiting_ = true;
  StartScreenRoutine(AnimateDisable());
}

Routine LoadingScreenWithExit::WaitForAnimation(bool& finished) {
  const double deadline = Clock::Time() + animationTimeout;
  while (animHandler && !finished) {
    if (Clock::Time() > deadline) {
      Debug::LogError(std::string(className) +
                      ": Waited for animation for too long, make sure that you have an animation event inside your "
                      "animations that are changing this objects bools.");
      // Setting the caller's flag makes the timed-out stage count as finished for later checks
      // too.
      finished = true;
      break;
    }
    co_await Platform::Engine::EndOfFrame();
  }
}

Routine LoadingScreenWithExit::AnimateDisable() {
  co_await WaitForAnimation(finishedLoadAnim);
  if (!instantEndLoading) {
    // With a minimum of 2 s and 1.5 s shown, 0.5 s is left to wait; a screen shown for longer goes
    // straight on.
    const float remaining = minLoadingTime - ShownFor();
    if (remaining > 0.0f) co_await Platform::Engine::Seconds(remaining);
  }
  if (animHandler) animHandler->SetBool(stopAnimState, true);
  co_await WaitForAnimation(finishedStopAnim);
  // Without an animation nobody else runs the finished callbacks.
  if (!animHandler) FinishStopAnimation();
  exiting_ = false;
  // Replaced while it played its exit, it hides only itself: the screen now
  // current is not this one's to end.
  const LoadingScreenManagerBehaviour* manager =
      LoadingScreenManagerBehaviour::Exists() ? LoadingScreenManagerBehaviour::Instance() : nullptr;
  if (manager && manager->CurrentLoadingScreen() != this) {
    SetActive(false);
  } else {
    LoadingScreenManagerBehaviour::DeactivateLoadingScreen();
  }
}

void LoadingScreenWithExit::FinishStopAnimation() {
  // Set before the callbacks run, so that one added from now on through UpdateExistingLoading is
  // run at once.
  finishedStopAnim = true;
  TakeAndRun(callbackFinishedLoading_);
}

}  // namespace TambleEngine::GraphicalInterface
