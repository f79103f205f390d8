// A pop: grows from nothing to full size, shrinks away while turning, then
// switches its object off.
#pragma once

#include "shell/effects/BaseUIVisualEffect.h"

namespace TambleEngine::GraphicalInterface {

class UISimplePopEffect : public BaseUIVisualEffect {
public:
  bool popOnEnable = true;

  // Initialises when needed, stops what runs, activates the object and pops.
  void DoPlay() override;

protected:
  void HandleOnEnable() override;

private:
  Platform::Engine::Routine Pop();
};

}  // namespace TambleEngine::GraphicalInterface
