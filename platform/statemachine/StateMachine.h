// A state machine bound to a scene or page object: states with actions,
// named events, transitions taken when an event is sent, and variables.
// Every live machine is known to the package, so a named event can be
// broadcast to all enabled machines and all machines can be disabled and
// enabled again (enabling restarts at the start state).
//
// Events sent while a state is being entered take effect at once; the
// actions of the state that was left and not yet entered are skipped.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/statemachine/State.h"
#include "platform/statemachine/Variables.h"

namespace Platform::StateMachine {

class StateMachine : public Engine::Component {
public:
  // Sent by the machine when every action of its state has finished and the
  // state has a transition for it.
  static constexpr const char* finishedEvent = "FINISHED";

  StateMachine();
  ~StateMachine() override;

  const std::string& MachineName() const { return machineName; }
  void SetMachineName(std::string name) { machineName = std::move(name); }

  State& AddState(const std::string& name);
  State* FindState(const std::string& name) const;
  const std::vector<std::unique_ptr<State>>& States() const { return states; }
  void SetStartState(std::string name) { startState = std::move(name); }
  const std::string& StartState() const { return startState; }
  void AddEvent(const std::string& name);
  bool HasEvent(const std::string& name) const;
  const std::vector<std::string>& Events() const { return events; }
  Variables& Vars() { return variables; }
  const Variables& Vars() const { return variables; }

  // Enters the start state (when enabled and not yet running).
  void Begin();
  // Takes the current state's transition for the event; false when it has none.
  bool SendEvent(const std::string& event);
  State* ActiveState() const { return active; }
  bool FsmEnabled() const { return fsmEnabled; }
  // Disabling leaves the current state; enabling starts again at the start state.
  void SetFsmEnabled(bool enabled);

  // A flow with load problems: it never starts, enabling included.
  void MarkBroken() {
    broken = true;
    SetFsmEnabled(false);
  }
  bool IsBroken() const { return broken; }

  // Called by an action that finished.
  void OnActionFinished();

  static void BroadcastEvent(const std::string& event);
  static void DisableAll();
  static void EnableAll();
  static std::vector<StateMachine*> All();

protected:
  void OnDestroy() override;

private:
  void Enter(State& state);
  void ExitActive();

  std::string machineName;
  std::string startState;
  std::vector<std::unique_ptr<State>> states;
  std::vector<std::string> events;
  Variables variables;
  State* active = nullptr;
  bool fsmEnabled = true;
  bool broken = false;
  // Counts state changes, so an enter loop notices that an action moved on.
  unsigned long long changes = 0;
  int depth = 0;
};

}  // namespace Platform::StateMachine
