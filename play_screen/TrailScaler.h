// Keeps a trail's width proportional to the world scale of its object:
// every half second while the object is active, the trail's width
// multiplier becomes the start width times the object's world x scale.
#pragma once

#include "shell/effects/BaseUIVisualEffect.h"

namespace Platform::Render {
class TrailRenderer;
}

namespace TambleEngine::GraphicalInterface {

class TrailScaler final : public BaseUIVisualEffect {
public:
  static constexpr float updateInterval = 0.5f;

  float trailStartWidth = 1.0f;
  Platform::Render::TrailRenderer* trailRenderer = nullptr;

protected:
  void HandleOnEnable() override;

private:
  Platform::Engine::Routine ScaleIE();
};

}  // namespace TambleEngine::GraphicalInterface
