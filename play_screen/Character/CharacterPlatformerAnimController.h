// Drives the player character's animator: the control scheme (and the hub's
// character preview) hands it the character's state and events, it passes
// them on as named animator parameters and states, faces the character by
// mirroring the direction transform, and every frame leans that transform
// into the motion (forward while running, with the fall while in the air,
// back to upright otherwise). Runs on the game clock. Main thread only.
#pragma once

#include <memory>
#include <string_view>

#include "platform/engine/Object.h"
#include "platform/engine/Vec.h"
#include "platform/ui/AnimatorController.h"
#include "simulation/Control/CharacterControllers.h"
#include "foundation/TypeName.h"

namespace Platform::Engine {
class Transform;
}
namespace Platform::UI {
class Animator;
}

namespace TambleEngine::GraphicalInterface {

class UIAnimator;

class CharacterPlatformerAnimController final : public Play::Control::ICharacterAnimController {
public:
  static constexpr const char* fullClassName =
      ::TambleEngine::Utility::TypeName<::TambleEngine::GraphicalInterface::CharacterPlatformerAnimController>();

  static constexpr std::string_view IDLEKEY = "Idle";
  static constexpr std::string_view WALKKEY = "Walk";
  static constexpr std::string_view GROUNDEDKEY = "Grounded";
  static constexpr std::string_view JUMPKEY = "Jump";
  static constexpr std::string_view TIMESINCEJUMPKEY = "TimeSinceJump";
  static constexpr std::string_view GROUNDDISTANCE = "GroundDistance";
  static constexpr std::string_view LANDSPEEDMULTKEY = "LandSpeedMult";
  static constexpr std::string_view JUMPSPEEDMULTKEY = "JumpSpeedMult";
  static constexpr std::string_view MOVINGTIMECOUNTKEY = "MovingTimeCount";
  static constexpr std::string_view NONGROUNDEDTIMEKEY = "NonGroundedTimeCount";
  static constexpr std::string_view HORIZONTALVELOCITYKEY = "HorizontalVel";
  static constexpr std::string_view VERTICALVELOCITYKEY = "VerticalVel";
  static constexpr std::string_view HORIZONTALABSKEY = "HorizontalAbsVel";
  static constexpr std::string_view VERTICALABSKEY = "VerticalAbsVel";
  static constexpr std::string_view HORIZONTALINPUTKEY = "HorizontalInputSign";
  static constexpr std::string_view TAKEDAMAGEKEY = "TakeDamage";
  static constexpr std::string_view DEATHKEY = "Death";
  static constexpr std::string_view CHEERKEY = "Cheer";
  static constexpr std::string_view VICTORYKEY = "Victory";

  // The lean limits on the ground and in the air, in degrees.
  static constexpr float groundLeanLimit = 11;
  static constexpr float airLeanLimit = 50;
  // Seconds without lean after death, cheer and victory.
  static constexpr float uprightTime = 3;

  // The character's state machine: every parameter above, the directly
  // played states, and the locomotion states (idle, walk, jump, fall, land)
  // that the parameters move between.
  static std::shared_ptr<const Platform::UI::AnimatorController> MakeAnimatorController();

  // The animator and the transform that is mirrored and leaned.
  void Set(UIAnimator& animator, Platform::Engine::Transform& direction);

  void Initialize() override;
  void SetDirection(Direction direction) override;
  void PlayWalk() override;
  void PlayIdle() override;
  void PlayJump() override;
  void PlayTakeDamage() override;
  void PlayDeath() override;
  void PlayCheer();
  void PlayVictory() override;
  void SetGrounded(bool grounded) override;
  void SetGroundDistance(float distance) override;
  void SetLandSpeedMult(float multiplier) override;
  void SetJumpSpeedMult(float multiplier) override;
  void SetMovingTimeCount(float count) override;
  void SetNonGroundedTimeCount(float count) override;
  void SetVelocity(float x, float y) override;
  void SetHorizontalInputSign(int sign) override;

  float LeanValue() const { return leanValue; }
  void SetLeanValue(float value) { leanValue = value; }
  Direction LastDirection() const { return lastDirection; }
  // The animator, or none before Set.
  Platform::UI::Animator* Animator() const;

  // Turns the direction transform towards the angle (degrees) about z,
  // along the shorter way round, faster when it has to change sides.
  void LerpRotation(float target, float multiplier);

protected:
  void Update() override;

private:
  // Upright at once, and no lean for a while.
  void StandUpright();
  void PlayState(std::string_view state);
  void SetFloat(std::string_view name, float value);

  Platform::Engine::Handle<UIAnimator> animController;
  Platform::Engine::Handle<Platform::Engine::Transform> directionTransform;
  Platform::Engine::Vec3 directionTransformStartEular{0, 180, 0};
  Direction lastDirection = Direction::None;
  float jumpTimePoint = 0;
  float nextTimeLeanReady = 0;
  float leanValue = 0;
};

}  // namespace TambleEngine::GraphicalInterface
