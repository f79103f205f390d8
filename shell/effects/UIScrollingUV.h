// A background texture that drifts steadily and sways.
#pragma once

#include "platform/ui/Vector.h"
#include "shell/effects/BaseUIVisualEffect.h"

namespace Platform::UI {
class RawImage;
}

namespace TambleEngine::GraphicalInterface {

class UIScrollingUV : public BaseUIVisualEffect {
public:
  // The raw image on the same object unless the template names another.
  Platform::UI::RawImage* image = nullptr;
  Platform::UI::Vector2 linearScrolling{};
  float swayingFrequency = 1.0f;
  Platform::UI::Vector2 swayingScrolling{};

protected:
  void HandleOnEnable() override;
};

}  // namespace TambleEngine::GraphicalInterface
