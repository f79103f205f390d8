// Keeps a label short: each frame a text longer than maxLength + nrDots
// characters becomes its first maxLength characters followed by nrDots dots.
#pragma once

#include "shell/effects/BaseUIVisualEffect.h"
#include "shell/effects/EffectTextLabel.h"

namespace TambleEngine::GraphicalInterface {

class UITextLimitLength : public BaseUIVisualEffect {
public:
  EffectTextLabel* myRIXO = nullptr;
  int maxLength = 10;
  int nrDots = 3;

  // Shortens the label now, when it is too long.
  void Apply();

protected:
  void HandleOnEnable() override;
};

}  // namespace TambleEngine::GraphicalInterface
