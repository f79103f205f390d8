// The base of the game's own state-machine actions. On entering its state
// an action waits until the UI is up and the tutorial states are fetched,
// then `startDelay` seconds of game time, then runs OnGo and (unless told
// otherwise) finishes. An action on a machine whose object is inactive logs
// that it could not start and does nothing.
#pragma once

#include <memory>
#include <string>

#include "platform/engine/Routine.h"
#include "platform/statemachine/Action.h"
#include "platform/statemachine/Parameters.h"

namespace TambleEngine::GraphicalInterface {

class ActionBaseState : public Platform::StateMachine::Action {
public:
  // The category every own action is listed under.
  static constexpr const char* category = "Brellwick Interactive";

  float startDelay = 0.0f;

  bool DoFinishAutomatically() const { return doFinishAutomatically; }
  void SetDoFinishAutomatically(bool value) { doFinishAutomatically = value; }
  bool IsOnThisState() const { return isOnThisState; }
  void SetIsOnThisState(bool value) { isOnThisState = value; }

  virtual void OnGo() {}
  virtual void OnFinish() { Finish(); }

  // Whether a transition of this action's state uses the event.
  bool IsEventConnected(const std::string& event) const;
  // The page handler is initialised, a page is current and the tutorial states are fetched.
  static bool GetUIFinished();

  void ReadParameters(Platform::StateMachine::Parameters& parameters) override;
  void OnEnter() override;
  void OnExit() override;

protected:
  // The name of the machine's object, for messages.
  std::string ObjectName() const;
  // Held while the action lives: hooks left on buttons and pages check it
  // before they touch the action.
  std::weak_ptr<const int> LifeToken() const { return lifeToken; }
  // Counts the entries of the state, so a hook of an earlier visit can tell.
  unsigned Visit() const { return visit; }

  bool doFinishAutomatically = true;
  bool isOnThisState = false;

private:
  Platform::Engine::Routine StartWhenReady();
  void Go();

  std::shared_ptr<const int> lifeToken = std::make_shared<const int>(0);
  unsigned visit = 0;
};

}  // namespace TambleEngine::GraphicalInterface
