/*
 * Jitters the object's local position from a coroutine, one random offset per frame, and puts it
 * back at the end. One shake runs at a time. restingPosition_ outlives a shake that is stopped
 * early and is cleared by one that finishes.
 */
#include "play_screen/CameraShake.h"

#include <algorithm>

#include "platform/engine/Clock.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "shell/utility/UtilityCoroutine.h"

namespace TambleEngine::GraphicalInterface {

void CameraShake::Shake(float duration, float magnitude) {
  // Two running shakes would both write the local position, and the first to end would clear the
  // shared resting position.
  if (cameraShakeCo_) StopRoutine(cameraShakeCo_);
  cameraShakeCo_ = Utility::Coroutine::SafeStartCoroutine(*this, ShakeIE(duration, magnitude), false);
}

Platform::Engine::Routine CameraShake::ShakeIE(float duration, float magnitude) {
  Platform::Engine::Transform* transform = Platform::Engine::Transform::Of(GetSceneObject());
  if (!transform) co_return;
  // A replaced shake has displaced the object: keep its resting position.
  if (!restingPosition_) restingPosition_ = transform->LocalPosition();
  const Platform::Engine::Vec3 resting = *restingPosition_;
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  float elapsed = 0.0f;
  // A duration of zero or less skips the loop, and with it the division by duration.
  while (elapsed < duration) {
    elapsed += static_cast<float>(Platform::Engine::Clock::DeltaTime());
    // For 2 s: at 1.5 s this is 0.75 * 4 - 3 = 0, full strength; at 1.75 s it is 0.5, half
    // strength; at 2 s it is 1, no movement.
    const float fade = std::clamp(elapsed / duration * 4.0f - 3.0f, 0.0f, 1.0f);
    const float amplitude = (1.0f - fade) * magnitude;
    const float x = (2.0f * unit(random_) - 1.0f) * amplitude;
    const float y = (2.0f * unit(random_) - 1.0f) * amplitude;
    transform->SetLocalPosition({x, y, resting.z});
    co_await Platform::Engine::NextFrame();
  }
  transform->SetLocalPosition(resting);
  restingPosition_.reset();
}

}  // namespace TambleEngine::GraphicalInterface
