// A glow that turns slowly and, when asked, breathes in size.
#pragma once

#include "platform/ui/Vector.h"
#include "shell/effects/BaseUIVisualEffect.h"

namespace TambleEngine::GraphicalInterface {

class UISimpleGlowing : public BaseUIVisualEffect {
public:
  float RotatingMultiplier = 1.0f;
  float ScaleMultiplier = 0.0f;
  float ScaleSpeedMultiplier = 1.0f;
  Platform::UI::Vector3 startScale{1.0f, 1.0f, 1.0f};

protected:
  void HandleOnEnable() override;
};

}  // namespace TambleEngine::GraphicalInterface
