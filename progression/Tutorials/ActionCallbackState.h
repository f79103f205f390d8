// The base of the actions that wait for something: OnGo hooks the callback
// into the awaited thing, and the callback sends `callbackEvent` (leaving
// the state) and then runs OnCallback to clean up. A callback made in an
// earlier visit of the state does nothing.
#pragma once

#include <functional>
#include <string>

#include "progression/Tutorials/ActionBaseState.h"
#include "shell/utility/Delegate.h"

namespace TambleEngine::GraphicalInterface {

class ActionCallbackState : public ActionBaseState {
public:
  std::string callbackEvent;
  bool hasInvokedCallback = false;
  bool hasExited = false;

  // None when `callbackEvent` is not set.
  std::function<void()> Callback();
  Delegate<> CallbackDelegate();
  void TryInvokeCallback();
  virtual void OnCallback() { hasInvokedCallback = true; }

  void OnGo() override;
  void OnFinish() override;
  void OnExit() override;
  void ReadParameters(Platform::StateMachine::Parameters& parameters) override;

protected:
  // Runs `then` only while the action lives and this visit of its state is on.
  std::function<void()> ForThisVisit(std::function<void()> then);
};

}  // namespace TambleEngine::GraphicalInterface
