/*
 * Runs the machines and keeps a list of live ones for broadcasts. SendEvent looks up the active
 * state's target, leaves through ExitActive and goes in through Enter, which ends by checking
 * whether every action has finished; that may send the finished event and nest another change. The
 * change counter tells an outer Enter loop that its state was left.
 */
#include "platform/statemachine/StateMachine.h"

#include <algorithm>

#include "platform/engine/Log.h"

namespace Platform::StateMachine {

namespace {

// The live machines, in the order they were made.
std::vector<StateMachine*>& Machines() {
  static std::vector<StateMachine*> machines;
  return machines;
}

// Events that lead from state to state while entering: past this a flow
// loops without waiting for anything.
constexpr int maxEventDepth = 64;

}  // namespace

StateMachine::StateMachine() { Machines().push_back(this); }

StateMachine::~StateMachine() { std::erase(Machines(), this); }

// Leaves the active state and the live list right away; the destructor's later erase then finds
// nothing.
void StateMachine::OnDestroy() {
  ExitActive();
  std::erase(Machines(), this);
}

State& StateMachine::AddState(const std::string& name) {
  // A repeated name returns the existing state; the first state added becomes the start unless one
  // was already set.
  if (State* existing = FindState(name)) return *existing;
  if (startState.empty()) startState = name;
  return *states.emplace_back(std::make_unique<State>(*this, name));
}

State* StateMachine::FindState(const std::string& name) const {
  for (const auto& state : states) {
    if (state->Name() == name) return state.get();
  }
  return nullptr;
}

void StateMachine::AddEvent(const std::string& name) {
  if (!name.empty() && !HasEvent(name)) events.push_back(name);
}

bool StateMachine::HasEvent(const std::string& name) const {
  return std::find(events.begin(), events.end(), name) != events.end();
}

void StateMachine::Begin() {
  if (!fsmEnabled || active) return;
  if (State* start = FindState(startState)) Enter(*start);
}

bool StateMachine::SendEvent(const std::string& event) {
  if (!fsmEnabled || !active || event.empty()) return false;
  State* target = FindState(active->TransitionFor(event));
  if (!target) return false;
  // Nested changes run inside Enter, so depth counts them: 64 may be open and the next is refused,
  // leaving the current state active.
  if (depth >= maxEventDepth) {
    Engine::Log::Write(Engine::Log::Type::Error,
                       machineName + ": events loop between states without waiting; stopped at \"" + event + "\".");
    return false;
  }
  ++depth;
  ExitActive();
  Enter(*target);
  --depth;
  return true;
}

void StateMachine::Enter(State& state) {
  active = &state;
  const unsigned long long entered = ++changes;
  for (const auto& action : state.Actions()) {
    action->Enter();
    // An action's Enter may change state: if entered is 5, leaving makes the counter 6 and
    // entering the next state 7, so the rest of this state's actions are skipped.
    if (changes != entered || !fsmEnabled) return;
  }
  OnActionFinished();
}

void StateMachine::ExitActive() {
  State* leaving = active;
  if (!leaving) return;
  // Cleared before the actions exit, so an event sent from an Exit is refused.
  active = nullptr;
  ++changes;
  for (const auto& action : leaving->Actions()) action->Exit();
}

void StateMachine::OnActionFinished() {
  if (!active) return;
  const auto& actions = active->Actions();
  // Also true for a state with no actions, which therefore moves on at once when it has the
  // transition.
  const bool allFinished =
      std::all_of(actions.begin(), actions.end(), [](const auto& action) { return action->IsFinished(); });
  if (allFinished && active->HasTransition(finishedEvent)) SendEvent(finishedEvent);
}

void StateMachine::SetFsmEnabled(bool enabled) {
  if (enabled == fsmEnabled || (enabled && broken)) return;
  if (!enabled) {
    ExitActive();
    fsmEnabled = false;
    return;
  }
  // Set first, because Begin does nothing while the machine is disabled.
  fsmEnabled = true;
  Begin();
}

void StateMachine::BroadcastEvent(const std::string& event) {
  // A machine that an earlier one's event destroyed is no longer among the live ones.
  for (StateMachine* machine : All()) {
    const auto& live = Machines();
    if (std::find(live.begin(), live.end(), machine) != live.end() && machine->fsmEnabled) machine->SendEvent(event);
  }
}

void StateMachine::DisableAll() {
  for (StateMachine* machine : All()) machine->SetFsmEnabled(false);
}

void StateMachine::EnableAll() {
  for (StateMachine* machine : All()) machine->SetFsmEnabled(true);
}

// Returns a copy, so callers can loop while events add or remove machines.
std::vector<StateMachine*> StateMachine::All() { return Machines(); }

}  // namespace Platform::StateMachine
