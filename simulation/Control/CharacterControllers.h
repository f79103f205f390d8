// What the player's control scheme drives on the character's graphics
// template: its animation controller and its effects controller. The play
// screen's presentation provides the real components; the standard
// character template carries the plain ones of CharacterGraphicsTemplate.
#pragma once

#include "platform/engine/Component.h"

namespace TambleEngine::Play::Control {

class ICharacterAnimController : public Platform::Engine::Component {
public:
  enum class Direction { Left = 0, Right = 1, None = 2 };

  // Faces right.
  virtual void Initialize() = 0;
  virtual void SetDirection(Direction direction) = 0;
  virtual void PlayWalk() = 0;
  virtual void PlayIdle() = 0;
  virtual void PlayJump() = 0;
  virtual void PlayTakeDamage() = 0;
  virtual void PlayDeath() = 0;
  virtual void PlayVictory() = 0;
  virtual void SetGrounded(bool grounded) = 0;
  virtual void SetGroundDistance(float distance) = 0;
  virtual void SetLandSpeedMult(float multiplier) = 0;
  virtual void SetJumpSpeedMult(float multiplier) = 0;
  virtual void SetMovingTimeCount(float count) = 0;
  virtual void SetNonGroundedTimeCount(float count) = 0;
  virtual void SetVelocity(float x, float y) = 0;
  virtual void SetHorizontalInputSign(int sign) = 0;
};

class ICharacterEffectsController : public Platform::Engine::Component {
public:
  // Picks the effects of the playing level's theme.
  virtual void Init() = 0;
  virtual void PlayJumpEffect() = 0;
  virtual void PlayLandEffect() = 0;
  virtual void PlayVictoryEffect() = 0;
  virtual void PlayDeath() = 0;
  virtual void PlayTakeDamage() = 0;
  virtual void SetImmortalActive(bool active) = 0;
  virtual void SetInvertedControlsTimeLeft(float seconds) = 0;
};

}  // namespace TambleEngine::Play::Control
