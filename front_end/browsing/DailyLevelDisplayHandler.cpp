/*
 * Runs one daily-level presentation on a screen, from its start to its finished action.
 * PlayAnimation starts the time-out, picks the clip through the animator's integer and hands the
 * screen's spots to DailyLevelGraphicsManager. Update then advances the animator by hand and lets
 * the state behaviour watch for the end, while clip events come back through HearClipEvents and
 * CallHook to the hook methods. The state behaviour and the time-out both end in
 * TryInvokeOnAnimationFinished, which empties the action as it runs it, so whichever comes first
 * delivers it.
 */
#include "front_end/browsing/DailyLevelDisplayHandler.h"

#include <utility>

#include "foundation/Debug.h"
#include "front_end/browsing/DailyLevelGraphicsManager.h"
#include "front_end/browsing/DailyLevelModel.h"
#include "platform/engine/Clock.h"
#include "shell/pages/SortingOrderUIManager.h"
#include "shell/services/MenuSoundPlayer.h"
#include "shell/utility/UtilityCoroutine.h"

namespace TambleEngine::GraphicalInterface {

// Arms the report for the state just entered. The clip length is read here once and kept for the
// updates that follow.
void DailyLevelDisplayStateBehavior::OnStateEnter(const Platform::UI::Animator& animator) {
  hasInvoked = false;
  animationLength = animator.CurrentClipLength();
}

void DailyLevelDisplayStateBehavior::OnStateUpdate(const Platform::UI::Animator& animator,
                                                   DailyLevelDisplayHandler& handler) {
  if (hasInvoked) return;
  // A 2 s clip reports once it is past 1.9 s, and a clip of length 0 reports on its first update.
  // The flag keeps later frames of the same state from reporting again.
  if (animator.NormalizedTime() > finishedNormalizedTime || animationLength < shortestClip) {
    hasInvoked = true;
    handler.TryInvokeOnAnimationFinished();
  }
}

void DailyLevelDisplayHandler::OnInit() {
  UIElement::OnInit();
  keepAnimatorStateOnDisable = false;
  if (fadeBackground) fadeBackground->GetSceneObject().SetActive(false);
  if (canvas) canvas->SetSortingOrder(canvasStartSortOrder);
  if (dailyLevelsFinishedIndication) dailyLevelsFinishedIndication->SetActive(false);
  if (dailyLevelLoadingIndication) dailyLevelLoadingIndication->SetActive(false);
  HearClipEvents();
}

void DailyLevelDisplayHandler::HearClipEvents() {
  // Called from OnInit and again from each PlayAnimation that is ready, because animationHandle is
  // public and may have been swapped since. The same animator is not subscribed twice, and a
  // former one is unsubscribed first.
  if (!animationHandle || heardAnimator == animationHandle) return;
  if (heardAnimator) heardAnimator->RemoveEventListener(eventListener);
  // The listener holds a handle and not this, so an event that arrives after the handler is gone
  // finds null and does nothing.
  Platform::Engine::Handle<DailyLevelDisplayHandler> self(this);
  eventListener = animationHandle->AddEventListener([self](const Platform::UI::AnimationEvent& event) {
    if (DailyLevelDisplayHandler* handler = self.Get()) handler->CallHook(event.function);
  });
  heardAnimator = animationHandle;
}

// The animator is shared and can outlive the handler, so the listener is taken off it here. A
// finished action still waiting is not run.
void DailyLevelDisplayHandler::OnDestroyElement() {
  if (heardAnimator) heardAnimator->RemoveEventListener(eventListener);
  heardAnimator = nullptr;
  timeOutInvokeCallbackCo.Stop();
}

void DailyLevelDisplayHandler::Update() {
  if (!animationHandle || !animationHandle->Enabled()) return;
  animationHandle->Update(static_cast<float>(Platform::Engine::Clock::DeltaTime()));
  const std::string& state = animationHandle->CurrentState();
  // A new name means a new state. The same name with a smaller time, say 0.1 s after 1.2 s, means
  // the state was started again, so the behaviour has to be armed again too.
  if (state != lastState || animationHandle->StateTime() < lastStateTime) stateBehavior.OnStateEnter(*animationHandle);
  lastState = state;
  lastStateTime = animationHandle->StateTime();
  stateBehavior.OnStateUpdate(*animationHandle, *this);
}

void DailyLevelDisplayHandler::OnEnable() {
  // What the element base does on enable.
  if (IsInit()) OnSoftReset();
  // Showing the object plays currentAnimIndex, whether it was left by the last PlayAnimation or
  // set through SetNextAnimIndex. The activating flag stops the SetActive call inside
  // PlayAnimation from starting a second PlayAnimation from here.
  if (activating || currentAnimIndex == static_cast<int>(AnimationIndex::NONE) || !IsInit() ||
      !DailyLevelModel::Current().IsReady())
    return;
  // A presentation cut off by hiding the screen resumes, and its caller is still told.
  Utility::ActionDelegate pending = std::move(onAnimationFinished);
  // The action must be out of the member before the replay, since PlayAnimation begins by running
  // whatever is held there and would tell the caller too early.
  onAnimationFinished = {};
  PlayAnimation(currentAnimIndex, std::move(pending));
}

void DailyLevelDisplayHandler::PlayAnimation(int animationIndex, Utility::ActionDelegate onFinished) {
  // Ends the presentation before this one first, so its caller is told and its time-out is stopped
  // before a new one starts.
  TryInvokeOnAnimationFinished();
  isPlaying = true;
  // Started ahead of the readiness check below: when that check returns early, no clip will report
  // the end, and the time-out is what still delivers the action.
  timeOutInvokeCallbackCo = Utility::Coroutine::SafeStartCoroutine(
      TimeOutInvokeCallbackIE(Platform::Engine::Handle<DailyLevelDisplayHandler>(this)), false);
  // An action found here was set by the one that the call above just ran. Both are kept and run in
  // order, the earlier one first.
  if (onAnimationFinished) {
    Utility::ActionDelegate earlier = std::move(onAnimationFinished);
    onAnimationFinished = [earlier, onFinished] {
      earlier();
      onFinished();
    };
  } else {
    onAnimationFinished = std::move(onFinished);
  }
  keepAnimatorStateOnDisable = false;
  currentAnimIndex = animationIndex;
  currentInvokeIndex = 0;
  if (!IsInit() || !DailyLevelModel::Current().IsReady()) {
    Debug::LogError(std::string(className) + ": Wasn't ready to play animation. Returning...");
    // A disabled animator makes Update return at once, so no stale state can report an end for
    // this request.
    if (animationHandle) animationHandle->SetEnabled(false);
    return;
  }
  HearClipEvents();
  if (animationHandle) {
    animationHandle->SetEnabled(true);
    animationHandle->SetInteger(animationIndexKey, animationIndex);
  }
  activating = true;
  GetSceneObject().SetActive(true);
  activating = false;
  if (dailyLevelLoadingIndication) dailyLevelLoadingIndication->SetActive(false);
  CanvasEventCaller* caller = canvasEventCaller.Get();
  // The reward needs both a spot and an event caller; a screen without either hides the tile.
  if (rewardPosition && caller) {
    DailyLevelGraphicsManager::SetRewardPosition(rewardPosition.Get(), *caller);
    DailyLevelGraphicsManager::SetRewardActive(true);
  } else {
    DailyLevelGraphicsManager::SetRewardActive(false);
  }
  if (!caller) return;
  // The position in the list is the index of the card. A spot whose card is not built yet is kept
  // by the manager and filled once the card exists.
  for (std::size_t i = 0; i < dailyLevelPositionList.size(); ++i) {
    if (Platform::UI::RectTransform* spot = dailyLevelPositionList[i].Get()) {
      DailyLevelGraphicsManager::SetDailyLevelPosition(static_cast<int>(i), *spot, *caller);
    }
  }
}

void DailyLevelDisplayHandler::TryInvokeOnAnimationFinished() {
  if (onAnimationFinished) {
    // Moved out and cleared before the call, so that the action can set a new one without having
    // it wiped, and cannot be run twice.
    const Utility::ActionDelegate action = std::move(onAnimationFinished);
    onAnimationFinished = {};
    action();
  }
  if (timeOutInvokeCallbackCo) {
    timeOutInvokeCallbackCo.Stop();
    timeOutInvokeCallbackCo = {};
  }
  isPlaying = false;
}

// Replaces the action held, which is then dropped without being run; PlayAnimation, in contrast,
// runs it first.
void DailyLevelDisplayHandler::SetOnAnimationFinished(Utility::ActionDelegate action) {
  onAnimationFinished = std::move(action);
  if (isPlaying) return;
  Debug::LogWarning(std::string(className) + ": Already finished animation, no need to wait.");
  TryInvokeOnAnimationFinished();
}

// Works through the handle and never through this, because the handler may be destroyed during a
// wait. The handle is therefore resolved again after each wait.
Platform::Engine::Routine DailyLevelDisplayHandler::TimeOutInvokeCallbackIE(
    Platform::Engine::Handle<DailyLevelDisplayHandler> self) {
  co_await Platform::Engine::Seconds(timeOutSeconds);
  double visible = 0.0;
  while (visible < timeOutSeconds) {
    co_await Platform::Engine::EndOfFrame();
    DailyLevelDisplayHandler* handler = self.Get();
    if (!handler) co_return;
    // Time spent hidden does not count: a display hidden for 10 s after the first wait still has
    // its full 4 s of visible time left.
    if (handler->GetSceneObject().ActiveInHierarchy()) visible += Platform::Engine::Clock::DeltaTime();
  }
  DailyLevelDisplayHandler* handler = self.Get();
  if (!handler) co_return;
  Debug::LogError(std::string(className) +
                  ": Invoking callback timed out, animation didn't invoke in time or failed somehow.\n"
                  "Make sure the animator is using finished behavior.");
  // This routine is the one running: forget it before ending, so it is not stopped from inside.
  handler->timeOutInvokeCallbackCo = {};
  handler->TryInvokeOnAnimationFinished();
}

void DailyLevelDisplayHandler::SetCurrentInvokeIndex(int index) {
  // With three steps, index 3 becomes 0. A negative index is stored as it is, and InvokeNextAction
  // then skips the call and moves one step up.
  currentInvokeIndex = index >= static_cast<int>(invokeList.size()) ? 0 : index;
}

void DailyLevelDisplayHandler::SetDailyLevelsLoadingIndicationActive(bool active) {
  // Turning an indication on also shows the whole display; turning it off leaves the display as it
  // is.
  if (active) GetSceneObject().SetActive(true);
  if (dailyLevelLoadingIndication) dailyLevelLoadingIndication->SetActive(active);
}

void DailyLevelDisplayHandler::SetDailyLevelsFinishedIndicationActive(bool active) {
  if (active) GetSceneObject().SetActive(true);
  if (dailyLevelsFinishedIndication) dailyLevelsFinishedIndication->SetActive(active);
}

void DailyLevelDisplayHandler::PlayAudioOpen() {
  // Clips can fire their events before the element is initialised, and this hook and the others
  // that test IsInit ignore them until then.
  if (IsInit()) MenuSoundPlayer::Current().PlayMenuSound("UI_RankUp_Confetti_FANFARE");
}

void DailyLevelDisplayHandler::PlayAudioFinishedDisplaying() {
  if (IsInit()) MenuSoundPlayer::Current().PlayMenuSound("Gameplay_Cannon_Explosion");
}

void DailyLevelDisplayHandler::SetInteractableActive() {
  if (IsInit()) DailyLevelGraphicsManager::SetInteractable(true);
}

void DailyLevelDisplayHandler::SetInteractableInActive() {
  if (IsInit()) DailyLevelGraphicsManager::SetInteractable(false);
}

void DailyLevelDisplayHandler::SetBackgroundActive() {
  if (!IsInit()) return;
  // The sorting order changes at once, here and in SetBackgroundInActive, and does not wait for
  // the fade.
  if (canvas) canvas->SetSortingOrder(SortingOrderUIManager::dailyLevelSortOrder);
  if (fadeBackground) fadeBackground->ToggleVisibilityWithEffect(true, fadeTime, {}, true);
}

void DailyLevelDisplayHandler::SetBackgroundInActive() {
  if (!IsInit()) return;
  if (canvas) canvas->SetSortingOrder(canvasStartSortOrder);
  if (fadeBackground) fadeBackground->ToggleVisibilityWithEffect(false, fadeTime);
}

void DailyLevelDisplayHandler::UpdateCompletedGraphics() {
  if (IsInit()) DailyLevelGraphicsManager::UpdateCompletedGraphics();
}

void DailyLevelDisplayHandler::InvokeNextAction() {
  if (currentInvokeIndex >= 0 && currentInvokeIndex < static_cast<int>(invokeList.size()) &&
      invokeList[static_cast<std::size_t>(currentInvokeIndex)]) {
    invokeList[static_cast<std::size_t>(currentInvokeIndex)]();
  }
  // The index is read again after the action, so an action that sets it decides where the next
  // step starts. Two steps run as 0, 1, 0 and so on.
  SetCurrentInvokeIndex(currentInvokeIndex + 1);
}

void DailyLevelDisplayHandler::CallHook(const std::string& function) {
  using Hook = void (DailyLevelDisplayHandler::*)();
  static const std::vector<std::pair<std::string, Hook>> hooks = {
      {"PlayAudioOpen", &DailyLevelDisplayHandler::PlayAudioOpen},
      {"PlayAudioFinishedDisplaying", &DailyLevelDisplayHandler::PlayAudioFinishedDisplaying},
      {"SetInteractableActive", &DailyLevelDisplayHandler::SetInteractableActive},
      {"SetInteractableInActive", &DailyLevelDisplayHandler::SetInteractableInActive},
      {"SetBackgroundActive", &DailyLevelDisplayHandler::SetBackgroundActive},
      {"SetBackgroundInActive", &DailyLevelDisplayHandler::SetBackgroundInActive},
      {"UpdateCompletedGraphics", &DailyLevelDisplayHandler::UpdateCompletedGraphics},
      {"InvokeNextAction", &DailyLevelDisplayHandler::InvokeNextAction},
  };
  // Names must match exactly; an event with a name not in the table is ignored without a message.
  for (const auto& [name, hook] : hooks) {
    if (name == function) {
      (this->*hook)();
      return;
    }
  }
}

}  // namespace TambleEngine::GraphicalInterface
