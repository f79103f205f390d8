// The standard character graphics template, registered at its asset path:
// a root with an animator that keeps the named parameters and the state the
// control scheme last asked for, an effects controller that keeps which
// effects run, and a skin manager without items. The play screen replaces
// the template with its drawn character; headless runs and tests use this.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "simulation/Control/CharacterControllers.h"
#include "simulation/Control/CharacterSkinManager.h"

namespace TambleEngine::Play::Control {

class CharacterAnimator final : public ICharacterAnimController {
public:
  void Initialize() override;
  void SetDirection(Direction value) override { direction = value; }
  void PlayWalk() override;
  void PlayIdle() override;
  void PlayJump() override { ++triggers["Jump"]; }
  void PlayTakeDamage() override { state = "TakeDamage"; }
  void PlayDeath() override { state = "Death"; }
  void PlayVictory() override { state = "Victory"; }
  void SetGrounded(bool grounded) override { Set(booleans, "Grounded", grounded); }
  void SetGroundDistance(float distance) override { Set(floats, "GroundDistance", distance); }
  void SetLandSpeedMult(float multiplier) override { Set(floats, "LandSpeedMult", multiplier); }
  void SetJumpSpeedMult(float multiplier) override { Set(floats, "JumpSpeedMult", multiplier); }
  void SetMovingTimeCount(float count) override { Set(floats, "MovingTimeCount", count); }
  void SetNonGroundedTimeCount(float count) override { Set(floats, "NonGroundedTimeCount", count); }
  void SetVelocity(float x, float y) override;
  void SetHorizontalInputSign(int sign) override { Set(integers, "HorizontalInputSign", sign); }

  // Sets a parameter; the key's string is made only the first time.
  template <class Map, class V>
  static void Set(Map& map, std::string_view name, V value) {
    if (const auto it = map.find(name); it != map.end()) {
      it->second = value;
    } else {
      map.emplace(std::string(name), value);
    }
  }

  Direction direction = Direction::Right;
  std::string state;
  std::map<std::string, bool, std::less<>> booleans;
  std::map<std::string, float, std::less<>> floats;
  std::map<std::string, int, std::less<>> integers;
  // How often each trigger was set.
  std::map<std::string, int, std::less<>> triggers;
};

class CharacterEffects final : public ICharacterEffectsController {
public:
  void Init() override { initialized = true; }
  void PlayJumpEffect() override { ++jumps; }
  void PlayLandEffect() override { ++landings; }
  void PlayVictoryEffect() override { victory = true; }
  void PlayDeath() override { death = true; }
  void PlayTakeDamage() override { ++damages; }
  void SetImmortalActive(bool active) override { immortal = active; }
  void SetInvertedControlsTimeLeft(float seconds) override { invertedControlsTimeLeft = seconds; }

  bool initialized = false;
  int jumps = 0;
  int landings = 0;
  int damages = 0;
  bool victory = false;
  bool death = false;
  bool immortal = false;
  float invertedControlsTimeLeft = 0;
};

class CharacterSkin final : public Items::ICharacterSkinManager {
public:
  void Clear() override { ++clears; }
  void UpdateSkinsToCurrentlyEquipped() override { dressed = true; }
  void IndicateTakeDamage() override { ++damageFlashes; }
  void ResetTrail() override { ++trailResets; }

  int clears = 0;
  int damageFlashes = 0;
  int trailResets = 0;
  bool dressed = false;
};

class CharacterGraphicsTemplate {
public:
  static constexpr std::string_view path = "Prefabs/CharacterPlatformer/CharacterPlatformerGraphics";
  // Registers the template at its path and with the asset catalogue.
  static void Register();
};

}  // namespace TambleEngine::Play::Control
