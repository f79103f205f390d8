/*
 * Keeps the callback delegate from OnGo until OnExit, so that RemoveHook receives the same
 * delegate that AddHook was given.
 */
#include "progression/Tutorials/HookedCallbackState.h"

namespace TambleEngine::GraphicalInterface {

void HookedCallbackState::OnGo() {
  ActionCallbackState::OnGo();
  hook = CallbackDelegate();
  if (hook) AddHook(hook);
}

void HookedCallbackState::OnExit() {
  ActionCallbackState::OnExit();
  if (hook) RemoveHook(hook);
  // Cleared so that a second OnExit does not remove the hook again.
  hook = {};
}

}  // namespace TambleEngine::GraphicalInterface
