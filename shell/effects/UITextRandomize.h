// A caption chosen at random from its options at each activation, avoiding
// the previous one where it can. An empty list leaves the label alone.
#pragma once

#include <string>
#include <vector>

#include "shell/effects/BaseUIVisualEffect.h"
#include "shell/effects/EffectTextLabel.h"

namespace TambleEngine::GraphicalInterface {

class UITextRandomize : public BaseUIVisualEffect {
public:
  EffectTextLabel* myRIXO = nullptr;
  std::vector<std::string> textOptions;
  int prevIndex = -1;

protected:
  void HandleOnEnable() override;
};

}  // namespace TambleEngine::GraphicalInterface
