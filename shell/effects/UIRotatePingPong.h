// A badge that swings between two rotations along an authored curve.
#pragma once

#include <functional>

#include "platform/ui/Vector.h"
#include "shell/effects/BaseUIVisualEffect.h"

namespace TambleEngine::GraphicalInterface {

class UIRotatePingPong : public BaseUIVisualEffect {
public:
  float RotatingSpeedMult = 1.0f;
  Platform::UI::Vector3 minEularRotation{};
  Platform::UI::Vector3 maxEularRotation{};
  // Authored in the template; a straight line when none is given.
  std::function<float(float)> animationCurve;

protected:
  void HandleOnEnable() override;
};

}  // namespace TambleEngine::GraphicalInterface
