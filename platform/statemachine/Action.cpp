/*
 * Runs an action's active period: Enter resets the flags before OnEnter, Finish reports to the
 * machine at most once per entry, and Exit stops the routines before OnExit.
 */
#include "platform/statemachine/Action.h"

#include "platform/statemachine/StateMachine.h"

namespace Platform::StateMachine {

Action::~Action() { StopActionRoutines(); }

void Action::Finish() {
  if (finished || !active) return;
  finished = true;
  machine->OnActionFinished();
}

void Action::SendEvent(const std::string& event) const { machine->SendEvent(event); }

Engine::RoutineHandle Action::StartActionRoutine(Engine::Routine routine) {
  Engine::RoutineHandle handle = machine->StartRoutine(std::move(routine));
  routines.push_back(handle);
  return handle;
}

void Action::StopActionRoutines() {
  // The list is emptied first, so code run by stopping a routine cannot alter the handles being
  // looped over.
  const auto running = std::move(routines);
  routines.clear();
  for (const auto& handle : running) Engine::Routines::Stop(handle);
}

void Action::Enter() {
  finished = false;
  active = true;
  OnEnter();
}

void Action::Exit() {
  if (!active) return;
  StopActionRoutines();
  OnExit();
  active = false;
  finished = false;
}

}  // namespace Platform::StateMachine
