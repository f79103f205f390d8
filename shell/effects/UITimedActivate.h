// Shows its object for activeTime seconds of game time from each
// activation, then switches it off.
#pragma once

#include "shell/effects/BaseUIVisualEffect.h"

namespace TambleEngine::GraphicalInterface {

class UITimedActivate : public BaseUIVisualEffect {
public:
  float activeTime = 3.0f;

protected:
  void HandleOnEnable() override;
  void HandleOnDisable() override;

private:
  Platform::Engine::Routine SwitchOffLater();
};

}  // namespace TambleEngine::GraphicalInterface
