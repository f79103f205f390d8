// One state of a machine: its ordered actions and its transitions, each an
// event name leading to another state.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/statemachine/Action.h"

namespace Platform::StateMachine {

class State {
public:
  State(StateMachine& owner, std::string stateName) : machine(&owner), name(std::move(stateName)) {}

  const std::string& Name() const { return name; }
  Action& AddAction(std::unique_ptr<Action> action);
  const std::vector<std::unique_ptr<Action>>& Actions() const { return actions; }

  void AddTransition(const std::string& event, const std::string& target) { transitions[event] = target; }
  // The target of the event's transition; empty when the state has none.
  std::string TransitionFor(const std::string& event) const;
  bool HasTransition(const std::string& event) const { return transitions.contains(event); }
  const std::map<std::string, std::string>& Transitions() const { return transitions; }

private:
  StateMachine* machine;
  std::string name;
  std::vector<std::unique_ptr<Action>> actions;
  std::map<std::string, std::string> transitions;
};

}  // namespace Platform::StateMachine
