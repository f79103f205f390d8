/*
 * Runs a burst as one coroutine with two timed phases over the particles of `ps`. Emit claims the
 * controller and starts EmitIE, which places the layer and the trigger, emits, scatters, waits,
 * aims at the target, waits again and cleans up through Stop. Arrivals come separately, from the
 * layer's own step into ArrivalStep, so they can fall in either phase.
 */
#include "progression/Currency/CurrencyParticleController.h"

#include <cmath>

#include "foundation/Debug.h"
#include "progression/Currency/CurrencyHandler.h"
#include "progression/Currency/CurrencySounds.h"
#include "shell/utility/UtilityCoroutine.h"

namespace TambleEngine::GraphicalInterface {

using Platform::UI::Vector3;
using Coroutine = Utility::Coroutine;

// A fifth comes out whole for each strength, 1, 2 and 4, so the cast cuts nothing off; a base
// count below 5 would leave other currencies without particles.
int CurrencyParticleController::ParticleCount(bool gold, EmitStrength strength) {
  const double multiplier = gold ? 1.0 : 0.2;
  switch (strength) {
    case EmitStrength::SMALL: return static_cast<int>(multiplier * 5);
    case EmitStrength::MEDIUM: return static_cast<int>(multiplier * 10);
    case EmitStrength::BIG: return static_cast<int>(multiplier * 20);
  }
  return -1;
}

void CurrencyParticleController::Connect() {
  if (ps)
    ps->onEnterTrigger = [this](const std::vector<CurrencyParticleLayer::Particle>& entered) { ArrivalStep(entered); };
  if (ps && collisionTransform) ps->trigger = collisionTransform;
}

void CurrencyParticleController::Emit(Vector3 spawn, Vector3 target, EmitStrength strength,
                                      std::function<void()> action) {
  // A running burst wins: the new call is dropped together with its action, and the pending action
  // stays untouched.
  if (emitCo.IsRunning()) {
    Debug::Log(std::string(fullName) + ": Wasn't ready.");
    return;
  }
  IsReady = false;
  OnNextTriggerCollision = std::move(action);
  emitCo = Coroutine::SafeStartCoroutine(*this, EmitIE(spawn, target, strength), false);
}

Platform::Engine::Routine CurrencyParticleController::EmitIE(Vector3 spawn, Vector3 target, EmitStrength strength) {
  if (ps) ps->GetRectTransform().SetPosition(spawn);
  if (collisionTransform) collisionTransform->SetPosition(target);
  co_await Platform::Engine::EndOfFrame();
  const bool gold = currencyHandler && currencyHandler->currencyType == CurrencyManager::CurrencyType::GOLD;
  const int count = ParticleCount(gold, strength);
  if (count < 0) {
    Debug::LogError(std::string(fullName) + ": Invalid emit strength.");
    // The routine ends here; the controller must not stay busy for good.
    emitCo = {};
    Stop();
    co_return;
  }
  if (ps) ps->Emit(count, startLifetime);
  CurrencySounds::Current().PlayGameplaySound(collectSound);
  Spray();
  co_await Platform::Engine::Seconds(sprayWait);
  HomeIn(target);
  co_await Platform::Engine::Seconds(homingWait);
  // The handle is emptied first, so that Stop finds no routine and does not stop the one it is
  // being called from.
  emitCo = {};
  Stop();
}

void CurrencyParticleController::Spray() {
  if (!ps) return;
  for (auto& particle : ps->Particles()) {
    const float horizontal = ps->Random(sprayMinFactor, sprayMaxFactor);
    const float horizontalSign = ps->Random(0.0f, 1.0f) < 0.5f ? -1.0f : 1.0f;
    const float vertical = ps->Random(sprayMinFactor, sprayMaxFactor);
    const float verticalSign = ps->Random(0.0f, 1.0f) < 0.5f ? -1.0f : 1.0f;
    const Vector3 d{horizontalSign * horizontal, verticalSign * vertical, 0.0f};
    // With factors from 0.5 to 1.9, each axis jumps 0.75 to 2.85 units at once and then drifts at
    // 25 to 95 units a second.
    particle.position = particle.position + d * sprayOffset;
    particle.velocity = d * spraySpeed;
  }
}

void CurrencyParticleController::HomeIn(Vector3 target) {
  if (!ps) return;
  for (auto& particle : ps->Particles()) {
    const Vector3 towards = target - particle.position;
    const float length = std::sqrt(towards.x * towards.x + towards.y * towards.y + towards.z * towards.z);
    // A particle exactly on the target has no direction; it gets zero velocity instead of a
    // division by zero.
    const Vector3 direction = length > 0.0f ? towards * (1.0f / length) : Vector3{};
    particle.velocity = direction * (ps->Random(homingMinFactor, homingMaxFactor) * homingSpeed);
    // Replaces what is left of the start lifetime, so a particle that misses the trigger lasts one
    // more second, as long as the homing wait.
    particle.remainingLifetime = homingLifetime;
  }
}

void CurrencyParticleController::ArrivalStep(const std::vector<CurrencyParticleLayer::Particle>& entered) {
  enterParticleList = entered;
  if (enterParticleList.empty()) return;
  if (OnNextTriggerCollision) {
    // Taken out and cleared before it runs, so later arrivals do not run it again and an action
    // set from inside it is kept.
    const auto action = std::move(OnNextTriggerCollision);
    OnNextTriggerCollision = nullptr;
    action();
  }
  CurrencySounds::Current().PlayGameplaySound(collectSound);
  if (currencyHandler) currencyHandler->PlayReceivedCurrencyIndication();
  if (psOnHit) {
    psOnHit->GetRectTransform().SetPosition(enterParticleList.front().position);
    psOnHit->Emit(hitParticles, hitLifetime);
    for (auto& particle : psOnHit->Particles())
      particle.velocity = {psOnHit->Random(-120.0f, 120.0f), psOnHit->Random(-120.0f, 120.0f), 0.0f};
  }
}

void CurrencyParticleController::Stop() {
  if (emitCo) {
    emitCo.Stop();
    emitCo = {};
  }
  if (ps) ps->Clear();
  IsReady = true;
}

}  // namespace TambleEngine::GraphicalInterface
