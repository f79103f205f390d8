// A slow grow (or shrink) from one scale to another over scaleTime, then held.
#pragma once

#include "platform/ui/Vector.h"
#include "shell/effects/BaseUIVisualEffect.h"

namespace TambleEngine::GraphicalInterface {

class UISlowScaleChange : public BaseUIVisualEffect {
public:
  float scaleTime = 1.0f;
  Platform::UI::Vector3 startScale{1.0f, 1.0f, 1.0f};
  Platform::UI::Vector3 endScale{1.0f, 1.0f, 1.0f};
  float scaleMultiplier = 1.0f;

protected:
  void HandleOnEnable() override;
};

}  // namespace TambleEngine::GraphicalInterface
