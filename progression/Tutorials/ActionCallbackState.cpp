/*
 * Wraps an action's callback so that it can be left with outside objects and still be ignored once
 * it is out of date. The life token and visit number guard the wrapper, while hasExited guards the
 * call itself.
 */
#include "progression/Tutorials/ActionCallbackState.h"

namespace TambleEngine::GraphicalInterface {

std::function<void()> ActionCallbackState::ForThisVisit(std::function<void()> then) {
  return [token = LifeToken(), visitOfHook = Visit(), this, then = std::move(then)] {
    // The token must be tested first, because Visit() reads through `this`, which dangles once the
    // action is destroyed.
    if (token.expired() || visitOfHook != Visit()) return;
    then();
  };
}

std::function<void()> ActionCallbackState::Callback() {
  if (callbackEvent.empty()) return {};
  return ForThisVisit([this] { TryInvokeCallback(); });
}

Delegate<> ActionCallbackState::CallbackDelegate() {
  std::function<void()> callback = Callback();
  if (!callback) return {};
  return Delegate<>(std::move(callback));
}

void ActionCallbackState::TryInvokeCallback() {
  if (hasExited) return;
  if (!callbackEvent.empty()) SendEvent(callbackEvent);
  OnCallback();
}

void ActionCallbackState::OnGo() {
  hasInvokedCallback = false;
  hasExited = false;
}

void ActionCallbackState::OnFinish() {
  Finish();
  // Without an event Callback() hands out nothing to hook, so finishing runs the clean-up instead.
  if (!hasInvokedCallback && callbackEvent.empty()) OnCallback();
}

void ActionCallbackState::OnExit() {
  ActionBaseState::OnExit();
  hasExited = true;
}

void ActionCallbackState::ReadParameters(Platform::StateMachine::Parameters& parameters) {
  ActionBaseState::ReadParameters(parameters);
  parameters.Event("callbackEvent", callbackEvent);
}

}  // namespace TambleEngine::GraphicalInterface
