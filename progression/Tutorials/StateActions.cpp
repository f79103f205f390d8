/*
 * Tests tutorial flags held by TutorialServices and turns the result into a state-machine event.
 * ReadParameters fills the fields that OnGo later works from, and ErrorCheck reports on the same
 * fields as text, with an empty text for no complaint. One action decides at once inside OnGo; the
 * other hands the test to a routine that can wait between tries, so it controls its own finish and
 * stops the routine on exit.
 */
#include "progression/Tutorials/StateActions.h"

#include <set>

#include "foundation/Debug.h"
#include "platform/statemachine/StateMachine.h"

namespace TambleEngine::GraphicalInterface {

namespace {

// A named object at namespace scope keeps the array behind the list alive for the whole program; a
// list returned from a function would point at a dead array.
const std::initializer_list<const char*> valueNames = {"NONE", "STARTED", "FINISHED"};

void ReadValue(Platform::StateMachine::Parameters& parameters, const char* key, TutorialServices::Value& value) {
  parameters.Enum(key, value, valueNames);
}

}  // namespace

// --- StateCondition ---

bool StateCondition::Condition::Evaluate() const {
  if (statements.empty()) return true;
  const auto holds = [](const Statement& statement) {
    const bool equal = TutorialServices::Current().GetDictValue(statement.stateKey) == statement.valueTrigger;
    return statement.relationOp == RelationalOperator::TRUE ? equal : !equal;
  };
  bool running = holds(statements.front());
  // Folds the statements left to right, with running as the value of the current AND group. For A
  // OR B AND C with A false, B true and C false, running goes false, then true at the OR, then
  // false at the AND, so the result is false. The logicalOp of the first statement is not read.
  for (std::size_t i = 1; i < statements.size(); ++i) {
    const Statement& statement = statements[i];
    if (statement.logicalOp == LogicalOperator::AND) {
      running = running && holds(statement);
    } else {
      // An OR closes the group before it: if that group held, the rest can't change the result,
      // and otherwise a new group starts with this statement.
      if (running) return true;
      running = holds(statement);
    }
  }
  return running;
}

void StateCondition::OnGo() {
  if (ifCondition.Evaluate()) {
    if (ifTriggerEvent.empty()) {
      Debug::LogError(std::string(actionClassName) + ": The if-trigger event was null.");
    } else {
      SendEvent(ifTriggerEvent);
    }
  } else if (!elseTriggerEvent.empty()) {
    SendEvent(elseTriggerEvent);
  }
}

std::string StateCondition::ErrorCheck() const {
  std::string text;
  if (ifTriggerEvent.empty()) text += "\nThe if-trigger event is null.\n";
  // Reported although Evaluate counts an empty list as true, so such an action would take the if
  // branch whatever the flags are.
  if (ifCondition.statements.empty()) text += "\nCondition is missing statements.\n";
  const TutorialServices& services = TutorialServices::Current();
  for (std::size_t i = 0; i < ifCondition.statements.size(); ++i) {
    const Statement& statement = ifCondition.statements[i];
    const std::string index = std::to_string(i);
    if (statement.stateKey.empty()) {
      text += "\nEmpty statement key, index: " + index + ".\n";
    } else if (!services.HasDictKey(statement.stateKey)) {
      text += "\nInvalid statement key, index: " + index + ", key: " + statement.stateKey + ".\n";
    }
    if (statement.stateKeyIndex < 0) text += "\nInvalid statement key index: " + index + ".\n";
  }
  return text;
}

void StateCondition::ReadParameters(Platform::StateMachine::Parameters& parameters) {
  ActionBaseState::ReadParameters(parameters);
  parameters.Array<Statement>("statements", ifCondition.statements,
                              [](Platform::StateMachine::Parameters& inner, Statement& statement) {
                                inner.Enum("logicalOp", statement.logicalOp, {"AND", "OR"});
                                inner.Enum("relationOp", statement.relationOp, {"TRUE", "FALSE"});
                                inner.Text("stateKey", statement.stateKey);
                                inner.Int("stateKeyIndex", statement.stateKeyIndex);
                                ReadValue(inner, "valueTrigger", statement.valueTrigger);
                              });
  parameters.Event("ifTriggerEvent", ifTriggerEvent);
  parameters.Event("elseTriggerEvent", elseTriggerEvent);
}

// --- StateValidate ---

void StateValidate::OnGo() {
  if (eventStatements.empty()) {
    Debug::LogError(std::string(actionClassName) + ": Event statements not set properly, on: " + ObjectName());
    return;
  }
  // Check calls OnFinish itself, which may be long after OnGo has returned, so the action must not
  // finish on its own.
  doFinishAutomatically = false;
  StartActionRoutine(Check());
}

bool StateValidate::TrySend() {
  const Value value = TutorialServices::Current().GetDictValue(stateKey);
  for (const EventStatement& statement : eventStatements) {
    if (statement.valueTrigger != value) continue;
    // Finish first: the event leaves the state, which ends this routine.
    OnFinish();
    SendEvent(statement.eventTrigger);
    return true;
  }
  return false;
}

Platform::Engine::Routine StateValidate::Check() {
  while (!TrySend()) {
    // Without repeatCheck, one failed try ends the action with no event sent. With it, the flag is
    // read again after each 0.5 s wait until a statement matches or OnExit stops the routine.
    if (!repeatCheck) {
      OnFinish();
      co_return;
    }
    co_await Platform::Engine::Seconds(repeatInterval);
  }
}

void StateValidate::OnExit() {
  ActionBaseState::OnExit();
  // Ends a Check that is still waiting, which could otherwise send its event after the state was
  // left.
  StopActionRoutines();
  Finish();
}

std::string StateValidate::ErrorCheck() const {
  std::string text;
  if (eventStatements.empty()) {
    text = "Unassigned events.\n";
  } else {
    std::set<Value> seen;
    bool twice = false;
    for (const EventStatement& statement : eventStatements) {
      if (statement.eventTrigger.empty()) {
        text += "Null event.\n";
      } else if (!IsEventConnected(statement.eventTrigger)) {
        text += "Event not connected to this state. (" + statement.eventTrigger + ")\n";
      }
      // The second member is false for a value already in the set: NONE, STARTED, NONE sets twice
      // at the third. TrySend stops at the first match, so the later duplicate would never send.
      twice = !seen.insert(statement.valueTrigger).second || twice;
    }
    if (twice) text += "Value was used on two or more statements.\n";
  }
  return text.empty() ? text : "\n" + text;
}

void StateValidate::ReadParameters(Platform::StateMachine::Parameters& parameters) {
  ActionBaseState::ReadParameters(parameters);
  parameters.Text("stateKey", stateKey);
  parameters.Array<EventStatement>("eventStatements", eventStatements,
                                   [](Platform::StateMachine::Parameters& inner, EventStatement& statement) {
                                     ReadValue(inner, "valueTrigger", statement.valueTrigger);
                                     inner.Event("eventTrigger", statement.eventTrigger);
                                   });
  parameters.Bool("repeatCheck", repeatCheck);
}

}  // namespace TambleEngine::GraphicalInterface
