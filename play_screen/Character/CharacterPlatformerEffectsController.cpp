/*
 * Starts and stops the character's particle systems through handles, skipping those that are
 * empty. Init must run before a play: it stops what is left over, clears the two flags and picks
 * the jump and landing systems for the theme. The flags remember the last state passed in, so
 * calls repeated every step start a lasting effect only when it turns on.
 */
#include "play_screen/Character/CharacterPlatformerEffectsController.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "foundation/Debug.h"
#include "level/Project.h"
#include "play_screen/Character/CharacterParticleSystem.h"

namespace TambleEngine::GraphicalInterface {

using Self = CharacterPlatformerEffectsController;

void Self::Init() {
  // Nothing goes on from the character's last play.
  for (const Systems* systems : {&victoryParticleSystem, &deathParticleSystem, &damageParticleSystem,
                                 &immortalParticleSystem, &invertedControlParticleSystem}) {
    for (const SystemHandle& system : *systems) {
      if (CharacterParticleSystem* found = system.Get()) found->Stop(true);
    }
  }
  // The systems were just stopped, so the flags must agree. A flag left true would keep the first
  // active call from starting its effect.
  immortalActiveLastFrame = false;
  invertedControlActiveLastFrame = false;
  const Play::Project* project = Play::Project::GetPlayingProject();
  // Without a playing project the theme is 0, the default entry.
  const int theme = project != nullptr ? project->GetThemeType() : 0;
  auto entry = themeEffectDict.find(theme);
  if (entry == themeEffectDict.end()) {
    Debug::LogWarning(std::string(fullClassName) + ": Theme effect wasn't implemented, using default instead.");
    entry = themeEffectDict.find(0);
  }
  // The default is authored with the character; a table without it plays no
  // jump or landing effect rather than failing.
  if (entry == themeEffectDict.end()) {
    Debug::LogError(std::string(fullClassName) + ": Theme effect table has no default (theme 0).");
    // Empty handles turn the later jump and landing calls into no-ops and drop the systems of an
    // earlier theme.
    jumpEffect = {};
    landEffect = {};
    return;
  }
  jumpEffect = entry->second.jumpPS;
  landEffect = entry->second.landPS;
}

void Self::PlayJumpEffect() { Restart(jumpEffect); }

void Self::PlayLandEffect() { Restart(landEffect); }

void Self::PlayVictoryEffect() { RestartFinished(victoryParticleSystem); }

void Self::PlayDeath() { RestartFinished(deathParticleSystem); }

void Self::PlayTakeDamage() {
  // Restarts even while particles are still live, so each hit shows, whereas death and victory
  // leave a running burst alone.
  for (const SystemHandle& system : damageParticleSystem) Restart(system);
}

void Self::SetImmortalActive(bool active) {
  if (!active) {
    for (const SystemHandle& handle : immortalParticleSystem) {
      if (CharacterParticleSystem* system = handle.Get(); system != nullptr && system->IsPlaying()) system->Stop();
    }
  } else if (!immortalActiveLastFrame) {
    RestartFinished(immortalParticleSystem);
  }
  immortalActiveLastFrame = active;
}

void Self::SetInvertedControlsTimeLeft(float timeLeft) {
  if (timeLeft <= 0) {
    SetInvertedControlsActive(false);
    return;
  }
  // Activation comes before the colouring, so particles present after a restart get the right
  // alpha too.
  SetInvertedControlsActive(true);
  // Opaque while a second or more is left, fading out over the last one.
  const auto alpha = static_cast<std::uint8_t>(std::lround(std::clamp(timeLeft, 0.0f, 1.0f) * 255));
  // The alpha is written to the particles on each call, as it changes with the time left. With 0.5
  // seconds left it is 127.5, rounded to 128.
  for (const SystemHandle& handle : invertedControlParticleSystem) {
    CharacterParticleSystem* system = handle.Get();
    if (system == nullptr) continue;
    for (CharacterParticleSystem::Particle& particle : system->GetParticles()) particle.color = {255, 255, 255, alpha};
  }
}

void Self::SetInvertedControlsActive(bool active) {
  if (!active) {
    for (const SystemHandle& handle : invertedControlParticleSystem) {
      if (CharacterParticleSystem* system = handle.Get(); system != nullptr && system->IsPlaying()) system->Stop(true);
    }
  } else if (!invertedControlActiveLastFrame) {
    RestartFinished(invertedControlParticleSystem);
  }
  invertedControlActiveLastFrame = active;
}

void Self::Restart(const SystemHandle& system) {
  if (CharacterParticleSystem* found = system.Get()) found->Restart();
}

void Self::RestartFinished(const Systems& systems) {
  for (const SystemHandle& system : systems) {
    // Checked system by system: one that still has live particles plays on while the finished ones
    // beside it restart.
    if (CharacterParticleSystem* found = system.Get(); found != nullptr && !found->IsAlive()) found->Restart();
  }
}

}  // namespace TambleEngine::GraphicalInterface
