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
  int beaten = 0;
  while (beaten < levels && services.StoryLevelBeaten(chapterIndex, beaten)) ++beaten;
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
  if (shownThisRun || !TutorialServices::Current().HasContests()) {
    TryInvokeCallback();
    return;
  }
  shownThisRun = true;
  TutorialCallManager::Generic::DisplayConfirmScreen(introductionText, templateName, CallbackDelegate(), {});
}

}  // namespace TambleEngine::GraphicalInterface
