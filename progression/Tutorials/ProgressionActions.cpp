/*
 * Branches and waits on the player's progression: daily levels, rank, story chapters, stacked
 * rewards and the shop. Validating actions ask TutorialServices once and send an event at once.
 * Waiting actions leave a callback with the services that first checks the life token and the
 * visit number, so a late call does nothing to a state that was left or destroyed. Where the
 * service offers a removal, the action stored in a member is handed back in OnExit. Actions built
 * on ActionCallbackState call its OnGo before anything that could run the callback.
 */
#include "progression/Tutorials/ProgressionActions.h"

#include "foundation/Debug.h"
#include "platform/statemachine/StateMachine.h"
#include "progression/Tutorials/TutorialCallManager.h"

namespace TambleEngine::GraphicalInterface {

using Platform::StateMachine::Parameters;

namespace {

// A new player reaches these flows before the daily levels arrive: report
// it and let the flow go its "no" way rather than quit.
bool DailyLevelsReady(const std::string& className) {
  if (TutorialServices::Current().DailyLevelsReady()) return true;
  Debug::LogError(className + ": Daily levels tried being fetched before being ready.");
  return false;
}

}  // namespace

void DailyLevelValidateCompleted::OnGo() {
  if (!DailyLevelsReady(ActionClassName())) return;
  const int completed = TutorialServices::Current().CompletedDailyLevels();
  // The count is used directly as an index, so the list needs one entry more than there are
  // levels: for three daily levels, entries 0 to 3, with entry 0 for none completed. The range
  // test also covers an empty list and a negative count.
  if (completed < 0 || completed >= static_cast<int>(levelsCompletedEvent.size())) {
    Debug::LogError(ActionClassName() + ": Null ref array.");
    return;
  }
  SendEvent(levelsCompletedEvent[static_cast<std::size_t>(completed)]);
}

void DailyLevelValidateCompleted::ReadParameters(Parameters& parameters) {
  ActionBaseState::ReadParameters(parameters);
  parameters.Events("levelsCompletedEvent", levelsCompletedEvent);
}

void DailyLevelAllCompleted::OnGo() {
  // Levels that have not arrived count as not completed, so the flow still gets an event and does
  // not hang.
  if (!DailyLevelsReady(ActionClassName())) {
    SendEvent(onFalse);
    return;
  }
  SendEvent(TutorialServices::Current().AllDailyLevelsCompleted() ? onTrue : onFalse);
}

void DailyLevelAllCompleted::ReadParameters(Parameters& parameters) {
  ActionBaseState::ReadParameters(parameters);
  parameters.Event("onTrue", onTrue);
  parameters.Event("onFalse", onFalse);
}

void RankValidateCurrent::OnGo() {
  const int rank = TutorialServices::Current().CurrentRank();
  // Starts as false so that an operator value outside the three cases sends falseEvent. For rank 3
  // and compareRank 5, Smaller holds, while Equals and Bigger do not.
  bool holds = false;
  switch (logicalOperator) {
    case LogicalOperator::Smaller: holds = rank < compareRank; break;
    case LogicalOperator::Equals: holds = rank == compareRank; break;
    case LogicalOperator::Bigger: holds = rank > compareRank; break;
  }
  SendEvent(holds ? trueEvent : falseEvent);
}

void RankValidateCurrent::ReadParameters(Parameters& parameters) {
  ActionBaseState::ReadParameters(parameters);
  parameters.Int("compareRank", compareRank);
  parameters.Enum("logicalOperator", logicalOperator, {"Smaller", "Equals", "Bigger"});
  parameters.Event("trueEvent", trueEvent);
  parameters.Event("falseEvent", falseEvent);
}

void StoryModeValidateChapterNrCompleted::OnGo() {
  const TutorialServices& services = TutorialServices::Current();
  const int levels = services.StoryChapterLevelCount(chapterIndex);
  // Counts only the unbroken run from the first level and stops at the first one not beaten. With
  // levels 0, 1 and 3 beaten the result is 2. A chapter with no levels gives 0.
  int beaten = 0;
  while (beaten < levels && services.StoryLevelBeaten(chapterIndex, beaten)) ++beaten;
  // Entry 0 stands for one beaten level, hence the minus one: a count of 2 sends entry 1. A count
  // of 0, or one beyond the end of the list, sends noneBeatenTrigger.
  if (beaten >= 1 && beaten <= static_cast<int>(beatenLevelTriggers.size())) {
    SendEvent(beatenLevelTriggers[static_cast<std::size_t>(beaten - 1)]);
  } else {
    SendEvent(noneBeatenTrigger);
  }
}

std::string StoryModeValidateChapterNrCompleted::ErrorCheck() const {
  return beatenLevelTriggers.empty() ? "\nNull triggers.\n" : std::string();
}

void StoryModeValidateChapterNrCompleted::ReadParameters(Parameters& parameters) {
  ActionBaseState::ReadParameters(parameters);
  parameters.Int("chapterIndex", chapterIndex);
  parameters.Events("beatenLevelTriggers", beatenLevelTriggers);
  parameters.Event("noneBeatenTrigger", noneBeatenTrigger);
}

void EventTryIntroduce::OnGo() {
  ActionCallbackState::OnGo();
  // With the screen already shown or no contests to introduce, the callback runs at once so the
  // flow goes on. The flag is not set here, so a run without contests yet can still show the
  // screen later.
  if (shownThisRun || !TutorialServices::Current().HasContests()) {
    TryInvokeCallback();
    return;
  }
  // Set before the screen is asked for, so a second flow that gets here while it is still open
  // does not open another.
  shownThisRun = true;
  TutorialCallManager::Generic::DisplayConfirmScreen(introductionText, templateName, CallbackDelegate(), {});
}

void DailyLevelWaitForReady::OnGo() {
  const auto alive = LifeToken();
  const unsigned visitOfHook = Visit();
  // Nothing is unhooked when the state is left; the three tests in the callback make a late call
  // harmless instead. The token must come first, since the other two read this object.
  TutorialServices::Current().AddOnDailyLevelsReady([this, alive, visitOfHook] {
    if (alive.expired() || visitOfHook != Visit() || !IsOnThisState()) return;
    SendEvent(onReady);
  });
}

void DailyLevelWaitForReady::ReadParameters(Parameters& parameters) {
  ActionBaseState::ReadParameters(parameters);
  parameters.Event("onReady", onReady);
}

void DailyLevelWaitForPresented::OnGo() {
  const auto alive = LifeToken();
  const unsigned visitOfHook = Visit();
  // Stored before it is handed over, because the service can run it at once and the event may then
  // leave the state; OnExit must already find the action to remove.
  waiting = [this, alive, visitOfHook] {
    if (alive.expired() || visitOfHook != Visit() || !IsOnThisState()) return;
    SendEvent(onReady);
  };
  TutorialServices::Current().OnDailyLevelsPresented(waiting);
}

void DailyLevelWaitForPresented::OnExit() {
  // Removal needs the stored action, so it comes before the member is emptied. An empty member
  // means nothing is hooked and the service is not called.
  if (waiting) TutorialServices::Current().RemoveOnDailyLevelsPresented(waiting);
  waiting = {};
  ActionBaseState::OnExit();
}

void DailyLevelWaitForPresented::ReadParameters(Parameters& parameters) {
  ActionBaseState::ReadParameters(parameters);
  parameters.Event("onReady", onReady);
}

void DailyLevelDisplayerOnAnimationFinished::OnGo() {
  const auto alive = LifeToken();
  const unsigned visitOfHook = Visit();
  waiting = [this, alive, visitOfHook] {
    if (alive.expired() || visitOfHook != Visit() || !IsOnThisState()) return;
    SendEvent(onReady);
  };
  // A false result means no display of that name took the action. It is emptied again so that
  // OnExit does not ask for a removal from a display that was not found.
  if (!TutorialServices::Current().OnDailyDisplayFinished(dailyLevelDisplayHandler, waiting)) {
    Debug::LogError(ActionClassName() + ": No daily-level display named " + dailyLevelDisplayHandler + ".");
    waiting = {};
  }
}

void DailyLevelDisplayerOnAnimationFinished::OnExit() {
  if (waiting) TutorialServices::Current().RemoveOnDailyDisplayFinished(dailyLevelDisplayHandler, waiting);
  waiting = {};
  ActionBaseState::OnExit();
}

void DailyLevelDisplayerOnAnimationFinished::ReadParameters(Parameters& parameters) {
  ActionBaseState::ReadParameters(parameters);
  parameters.Event("onReady", onReady);
  parameters.Text("dailyLevelDisplayHandler", dailyLevelDisplayHandler);
}

// The hook belongs to one named map, so RemoveHook has to pass the same chapterDisplay. If the map
// is not found, this is only logged and no callback will come from it.
void StoryModeDisplayerOnChapterChange::AddHook(const TutorialServices::Action& action) {
  if (!TutorialServices::Current().OnStoryChapterChanged(chapterDisplay, action))
    Debug::LogError(ActionClassName() + ": No story map named " + chapterDisplay + ".");
}

void StoryModeDisplayerOnChapterChange::ReadParameters(Parameters& parameters) {
  HookedCallbackState::ReadParameters(parameters);
  parameters.Text("chapterDisplay", chapterDisplay);
}

void StoryModeDisplayerValidateChapterIndex::OnGo() {
  const std::optional<int> shown = TutorialServices::Current().StoryChapterIndex(chapterDisplay);
  // A map that is not found gives an empty optional, which counts as a mismatch. It is tested
  // before being dereferenced.
  SendEvent(shown && *shown == chapterIndex ? trueTrigger : falseTrigger);
}

void StoryModeDisplayerValidateChapterIndex::ReadParameters(Parameters& parameters) {
  ActionBaseState::ReadParameters(parameters);
  parameters.Text("chapterDisplay", chapterDisplay);
  parameters.Int("chapterIndex", chapterIndex);
  parameters.Event("trueTrigger", trueTrigger);
  parameters.Event("falseTrigger", falseTrigger);
}

void DailyLevelTryDisplayCompletedScreen::OnGo() {
  ActionCallbackState::OnGo();
  // Without the levels there is no screen to wait for, so the callback runs directly; otherwise it
  // is passed on for the service to run.
  if (!DailyLevelsReady(ActionClassName())) {
    TryInvokeCallback();
    return;
  }
  TutorialServices::Current().TryDisplayDailyLevelsCompletedScreen(CallbackDelegate());
}

void PlayLevelbrowserYield::ReadParameters(Parameters& parameters) {
  ActionBaseState::ReadParameters(parameters);
  parameters.Bool("doYield", doYield);
}

void ShopPromptSelection::OnGo() {
  TutorialServices::Action selected;
  TutorialServices::Action equipped;
  if (!onSelect.empty()) selected = [this, event = onSelect] { SendEvent(event); };
  if (!onEquip.empty()) equipped = [this, event = onEquip] { SendEvent(event); };
  TutorialServices::Current().ShopPromptSelect(tabType, itemName, categoryIndex, selected, equipped);
}

void ShopPromptSelection::ReadParameters(Parameters& parameters) {
  ActionBaseState::ReadParameters(parameters);
  parameters.Int("tabType", tabType);
  parameters.Text("itemName", itemName);
  parameters.Int("categoryIndex", categoryIndex);
  parameters.Event("onSelect", onSelect);
  parameters.Event("onEquip", onEquip);
}

void NotificationShowAllStackedOfType::ReadParameters(Parameters& parameters) {
  HookedCallbackState::ReadParameters(parameters);
  parameters.Int("notificationType", notificationType);
}

void StoryModeOnReady::OnGo() {
  ActionCallbackState::OnGo();
  const auto alive = LifeToken();
  const unsigned visitOfHook = Visit();
  TutorialServices::Current().OnStoryModeReady([this, alive, visitOfHook] {
    // Tests hasExited where the other waiting actions ask IsOnThisState(). The routine is started
    // only for the visit that hooked it.
    if (alive.expired() || visitOfHook != Visit() || hasExited) return;
    StartActionRoutine(CallbackNextFrame());
  });
}

// Puts the callback off to the end of the frame, so it does not run inside the story mode's own
// ready notification.
Platform::Engine::Routine StoryModeOnReady::CallbackNextFrame() {
  co_await Platform::Engine::EndOfFrame();
  TryInvokeCallback();
}

void AchievementShowAllStacked::OnGo() {
  ActionCallbackState::OnGo();
  TutorialServices::Current().ShowStackedAchievements();
  // Runs right after the request and does not wait for the achievements to be shown or closed.
  TryInvokeCallback();
}

void AchievementSetAutomaticDisplay::OnGo() {
  ActionCallbackState::OnGo();
  TutorialServices::Current().SetAchievementsAutomatic(automatic);
}

void AchievementSetAutomaticDisplay::ReadParameters(Parameters& parameters) {
  ActionCallbackState::ReadParameters(parameters);
  parameters.Bool("automatic", automatic);
}

void NotificationSetShowAutomatically::ReadParameters(Parameters& parameters) {
  ActionBaseState::ReadParameters(parameters);
  parameters.Bool("showAutomatically", showAutomatically);
}

}  // namespace TambleEngine::GraphicalInterface
