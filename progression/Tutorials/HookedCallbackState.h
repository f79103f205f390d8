// The callback actions that hand their callback to a one-shot action of
// the game: added when the action goes, taken away when its state is left.
#pragma once

#include "progression/Tutorials/ActionCallbackState.h"
#include "progression/Tutorials/TutorialServices.h"

namespace TambleEngine::GraphicalInterface {

class HookedCallbackState : public ActionCallbackState {
public:
  void OnGo() override;
  void OnExit() override;

protected:
  virtual void AddHook(const TutorialServices::Action& action) = 0;
  virtual void RemoveHook(const TutorialServices::Action& /*action*/) {}

private:
  TutorialServices::Action hook;
};

}  // namespace TambleEngine::GraphicalInterface
