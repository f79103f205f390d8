// The actions of the player's progression: daily levels, rank, story
// chapters and the contest introduction. A list that has not arrived yet
// takes the flow's "no" branch; it never quits the game.
#pragma once

#include <string>
#include <vector>

#include "progression/Tutorials/FlowActions.h"

namespace TambleEngine::GraphicalInterface {

class DailyLevelValidateCompleted : public ActionBaseState {
public:
  TAMBLE_TUTORIAL_ACTION(DailyLevelValidateCompleted)
  std::vector<std::string> levelsCompletedEvent;
  void OnGo() override;
  void ReadParameters(Platform::StateMachine::Parameters& parameters) override;
};

class DailyLevelAllCompleted : public ActionBaseState {
public:
  TAMBLE_TUTORIAL_ACTION(DailyLevelAllCompleted)
  std::string onTrue;
  std::string onFalse;
  void OnGo() override;
  void ReadParameters(Platform::StateMachine::Parameters& parameters) override;
};

class RankValidateCurrent : public ActionBaseState {
public:
  TAMBLE_TUTORIAL_ACTION(RankValidateCurrent)
  enum class LogicalOperator { Smaller = 0, Equals = 1, Bigger = 2 };
  int compareRank = 1;
  LogicalOperator logicalOperator = LogicalOperator::Smaller;
  std::string trueEvent;
  std::string falseEvent;
  void OnGo() override;
  void ReadParameters(Platform::StateMachine::Parameters& parameters) override;
};

class StoryModeValidateChapterNrCompleted : public ActionBaseState {
public:
  TAMBLE_TUTORIAL_ACTION(StoryModeValidateChapterNrCompleted)
  int chapterIndex = 0;
  std::vector<std::string> beatenLevelTriggers;
  std::string noneBeatenTrigger;
  void OnGo() override;
  std::string ErrorCheck() const override;
  void ReadParameters(Platform::StateMachine::Parameters& parameters) override;
};

// Shown at most once per run, however many flows ask.
class EventTryIntroduce : public ActionCallbackState {
public:
  TAMBLE_TUTORIAL_ACTION(EventTryIntroduce)
  static constexpr const char* templateName = "EventIntroductionScreen";
  static constexpr const char* introductionText = "Join the Event!";
  static bool ShownThisRun() { return shownThisRun; }
  static void ResetForTests() { shownThisRun = false; }
  void OnGo() override;

private:
  static inline bool shownThisRun = false;
};

}  // namespace TambleEngine::GraphicalInterface
