// The actions of the player's progression: daily levels, rank, story
// chapters and the contest introduction. A list that has not arrived yet
// takes the flow's "no" branch; it never quits the game.
#pragma once

#include <string>
#include <vector>

#include "progression/Tutorials/FlowActions.h"
#include "progression/Tutorials/HookedCallbackState.h"

namespace TambleEngine::GraphicalInterface {

// Picks an event by the number of completed daily levels. The list is indexed from zero completed,
// so its first entry is for a player who has completed none.
class DailyLevelValidateCompleted : public ActionBaseState {
public:
  TAMBLE_TUTORIAL_ACTION(DailyLevelValidateCompleted)
  std::vector<std::string> levelsCompletedEvent;
  void OnGo() override;
  void ReadParameters(Platform::StateMachine::Parameters& parameters) override;
};

// Answers once on entry. onFalse covers both levels still open and levels that have not arrived,
// so a flow cannot tell the two apart from the event.
class DailyLevelAllCompleted : public ActionBaseState {
public:
  TAMBLE_TUTORIAL_ACTION(DailyLevelAllCompleted)
  std::string onTrue;
  std::string onFalse;
  void OnGo() override;
  void ReadParameters(Platform::StateMachine::Parameters& parameters) override;
};

// Compares the player's rank, on the left, with compareRank, on the right: Bigger means that the
// player is above compareRank. The test is made once, on entry.
class RankValidateCurrent : public ActionBaseState {
public:
  TAMBLE_TUTORIAL_ACTION(RankValidateCurrent)
  enum class LogicalOperator { Smaller = 0, Equals = 1, Bigger = 2 };
  int compareRank = 1;
  // The enumerator order matches the list of names given in ReadParameters; change both together.
  LogicalOperator logicalOperator = LogicalOperator::Smaller;
  std::string trueEvent;
  std::string falseEvent;
  void OnGo() override;
  void ReadParameters(Platform::StateMachine::Parameters& parameters) override;
};

// Sends one event for how far the player has come in a chapter, counted as levels beaten in a row
// from its start. The first entry of beatenLevelTriggers is for one beaten level, unlike the list
// of DailyLevelValidateCompleted, which starts at zero.
class StoryModeValidateChapterNrCompleted : public ActionBaseState {
public:
  TAMBLE_TUTORIAL_ACTION(StoryModeValidateChapterNrCompleted)
  int chapterIndex = 0;
  std::vector<std::string> beatenLevelTriggers;
  std::string noneBeatenTrigger;
  void OnGo() override;
  // Reports an empty list, with which every count would end in noneBeatenTrigger.
  std::string ErrorCheck() const override;
  void ReadParameters(Platform::StateMachine::Parameters& parameters) override;
};

// Shown at most once per run, however many flows ask.
class EventTryIntroduce : public ActionCallbackState {
public:
  TAMBLE_TUTORIAL_ACTION(EventTryIntroduce)
  static constexpr const char* templateName = "EventIntroductionScreen";
  static constexpr const char* introductionText = "Join the Event!";
  // Lets others read the flag without being able to set it.
  static bool ShownThisRun() { return shownThisRun; }
  static void ResetForTests() { shownThisRun = false; }
  void OnGo() override;

private:
  // Static, so all instances share it: one flow showing the screen stops the others. It lasts
  // until the process ends or ResetForTests is called.
  static inline bool shownThisRun = false;
};

// Sends onReady when the daily levels are ready. It has no OnExit of its own, so the hook stays
// with the services and its callback checks for itself whether the visit still counts.
class DailyLevelWaitForReady : public ActionBaseState {
public:
  TAMBLE_TUTORIAL_ACTION(DailyLevelWaitForReady)
  std::string onReady;
  void OnGo() override;
  std::string ErrorCheck() const override { return onReady.empty() ? "\nNull event.\n" : std::string(); }
  void ReadParameters(Platform::StateMachine::Parameters& parameters) override;
};

// Sends onReady once the daily-level cards have been presented on the home
// page in this run, at once when they already were.
class DailyLevelWaitForPresented : public ActionBaseState {
public:
  TAMBLE_TUTORIAL_ACTION(DailyLevelWaitForPresented)
  std::string onReady;
  void OnGo() override;
  void OnExit() override;
  std::string ErrorCheck() const override { return onReady.empty() ? "\nNull event.\n" : std::string(); }
  void ReadParameters(Platform::StateMachine::Parameters& parameters) override;

private:
  // Empty while nothing is hooked. Holds the action given to the services, so that OnExit can hand
  // the same one back.
  TutorialServices::Action waiting;
};

// Sends onReady when the named daily-level display's presentation ends.
class DailyLevelDisplayerOnAnimationFinished : public ActionBaseState {
public:
  TAMBLE_TUTORIAL_ACTION(DailyLevelDisplayerOnAnimationFinished)
  std::string onReady;
  // The display's object, by its name path in the scene.
  std::string dailyLevelDisplayHandler;
  void OnGo() override;
  void OnExit() override;
  // Checks the display's name only; an empty onReady is not reported here.
  std::string ErrorCheck() const override {
    return dailyLevelDisplayHandler.empty() ? "\nNull displayer.\n" : std::string();
  }
  void ReadParameters(Platform::StateMachine::Parameters& parameters) override;

private:
  // Emptied again when the display is not found, so a value here means there is a hook to remove.
  TutorialServices::Action waiting;
};

// Offers the completed screen and leaves it to the service to run the callback. If the levels are
// not ready, the callback runs without a screen.
class DailyLevelTryDisplayCompletedScreen : public ActionCallbackState {
public:
  TAMBLE_TUTORIAL_ACTION(DailyLevelTryDisplayCompletedScreen)
  void OnGo() override;
};

// Sets the level browser's yield flag and sends no event. Leaving the state does not undo it, so a
// flow that turns it on needs a second action with doYield false.
class PlayLevelbrowserYield : public ActionBaseState {
public:
  TAMBLE_TUTORIAL_ACTION(PlayLevelbrowserYield)
  bool doYield = true;
  void OnGo() override { TutorialServices::Current().SetLevelBrowserYield(doYield); }
  void ReadParameters(Platform::StateMachine::Parameters& parameters) override;
};

// Points the player to a shop item and can send one event when it is selected and another when it
// is equipped. Either event may be left empty; the service then gets an empty action in its place.
class ShopPromptSelection : public ActionBaseState {
public:
  TAMBLE_TUTORIAL_ACTION(ShopPromptSelection)
  int tabType = 0;
  std::string itemName;
  int categoryIndex = 0;
  std::string onSelect;
  std::string onEquip;
  void OnGo() override;
  void ReadParameters(Platform::StateMachine::Parameters& parameters) override;
};

// Runs the callback when the named story map changes chapter.
class StoryModeDisplayerOnChapterChange : public HookedCallbackState {
public:
  TAMBLE_TUTORIAL_ACTION(StoryModeDisplayerOnChapterChange)
  std::string chapterDisplay;
  std::string ErrorCheck() const override { return chapterDisplay.empty() ? "\nNull displayer.\n" : std::string(); }
  void ReadParameters(Platform::StateMachine::Parameters& parameters) override;

protected:
  void AddHook(const TutorialServices::Action& action) override;
  // Reads chapterDisplay again, so the name must not change between hooking and removal.
  void RemoveHook(const TutorialServices::Action& action) override {
    TutorialServices::Current().RemoveOnStoryChapterChanged(chapterDisplay, action);
  }
};

// Sends trueTrigger when the named story map shows chapter chapterIndex, else falseTrigger.
class StoryModeDisplayerValidateChapterIndex : public ActionBaseState {
public:
  TAMBLE_TUTORIAL_ACTION(StoryModeDisplayerValidateChapterIndex)
  std::string chapterDisplay;
  int chapterIndex = 0;
  std::string trueTrigger;
  std::string falseTrigger;
  void OnGo() override;
  std::string ErrorCheck() const override { return chapterDisplay.empty() ? "\nNull displayer.\n" : std::string(); }
  void ReadParameters(Platform::StateMachine::Parameters& parameters) override;
};

// Runs its callback at the next claimed achievement. The claim may never come, so RemoveHook
// matters: without it the action would stay with the services after the state is left.
class AchievementOnNextClaimed : public HookedCallbackState {
public:
  TAMBLE_TUTORIAL_ACTION(AchievementOnNextClaimed)

protected:
  void AddHook(const TutorialServices::Action& action) override {
    TutorialServices::Current().OnNextAchievementClaimed(action);
  }
  void RemoveHook(const TutorialServices::Action& action) override {
    TutorialServices::Current().RemoveOnNextAchievementClaimed(action);
  }
};

// Waits for the next rank-up screen to finish but does not open one; RankUpDisplay is the action
// that asks for it.
class RankUpOnNextScreenFinished : public HookedCallbackState {
public:
  TAMBLE_TUTORIAL_ACTION(RankUpOnNextScreenFinished)

protected:
  void AddHook(const TutorialServices::Action& action) override {
    TutorialServices::Current().OnNextRankUpScreenFinished(action);
  }
  void RemoveHook(const TutorialServices::Action& action) override {
    TutorialServices::Current().RemoveOnNextRankUpScreenFinished(action);
  }
};

// Asks for the stacked rewards to be shown and passes the callback along with the request. It adds
// no RemoveHook, so the base's empty one is used and leaving the state does not withdraw the
// request.
class RewardShowAllStacked : public HookedCallbackState {
public:
  TAMBLE_TUTORIAL_ACTION(RewardShowAllStacked)

protected:
  void AddHook(const TutorialServices::Action& action) override {
    TutorialServices::Current().ShowStackedRewards(action);
  }
};

// Asks for the last rank-up to be displayed, with the callback going along. As with
// RewardShowAllStacked, nothing is taken back on leaving.
class RankUpDisplay : public HookedCallbackState {
public:
  TAMBLE_TUTORIAL_ACTION(RankUpDisplay)

protected:
  void AddHook(const TutorialServices::Action& action) override {
    TutorialServices::Current().DisplayLastRankUp(action);
  }
};

// Like RewardShowAllStacked, but limited to one notificationType, which is passed on as a plain
// number without a check here.
class NotificationShowAllStackedOfType : public HookedCallbackState {
public:
  TAMBLE_TUTORIAL_ACTION(NotificationShowAllStackedOfType)
  int notificationType = 0;
  void ReadParameters(Platform::StateMachine::Parameters& parameters) override;

protected:
  void AddHook(const TutorialServices::Action& action) override {
    TutorialServices::Current().ShowNotificationsOfType(notificationType, action);
  }
};

// Runs its callback at the end of the frame in which story mode reports ready, through a routine
// and not directly from the report.
class StoryModeOnReady : public ActionCallbackState {
public:
  TAMBLE_TUTORIAL_ACTION(StoryModeOnReady)
  void OnGo() override;

private:
  Platform::Engine::Routine CallbackNextFrame();
};

// Starts the display and runs its callback in the same call, so the next step of the flow may
// begin while achievements are still on screen.
class AchievementShowAllStacked : public ActionCallbackState {
public:
  TAMBLE_TUTORIAL_ACTION(AchievementShowAllStacked)
  void OnGo() override;
};

// A callback kind that never sends its event.
class AchievementSetAutomaticDisplay : public ActionCallbackState {
public:
  TAMBLE_TUTORIAL_ACTION(AchievementSetAutomaticDisplay)
  bool automatic = false;
  // Only passes the setting on; it does not run the callback, so the flow needs another action to
  // leave the state.
  void OnGo() override;
  void ReadParameters(Platform::StateMachine::Parameters& parameters) override;
};

// Drops the stacked achievements on entry. It sends no event, and neither do the two other
// clearing actions below.
class AchievementClearAllStacked : public ActionBaseState {
public:
  TAMBLE_TUTORIAL_ACTION(AchievementClearAllStacked)
  void OnGo() override { TutorialServices::Current().ClearStackedAchievements(); }
};

class RewardClearAllStacked : public ActionBaseState {
public:
  TAMBLE_TUTORIAL_ACTION(RewardClearAllStacked)
  void OnGo() override { TutorialServices::Current().ClearStackedRewards(); }
};

// Switches the automatic display of notifications on or off. The setting outlasts the state, so a
// flow that turns it off has to turn it on again itself.
class NotificationSetShowAutomatically : public ActionBaseState {
public:
  TAMBLE_TUTORIAL_ACTION(NotificationSetShowAutomatically)
  bool showAutomatically = true;
  void OnGo() override { TutorialServices::Current().SetNotificationsAutomatic(showAutomatically); }
  void ReadParameters(Platform::StateMachine::Parameters& parameters) override;
};

class NotificationClearAllStacked : public ActionBaseState {
public:
  TAMBLE_TUTORIAL_ACTION(NotificationClearAllStacked)
  void OnGo() override { TutorialServices::Current().ClearNotifications(); }
};

}  // namespace TambleEngine::GraphicalInterface
