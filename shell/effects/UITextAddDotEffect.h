// Loading dots: the label's first text followed by 0, 1, ... maxCharAmount
// copies of displayChar, one step per waitAmount frames or real seconds.
#pragma once

#include <string>

#include "shell/effects/BaseUIVisualEffect.h"
#include "shell/effects/EffectTextLabel.h"

namespace TambleEngine::GraphicalInterface {

class UITextAddDotEffect : public BaseUIVisualEffect {
public:
  enum class WaitType { FRAMES = 0, TIME = 1 };

  EffectTextLabel* myText = nullptr;
  EffectTextLabel* myRIXO = nullptr;
  std::string startText;
  WaitType waitType = WaitType::FRAMES;
  float waitAmount = 3.0f;
  int maxCharAmount = 3;
  std::string displayChar = ".";

  // Once: the text to add dots to, the rich-text label's winning.
  void Init() override;

protected:
  void HandleOnEnable() override;

private:
  void Show(int dotCount);
  Platform::Engine::Routine Dots();
};

}  // namespace TambleEngine::GraphicalInterface
