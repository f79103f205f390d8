// One burst of coins or gems flying from where currency was earned to the
// currency bar: an outward spray around the spawn point, a homing flight to
// the bar, the end. The first particle to reach the bar runs the burst's
// one-shot action (the bar then counts up); every frame with arrivals plays
// the collect sound, punches the bar and throws a small hit effect. Each
// currency handler owns a few; one burst at a time each. Main thread only.
#pragma once

#include <functional>
#include <vector>

#include "platform/engine/Routine.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Vector.h"
#include "progression/Currency/CurrencyParticleLayer.h"
#include "shell/widget_bases/UpdateInstanceObject.h"

namespace TambleEngine::GraphicalInterface {

class CurrencyHandler;

class CurrencyParticleController : public UpdateInstanceObject {
public:
  enum class EmitStrength { SMALL = 0, MEDIUM = 1, BIG = 2 };

  static constexpr const char* fullName = "TambleEngine.GraphicalInterface.CurrencyParticleController";
  static constexpr const char* collectSound = "Level_Collectible";
  static constexpr float startLifetime = 3.0f;
  static constexpr float sprayMinFactor = 0.5f;
  static constexpr float sprayMaxFactor = 1.9f;
  static constexpr float sprayOffset = 1.5f;
  static constexpr float spraySpeed = 50.0f;
  static constexpr double sprayWait = 0.5;
  static constexpr float homingMinFactor = 0.7f;
  static constexpr float homingMaxFactor = 1.4f;
  static constexpr float homingSpeed = 3700.0f;
  static constexpr float homingLifetime = 1.0f;
  static constexpr double homingWait = 1.0;
  static constexpr int hitParticles = 3;
  static constexpr float hitLifetime = 0.35f;

  CurrencyHandler* currencyHandler = nullptr;
  Platform::UI::RectTransform* collisionTransform = nullptr;
  CurrencyParticleLayer* ps = nullptr;
  CurrencyParticleLayer* psOnHit = nullptr;
  std::vector<CurrencyParticleLayer::Particle> enterParticleList;
  Platform::Engine::RoutineHandle emitCo;
  bool IsReady = true;
  std::function<void()> OnNextTriggerCollision;

  // The particles of a burst: GOLD 5, 10, 20; other currencies a fifth.
  // -1 for a strength out of range.
  static int ParticleCount(bool gold, EmitStrength strength);

  // Positions in world (canvas) space.
  void Emit(Platform::UI::Vector3 spawn, Platform::UI::Vector3 target, EmitStrength strength,
            std::function<void()> action);
  void Stop();
  // The particles of `ps` that entered the trigger this frame.
  void ArrivalStep(const std::vector<CurrencyParticleLayer::Particle>& entered);

  // Wires the arrival step to the layer's trigger.
  void Connect();

private:
  Platform::Engine::Routine EmitIE(Platform::UI::Vector3 spawn, Platform::UI::Vector3 target, EmitStrength strength);
  void Spray();
  void HomeIn(Platform::UI::Vector3 target);
};

}  // namespace TambleEngine::GraphicalInterface
