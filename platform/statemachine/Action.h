// The base of every action a state holds. The machine calls the enter hook
// when the action's state is entered and the exit hook when it is left; the
// action tells the machine it is done with Finish. Routines started for the
// action run on the frame loop and the game clock and are stopped when its
// state is left.
#pragma once

#include <string>
#include <vector>

#include "platform/engine/Routine.h"

namespace Platform::StateMachine {

class Parameters;
class State;
class StateMachine;

class Action {
public:
  Action() = default;
  Action(const Action&) = delete;
  Action& operator=(const Action&) = delete;
  virtual ~Action();

  // The name it is registered under.
  virtual std::string ActionClassName() const = 0;
  // Reads the action's parameters from its flow file.
  virtual void ReadParameters(Parameters& /*parameters*/) {}
  // The self-check: problems of the configuration, empty when there are none.
  virtual std::string ErrorCheck() const { return {}; }

  virtual void OnEnter() {}
  virtual void OnExit() {}

  void Finish();
  bool IsFinished() const { return finished; }
  bool IsActive() const { return active; }

  StateMachine& Fsm() const { return *machine; }
  State& GetState() const { return *state; }
  // Tells the machine to fire the event (takes its current state's transition).
  void SendEvent(const std::string& event) const;

  Engine::RoutineHandle StartActionRoutine(Engine::Routine routine);
  void StopActionRoutines();

private:
  friend class StateMachine;
  friend class State;
  void Enter();
  void Exit();

  StateMachine* machine = nullptr;
  State* state = nullptr;
  bool finished = false;
  bool active = false;
  std::vector<Engine::RoutineHandle> routines;
};

}  // namespace Platform::StateMachine
