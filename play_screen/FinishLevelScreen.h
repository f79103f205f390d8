// The standard finish screen over a won level: the level and its creator,
// the score counting up, the stars popping one by one (0, 2, 1) with their
// coins, the statistics, the rank bar and the leaderboard; the skip button
// shows the final state at once. Its buttons replay, leave, play the next
// level, like or share the level, or go to the publish step. The daily and
// story screens extend it; the editor's play page holds a second instance.
// Main thread only.
#pragma once

#include <optional>
#include <string>

#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "play_screen/FinishLevelScreenBase.h"

namespace TambleEngine::GraphicalInterface {

class BaseInterface;
class ButtonInterface;
class FinishLevelCreatorDisplay;
class FinishLevelPerformanceDisplay;
class FinishLevelRewardDisplay;

class FinishLevelScreen : public FinishLevelScreenBase {
public:
  using Action = Utility::ActionDelegate;
  using Routine = Platform::Engine::Routine;

  static constexpr float revealTime = 0.4f;
  static constexpr float afterScoreWait = 0.2f;
  static constexpr float starWait = 0.2f;
  static constexpr float statisticsWait = 0.8f;
  static constexpr float rankHoldTime = 0.3f;
  static constexpr float afterRankWait = 0.2f;
  static constexpr float voteWait = 1.0f;
  static constexpr int nrHighscores = 4;
  // RewardManager::Play::GetLevelCoinWorth.
  static constexpr int levelCoinWorth = 5;
  static constexpr const char* voteScreenTemplate = "EventLevelVoteScreen";
  static constexpr const char* voteQuestionTerm = "Event/VoteQuestion";
  static constexpr const char* voteRewardTerm = "Event/VoteToGainReward";
  static constexpr const char* likeHighlight = "Like";

  // --- Virtual operations ---
  virtual void Show(Record record, bool useLikeButton, Action nextAction);
  virtual void HandleDailyLevels(const Record& record, Action onFinishedShowing);
  virtual Routine AnimatePageCo(Record record);
  virtual void FinishAnimationInstantly();

  // Opens the contest vote dialog when the level may be voted on; true when it did.
  bool HandleEvent(const Record& record);
  void UpdateLikeButtonGraphics();
  void ToggleLikeCurrentLevel();
  void PromptShareLevel();
  void StopFinishScreenAnimation();

  bool FinishedShowing() const { return finishedShowing; }
  bool IsAnimating() const { return animatePageCo.IsRunning(); }
  const Action& NextAction() const { return nextAction; }
  // What the last Show was given: "<object name>(like=<0|1>, next=<0|1>)".
  const std::optional<std::string>& Opened() const { return opened; }

  // --- Authored data ---
  Platform::Engine::Handle<BaseInterface> graphicAnimateRoot;
  Platform::Engine::Handle<Platform::Engine::SceneObject> dailyLevelDisplayHandler;
  bool useSafeArea = true;
  Platform::Engine::Handle<ButtonInterface> replayButton;
  Platform::Engine::Handle<ButtonInterface> quitButton;
  Platform::Engine::Handle<ButtonInterface> quitToEditorButton;
  Platform::Engine::Handle<ButtonInterface> nextButton;
  Platform::Engine::Handle<ButtonInterface> likeButton;
  Platform::Engine::Handle<ButtonInterface> shareButton;
  Platform::Engine::Handle<ButtonInterface> publishButton;
  Platform::Engine::Handle<Platform::Engine::SceneObject> isPublishableObject;
  Platform::Engine::Handle<Platform::Engine::SceneObject> isNotPublishableObject;
  Platform::Engine::Handle<FinishLevelCreatorDisplay> creatorDisplay;
  Platform::Engine::Handle<BaseInterface> rankExpInterface;
  Platform::Engine::Handle<FinishLevelPerformanceDisplay> performanceDisplay;
  Platform::Engine::Handle<Platform::Engine::SceneObject> leaderboard;
  Platform::Engine::Handle<FinishLevelRewardDisplay> rewardDisplay;
  bool animateScore = true;
  Platform::Engine::Handle<ButtonInterface> finishAnimationButton;

protected:
  void OnInit() override;
  void OnSetInactive() override;
  void OnClear() override;

  // Wires the buttons once.
  void WireButtons();
  void SetButtons();
  // The star steps in the order 0, 2, 1, each completed this run after a wait.
  Routine StarsCo(Record record, int currency);
  Routine RankExpAnimationCo(Record record);
  // Shows the cloud's credit when it comes after the sequence ended.
  Routine AwaitCreditCo(Record record);
  // The quit button's action: report success from the play page.
  void QuitPlayPage();
  void SetDailyDisplayActive(bool active);
  void DockLeaderboardClosed();
  void ShowLeaderboardDockingButton();

  Action nextAction;
  bool useLikeButton = false;
  bool finishedShowing = false;
  Platform::Engine::RoutineHandle animatePageCo;
  Platform::Engine::RoutineHandle creditCo;
  std::optional<std::string> opened;

private:
  bool buttonsWired = false;
};

}  // namespace TambleEngine::GraphicalInterface
