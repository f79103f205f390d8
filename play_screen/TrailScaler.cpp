/*
 * Starts a routine on enable that rescales the trail at intervals and ends itself once the object
 * is inactive.
 */
#include "play_screen/TrailScaler.h"

#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/render/TrailRenderer.h"

namespace TambleEngine::GraphicalInterface {

void TrailScaler::HandleOnEnable() {
  BaseUIVisualEffect::HandleOnEnable();
  StartEffectRoutine(ScaleIE());
}

Platform::Engine::Routine TrailScaler::ScaleIE() {
  for (;;) {
    if (!GetSceneObject().ActiveInHierarchy()) {
      DoDisable();
      co_return;
    }
    const Platform::Engine::Transform* transform = Platform::Engine::Transform::Of(GetSceneObject());
    // Computed from the start width each time, so changes do not accumulate: width 2 at scale 0.5
    // gives 1.
    if (trailRenderer && transform) trailRenderer->widthMultiplier = trailStartWidth * transform->LossyScale().x;
    co_await Platform::Engine::Seconds(updateInterval);
  }
}

}  // namespace TambleEngine::GraphicalInterface
