// A pointing hand that moves back and forth between where it stood at its
// first initialisation and a point moveOffset away from there.
#pragma once

#include "platform/ui/Vector.h"
#include "shell/effects/BaseUIVisualEffect.h"

namespace TambleEngine::GraphicalInterface {

class UIPointerEffect : public BaseUIVisualEffect {
public:
  // Authored as the offset; from the first initialisation on, the far end point.
  Platform::UI::Vector2 moveOffset{-10.0f, 0.0f};
  float speedMult = 1.0f;
  Platform::UI::Vector2 moveStart{};

  // Records the start and the far end point, once.
  void Init() override;

protected:
  void HandleOnEnable() override;
};

}  // namespace TambleEngine::GraphicalInterface
