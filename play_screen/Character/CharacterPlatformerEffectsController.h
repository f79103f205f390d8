// The player character's particle effects. The control scheme calls it on
// jumps, landings, damage, death and victory, and every step with whether
// the character is immortal and how long its controls stay inverted. The
// jump and landing effects come from the table of the playing level's
// theme, picked at Init; the others are fixed lists of systems on the
// character. To restart a system is to clear it, with the systems below it,
// and play it from its start. Main thread only.
#pragma once

#include <map>
#include <vector>

#include "platform/engine/Object.h"
#include "simulation/Control/CharacterControllers.h"
#include "foundation/TypeName.h"

namespace TambleEngine::GraphicalInterface {

class CharacterParticleSystem;

class CharacterPlatformerEffectsController final : public Play::Control::ICharacterEffectsController {
public:
  static constexpr const char* fullClassName =
      ::TambleEngine::Utility::TypeName<::TambleEngine::GraphicalInterface::CharacterPlatformerEffectsController>();

  using SystemHandle = Platform::Engine::Handle<CharacterParticleSystem>;
  using Systems = std::vector<SystemHandle>;

  struct ThemeEffects {
    SystemHandle jumpPS;
    SystemHandle landPS;
  };
  // From a theme's number (ThemeManager::ThemeType) to its effects.
  using ThemeEffectsDict = std::map<int, ThemeEffects>;

  ThemeEffectsDict themeEffectDict;
  Systems victoryParticleSystem;
  Systems deathParticleSystem;
  Systems damageParticleSystem;
  Systems immortalParticleSystem;
  Systems invertedControlParticleSystem;

  void Init() override;
  void PlayJumpEffect() override;
  void PlayLandEffect() override;
  void PlayVictoryEffect() override;
  void PlayDeath() override;
  void PlayTakeDamage() override;
  void SetImmortalActive(bool active) override;
  void SetInvertedControlsTimeLeft(float timeLeft) override;
  void SetInvertedControlsActive(bool active);

  CharacterParticleSystem* JumpEffect() const { return jumpEffect.Get(); }
  CharacterParticleSystem* LandEffect() const { return landEffect.Get(); }

private:
  static void Restart(const SystemHandle& system);
  // Restarts each system of the list that has no live particles.
  static void RestartFinished(const Systems& systems);

  SystemHandle jumpEffect;
  SystemHandle landEffect;
  bool immortalActiveLastFrame = false;
  bool invertedControlActiveLastFrame = false;
};

}  // namespace TambleEngine::GraphicalInterface
