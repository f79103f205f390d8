// A screen's presentation of the daily-level cards: its animator plays one
// of five presentations (the integer "AnimIndex"), the cards are moved into
// the screen's spots, and the clips call the hooks below by name. The end
// of a presentation runs one finished action, reported by the state
// behaviour at 95 % of the state's clip and guarded by a time-out of 4 s
// plus 4 s of visible time. Main thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "foundation/TypeName.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "play_screen/FinishScreenServices.h"
#include "shell/pages/UIElement.h"
#include "shell/utility/Utility.h"
#include "shell/widget_bases/BaseInterface.h"

namespace TambleEngine::GraphicalInterface {

class CanvasEventCaller;
class DailyLevelDisplayHandler;

// Placed on the states of the handler's animator: ends the presentation
// once the state's clip passes 95 % (at once for clips below 0.01 s).
class DailyLevelDisplayStateBehavior {
public:
  static constexpr float finishedNormalizedTime = 0.95f;
  static constexpr float shortestClip = 0.01f;
  void OnStateEnter(const Platform::UI::Animator& animator);
  void OnStateUpdate(const Platform::UI::Animator& animator, DailyLevelDisplayHandler& handler);

private:
  bool hasInvoked = true;
  float animationLength = -1.0f;
};

class DailyLevelDisplayHandler : public UIElement {
public:
  static constexpr const char* className =
      ::TambleEngine::Utility::TypeName<::TambleEngine::GraphicalInterface::DailyLevelDisplayHandler>();
  static constexpr const char* animationIndexKey = "AnimIndex";
  static constexpr double timeOutSeconds = 4.0;
  static constexpr float fadeTime = 0.4f;
  // The finish screens ask for the same presentations.
  using AnimationIndex = FinishScreenServices::DailyAnimation;

  bool IsIndependentUIElement() const override { return false; }

  void PlayAnimation(int animationIndex, Utility::ActionDelegate onFinished);
  void PlayAnimation(AnimationIndex animationIndex, Utility::ActionDelegate onFinished) {
    PlayAnimation(static_cast<int>(animationIndex), std::move(onFinished));
  }
  const Utility::ActionDelegate& OnAnimationFinished() const { return onAnimationFinished; }
  // Ends at once, with a warning, when no presentation is playing.
  void SetOnAnimationFinished(Utility::ActionDelegate action);
  void TryInvokeOnAnimationFinished();
  void SetNextAnimIndex(int index) { currentAnimIndex = index; }
  void SetDailyLevelsLoadingIndicationActive(bool active);
  void SetDailyLevelsFinishedIndicationActive(bool active);
  std::vector<Utility::ActionDelegate>& InvokeList() { return invokeList; }
  int CurrentInvokeIndex() const { return currentInvokeIndex; }
  // At or past the end of the list: back to the first step.
  void SetCurrentInvokeIndex(int index);
  bool IsPlaying() const { return isPlaying; }
  int CurrentAnimIndex() const { return currentAnimIndex; }

  // --- Hooks called by the clips ---
  void PlayAudioOpen();
  void PlayAudioFinishedDisplaying();
  void SetInteractableActive();
  void SetInteractableInActive();
  void SetBackgroundActive();
  void SetBackgroundInActive();
  void UpdateCompletedGraphics();
  void InvokeNextAction();

  // --- Authored data ---
  std::shared_ptr<Platform::UI::Animator> animationHandle;
  bool keepAnimatorStateOnDisable = true;
  std::vector<Platform::Engine::Handle<Platform::UI::RectTransform>> dailyLevelPositionList;
  Platform::Engine::Handle<Platform::UI::RectTransform> rewardPosition;
  Platform::Engine::Handle<Platform::Engine::SceneObject> dailyLevelLoadingIndication;
  Platform::Engine::Handle<Platform::Engine::SceneObject> dailyLevelsFinishedIndication;
  Platform::Engine::Handle<BaseInterface> fadeBackground;
  Platform::Engine::Handle<Platform::UI::Canvas> canvas;
  int canvasStartSortOrder = 0;
  Platform::Engine::Handle<CanvasEventCaller> canvasEventCaller;
  DailyLevelDisplayStateBehavior stateBehavior;

protected:
  void OnInit() override;
  void Update() override;
  void OnEnable() override;
  void OnDestroyElement() override;

private:
  Platform::Engine::Routine TimeOutInvokeCallbackIE(Platform::Engine::Handle<DailyLevelDisplayHandler> self);
  void CallHook(const std::string& function);
  // The clips' events reach the hooks of this handler.
  void HearClipEvents();

  bool isPlaying = false;
  // Set while PlayAnimation itself shows the handler, which is no resume.
  bool activating = false;
  int currentAnimIndex = -1;
  Utility::ActionDelegate onAnimationFinished;
  Platform::Engine::RoutineHandle timeOutInvokeCallbackCo;
  std::vector<Utility::ActionDelegate> invokeList;
  int currentInvokeIndex = 0;
  int eventListener = 0;
  std::shared_ptr<Platform::UI::Animator> heardAnimator;
  std::string lastState;
  float lastStateTime = 0.0f;
};

}  // namespace TambleEngine::GraphicalInterface
