// Shakes the object it sits on for a time and a strength by jittering its
// local x and y every frame (the object rests at local x = y = 0, as the
// camera rig's shaker does), then puts it back. The jitter has the full
// strength for the first three quarters of the time and fades out over the
// last quarter. A shake started while another runs takes over the resting
// position of the one it replaces, so overlapping shakes always end exactly
// at rest.
#pragma once

#include <cstdint>
#include <optional>
#include <random>

#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Vec.h"

namespace TambleEngine::GraphicalInterface {

class CameraShake final : public Platform::Engine::Component {
public:
  void Shake(float duration, float magnitude);
  bool IsShaking() const { return cameraShakeCo_.IsRunning(); }
  // Makes the shakes repeatable (scripted runs, tests).
  void Seed(std::uint32_t seed) { random_.seed(seed); }

private:
  Platform::Engine::Routine ShakeIE(float duration, float magnitude);

  Platform::Engine::RoutineHandle cameraShakeCo_;
  // The position the running shake returns to.
  std::optional<Platform::Engine::Vec3> restingPosition_;
  std::mt19937 random_{std::random_device{}()};
};

}  // namespace TambleEngine::GraphicalInterface
