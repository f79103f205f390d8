// The firelight of the camp loading screen: three dark overlays over a lit
// picture whose opacity eases towards a random target, a new target every
// random few seconds of real time. Main thread only.
#pragma once

#include <functional>

#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"
#include "platform/ui/Color.h"
#include "platform/ui/Image.h"
#include "platform/ui/Vector.h"

namespace TambleEngine::GraphicalInterface {

class CampLoadingScreenScript : public Platform::Engine::Component {
public:
  // The lit picture and the dark overlay over it; only the overlay changes.
  struct CampObject {
    Platform::UI::Image* light = nullptr;
    Platform::UI::Image* dark = nullptr;
  };
  // A number from 0 up to 1; the shared source unless a test sets one.
  using RandomSource = std::function<float()>;

  float startIntensity = 1.0f;
  float lerpSpeed = 1.0f;
  Platform::UI::Vector2 intensity{0.55f, 0.95f};
  Platform::UI::Vector2 frequency{0.1f, 0.4f};
  CampObject background;
  CampObject left;
  CampObject right;
  Platform::UI::Color color = Platform::UI::Color::White();
  float wantedIntensity = 1.0f;
  float currentIntensity = 1.0f;
  Platform::Engine::RoutineHandle effectCo;
  RandomSource random;

  void OnEnable() override;
  void Update() override;

private:
  Platform::Engine::Routine Flicker();
  float Between(Platform::UI::Vector2 range);
};

}  // namespace TambleEngine::GraphicalInterface
