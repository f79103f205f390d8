// The actions that test and wait for tutorial state flags: StateCondition
// sends one of two events by a condition over several flags (AND binds
// tighter than OR), StateValidate sends the event of the first statement
// whose value a flag has, checking again every 0.5 s when asked to.
#pragma once

#include <string>
#include <vector>

#include "progression/Tutorials/ActionBaseState.h"
#include "progression/Tutorials/TutorialServices.h"

namespace TambleEngine::GraphicalInterface {

class StateCondition : public ActionBaseState {
public:
  static constexpr const char* actionClassName = "StateCondition";
  using Value = TutorialServices::Value;

  enum class LogicalOperator { AND = 0, OR = 1 };
  enum class RelationalOperator { TRUE = 0, FALSE = 1 };

  struct Statement {
    LogicalOperator logicalOp = LogicalOperator::AND;
    RelationalOperator relationOp = RelationalOperator::TRUE;
    std::string stateKey;
    int stateKeyIndex = -1;
    Value valueTrigger = Value::NONE;
  };
  struct Condition {
    std::vector<Statement> statements;
    // True when there are no statements.
    bool Evaluate() const;
  };

  Condition ifCondition;
  std::string ifTriggerEvent;
  std::string elseTriggerEvent;

  std::string ActionClassName() const override { return actionClassName; }
  void OnGo() override;
  std::string ErrorCheck() const override;
  void ReadParameters(Platform::StateMachine::Parameters& parameters) override;
};

class StateValidate : public ActionBaseState {
public:
  static constexpr const char* actionClassName = "StateValidate";
  using Value = TutorialServices::Value;
  static constexpr double repeatInterval = 0.5;

  struct EventStatement {
    Value valueTrigger = Value::NONE;
    std::string eventTrigger;
  };

  std::string stateKey;
  std::vector<EventStatement> eventStatements;
  bool repeatCheck = false;

  std::string ActionClassName() const override { return actionClassName; }
  void OnGo() override;
  void OnExit() override;
  std::string ErrorCheck() const override;
  void ReadParameters(Platform::StateMachine::Parameters& parameters) override;

private:
  Platform::Engine::Routine Check();
  // Sends the event of the first matching statement; false when none matches.
  bool TrySend();
};

}  // namespace TambleEngine::GraphicalInterface
