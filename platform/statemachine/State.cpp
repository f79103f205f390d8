/*
 * Stores a state's actions, tying each to its machine and state before taking ownership, and looks
 * up where an event leads.
 */
#include "platform/statemachine/State.h"

namespace Platform::StateMachine {

Action& State::AddAction(std::unique_ptr<Action> action) {
  action->machine = machine;
  action->state = this;
  return *actions.emplace_back(std::move(action));
}

std::string State::TransitionFor(const std::string& event) const {
  const auto it = transitions.find(event);
  return it == transitions.end() ? std::string() : it->second;
}

}  // namespace Platform::StateMachine
