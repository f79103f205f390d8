/*
 * Carries an action from entering its state to OnGo. OnEnter calls Go at once when nothing has to
 * be awaited, and otherwise leaves the wait to a routine that ends in the same Go.
 */
#include "progression/Tutorials/ActionBaseState.h"

#include "foundation/Debug.h"
#include "platform/statemachine/StateMachine.h"
#include "progression/Tutorials/TutorialServices.h"
#include "shell/pages/UIHandler.h"
#include "shell/pages/UIObject.h"

namespace TambleEngine::GraphicalInterface {

namespace {

constexpr float delayEpsilon = 0.0001f;

}  // namespace

bool ActionBaseState::IsEventConnected(const std::string& event) const {
  return !event.empty() && GetState().HasTransition(event);
}

bool ActionBaseState::GetUIFinished() {
  return UIHandler::IsInit() && UIObject::CurrentUIObject() && TutorialServices::Current().StatesFetched();
}

void ActionBaseState::ReadParameters(Platform::StateMachine::Parameters& parameters) {
  parameters.Float("startDelay", startDelay);
}

std::string ActionBaseState::ObjectName() const { return Fsm().GetSceneObject().Name(); }

void ActionBaseState::OnEnter() {
  isOnThisState = true;
  // Hooks made under the old number stop matching from here, even when the same state is entered
  // again.
  ++visit;
  if (startDelay < delayEpsilon && GetUIFinished()) return Go();
  if (!Fsm().GetSceneObject().ActiveInHierarchy()) {
    Debug::LogError(ObjectName() + ": Couldn't start FSM event because it was inactive. (" + ActionClassName() + ")");
    return;
  }
  StartActionRoutine(StartWhenReady());
}

void ActionBaseState::OnExit() { isOnThisState = false; }

void ActionBaseState::Go() {
  OnGo();
  // OnGo may already have left the state by sending an event, so the activity is checked after it.
  if (doFinishAutomatically && IsActive()) OnFinish();
}

Platform::Engine::Routine ActionBaseState::StartWhenReady() {
  while (!GetUIFinished()) co_await Platform::Engine::EndOfFrame();
  // The delay counts from the moment the UI is ready, not from the entry.
  if (startDelay > delayEpsilon) co_await Platform::Engine::Seconds(startDelay);
  Go();
}

}  // namespace TambleEngine::GraphicalInterface
