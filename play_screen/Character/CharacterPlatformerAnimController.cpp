/*
 * Builds the character's state graph and drives it at run time. The setters write named animator
 * parameters, while the Play methods either flip the bools and trigger that the transitions test
 * or play a state directly by name. The parameters also serve as storage: Update reads the
 * vertical velocity, grounded flag, idle flag and input sign back from the animator to work out
 * the lean angle, which LerpRotation applies to the direction transform. Set must come before
 * Initialize, because without an animator and a transform the calls change nothing on screen.
 */
#include "play_screen/Character/CharacterPlatformerAnimController.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/engine/Clock.h"
#include "platform/engine/Transform.h"
#include "platform/ui/Animator.h"
#include "shell/effects/UIAnimator.h"

namespace TambleEngine::GraphicalInterface {
namespace {

using Platform::Engine::Clock;
using Platform::UI::AnimatorCondition;
using Platform::UI::AnimatorParameterType;
using Mode = Platform::UI::AnimatorCondition::Mode;

// The clamp keeps a long frame from overshooting: a factor of 1.5 lands on the target, not beyond
// it.
float Lerp(float from, float to, float t) { return from + (to - from) * std::clamp(t, 0.0f, 1.0f); }

// Along the shorter way round, the factor clamped to 0..1.
float LerpAngle(float from, float to, float t) {
  // fmod keeps the sign of its first argument, so the difference may be negative and is brought
  // into 0..360 first. From 350 to 10 it is -340, then 20, so the turn goes forward by 20. From 10
  // to 350 it is 340, then -20. The result may lie outside 0..360.
  float delta = std::fmod(to - from, 360.0f);
  if (delta < 0) delta += 360;
  if (delta > 180) delta -= 360;
  return from + delta * std::clamp(t, 0.0f, 1.0f);
}

// The engine reports local angles from 0 to 360.
float EngineAngle(float degrees) {
  // An angle of -10 comes out as 350, because fmod leaves a negative remainder for a negative
  // angle.
  float angle = std::fmod(degrees, 360.0f);
  if (angle < 0) angle += 360;
  return angle;
}

int Sign(float value) { return value > 0 ? 1 : value < 0 ? -1 : 0; }

float Now() { return static_cast<float>(Clock::Time()); }
float FrameTime() { return static_cast<float>(Clock::DeltaTime()); }

Platform::UI::AnimationClip Clip(std::string name, float length, bool loop) {
  return {.name = std::move(name), .length = length, .loop = loop, .events = {}};
}

}  // namespace

using Self = CharacterPlatformerAnimController;

// Declares the parameters first, then the states, then the transitions, which refer to both by
// name. The names come from the same constants that the setters and Play methods use, so a renamed
// key stays in step on both sides.
std::shared_ptr<const Platform::UI::AnimatorController> Self::MakeAnimatorController() {
  auto controller = std::make_shared<Platform::UI::AnimatorController>();
  const auto parameter = [&](std::string_view name, AnimatorParameterType type, float value = 0) {
    controller->parameters.push_back({.name = std::string(name), .type = type, .defaultValue = value});
  };
  // Idle and Grounded start as true, so a new animator rests in its default state. With Grounded
  // false the transition from Idle to Fall would apply at once.
  parameter(IDLEKEY, AnimatorParameterType::Bool, 1);
  parameter(WALKKEY, AnimatorParameterType::Bool);
  parameter(GROUNDEDKEY, AnimatorParameterType::Bool, 1);
  parameter(JUMPKEY, AnimatorParameterType::Trigger);
  for (std::string_view name : {TIMESINCEJUMPKEY, GROUNDDISTANCE, MOVINGTIMECOUNTKEY, NONGROUNDEDTIMEKEY,
                                HORIZONTALVELOCITYKEY, VERTICALVELOCITYKEY, HORIZONTALABSKEY, VERTICALABSKEY}) {
    parameter(name, AnimatorParameterType::Float);
  }
  // These two scale the speed of the Land and Jump states, so they start at 1, the neutral factor,
  // unlike the other floats.
  parameter(LANDSPEEDMULTKEY, AnimatorParameterType::Float, 1);
  parameter(JUMPSPEEDMULTKEY, AnimatorParameterType::Float, 1);
  parameter(HORIZONTALINPUTKEY, AnimatorParameterType::Int);

  const auto state = [&](std::string name, float length, bool loop, std::string speedParameter = {}) {
    controller->states.push_back(
        {.name = name, .clip = Clip(name, length, loop), .speed = 1, .speedParameter = std::move(speedParameter)});
  };
  state("Idle", 1.6f, true);
  state("Walk", 0.5f, true);
  state("Jump", 0.35f, false, std::string(JUMPSPEEDMULTKEY));
  state("Fall", 0.6f, true);
  state("Land", 0.25f, false, std::string(LANDSPEEDMULTKEY));
  // From here on the states are named by the keys that PlayState passes, and no transition leads
  // into them.
  state(std::string(TAKEDAMAGEKEY), 0.4f, false);
  state(std::string(DEATHKEY), 1.0f, false);
  state(std::string(CHEERKEY), 1.2f, false);
  state(std::string(VICTORYKEY), 0.8f, true);
  controller->defaultState = "Idle";

  const auto when = [](std::string_view name, Mode mode, float threshold = 0) {
    return AnimatorCondition{.parameter = std::string(name), .mode = mode, .threshold = threshold};
  };
  const auto go = [&](std::string from, std::string to, std::vector<AnimatorCondition> conditions,
                      std::optional<float> exitTime = std::nullopt) {
    controller->transitions.push_back(
        {.from = std::move(from), .to = std::move(to), .conditions = std::move(conditions), .exitTime = exitTime});
  };
  // A jump interrupts locomotion only: the directly played states run out.
  for (const char* from : {"Idle", "Walk", "Fall", "Land"}) go(from, "Jump", {when(JUMPKEY, Mode::If)});
  // Jump has no transition that tests Grounded. Its clip runs to the end and passes to Fall, and
  // if the character is already on the ground, Fall then leads on to Land.
  go("Jump", "Fall", {}, 1.0f);
  for (const char* from : {"Idle", "Walk", "Land"}) go(from, "Fall", {when(GROUNDEDKEY, Mode::IfNot)});
  go("Fall", "Land", {when(GROUNDEDKEY, Mode::If)});
  // Both ways out of Land open at the end of its clip. The one that asks for Walk stands before
  // the one to Idle, which has no condition and would fit as well.
  go("Land", "Walk", {when(WALKKEY, Mode::If)}, 1.0f);
  go("Land", "Idle", {}, 1.0f);
  go("Idle", "Walk", {when(WALKKEY, Mode::If)});
  go("Walk", "Idle", {when(IDLEKEY, Mode::If)});
  // Damage and cheer return to Idle when their clips end. Death and victory have no way out, so
  // they hold until another state is played, as Initialize does.
  go(std::string(TAKEDAMAGEKEY), "Idle", {}, 1.0f);
  go(std::string(CHEERKEY), "Idle", {}, 1.0f);
  return controller;
}

void Self::Set(UIAnimator& animator, Platform::Engine::Transform& direction) {
  animController = Platform::Engine::Handle<UIAnimator>(&animator);
  directionTransform = Platform::Engine::Handle<Platform::Engine::Transform>(&direction);
}

Platform::UI::Animator* Self::Animator() const {
  UIAnimator* animator = animController.Get();
  return animator != nullptr ? &animator->Get() : nullptr;
}

void Self::Initialize() {
  // A character taken again from the pool starts afresh, not in the pose
  // and lean of its last play (a won play would keep it cheering).
  if (auto* animator = Animator()) {
    // A jump trigger that no transition has used up would otherwise fire from Idle in the new
    // play.
    animator->ResetTrigger(JUMPKEY);
    animator->SetBool(IDLEKEY, true);
    animator->SetBool(WALKKEY, false);
    animator->SetBool(GROUNDEDKEY, true);
    animator->Play("Idle");
  }
  jumpTimePoint = Now();
  // Lifts any hold that StandUpright set in the last play.
  nextTimeLeanReady = 0;
  if (Platform::Engine::Transform* transform = directionTransform.Get()) {
    transform->SetLocalEulerAngles(directionTransformStartEular);
  }
  SetDirection(Direction::Right);
  // SetDirection clears the lean only when the direction changes, so a character that already
  // faced right needs this.
  leanValue = 0;
}

// Faces the character by the sign of the x scale alone, leaving the angles to the lean.
// Direction::None keeps the scale as it is but is still remembered, and a change of direction
// drops the lean built up for the old one.
void Self::SetDirection(Direction direction) {
  if (Platform::Engine::Transform* transform = directionTransform.Get()) {
    if (direction == Direction::Right) transform->SetLocalScale({-1, 1, 1});
    if (direction == Direction::Left) transform->SetLocalScale({1, 1, 1});
  }
  if (direction != lastDirection) leanValue = 0;
  lastDirection = direction;
}

// Walk and Idle are kept opposite, here and in PlayIdle, since the transitions between the two
// states each test just one of them.
void Self::PlayWalk() {
  if (auto* animator = Animator()) {
    animator->SetBool(WALKKEY, true);
    animator->SetBool(IDLEKEY, false);
  }
}

void Self::PlayIdle() {
  if (auto* animator = Animator()) {
    animator->SetBool(WALKKEY, false);
    animator->SetBool(IDLEKEY, true);
  }
}

void Self::PlayJump() {
  if (auto* animator = Animator()) animator->SetTrigger(JUMPKEY);
  // Update derives the time since the jump from this point.
  jumpTimePoint = Now();
}

// Clears the lean but sets no hold, so leaning may build up again from the next Update, unlike
// after death, cheer or victory.
void Self::PlayTakeDamage() {
  PlayState(TAKEDAMAGEKEY);
  leanValue = 0;
}

void Self::PlayDeath() {
  PlayState(DEATHKEY);
  StandUpright();
}

void Self::PlayCheer() {
  StandUpright();
  PlayState(CHEERKEY);
}

void Self::PlayVictory() {
  PlayState(VICTORYKEY);
  StandUpright();
}

void Self::SetGrounded(bool grounded) {
  if (auto* animator = Animator()) animator->SetBool(GROUNDEDKEY, grounded);
}

void Self::SetGroundDistance(float distance) { SetFloat(GROUNDDISTANCE, distance); }

void Self::SetLandSpeedMult(float multiplier) { SetFloat(LANDSPEEDMULTKEY, multiplier); }

void Self::SetJumpSpeedMult(float multiplier) { SetFloat(JUMPSPEEDMULTKEY, multiplier); }

void Self::SetMovingTimeCount(float count) { SetFloat(MOVINGTIMECOUNTKEY, count); }

void Self::SetNonGroundedTimeCount(float count) { SetFloat(NONGROUNDEDTIMEKEY, count); }

void Self::SetVelocity(float x, float y) {
  SetFloat(HORIZONTALVELOCITYKEY, x);
  SetFloat(VERTICALVELOCITYKEY, y);
  SetFloat(HORIZONTALABSKEY, std::abs(x));
  SetFloat(VERTICALABSKEY, std::abs(y));
}

void Self::SetHorizontalInputSign(int sign) {
  if (auto* animator = Animator()) animator->SetInteger(HORIZONTALINPUTKEY, sign);
}

void Self::Update() {
  Platform::UI::Animator* animator = Animator();
  if (animator == nullptr) return;
  const float now = Now();
  // Written before the hold is checked, so the time since the jump keeps counting while the
  // character is held upright.
  animator->SetFloat(TIMESINCEJUMPKEY, now - jumpTimePoint);
  if (!(nextTimeLeanReady < now)) return;

  const float vy = animator->GetFloat(VERTICALVELOCITYKEY);
  // The idle flag overrides an input sign that is still set, so an idle character returns to
  // upright.
  const int s = animator->GetBool(IDLEKEY) ? 0 : animator->GetInteger(HORIZONTALINPUTKEY);
  const float dt = FrameTime();
  float limit = 0;
  if (animator->GetBool(GROUNDEDKEY)) {
    // Input adds 16 degrees a second, reaching the limit of 11 after about 0.7 seconds. Without
    // input, a frame of 1/60 second halves the lean, as the factor is 30/60.
    leanValue = s != 0 ? leanValue + static_cast<float>(s) * 16 * dt : Lerp(leanValue, 0, dt * 30);
    limit = groundLeanLimit;
  } else {
    // Falling leans 35 degrees a second towards the facing side. Rising, or standing still in the
    // air, eases back to upright.
    if (vy < 0) {
      leanValue += lastDirection == Direction::Right ? dt * 35 : dt * -35;
    } else {
      leanValue = Lerp(leanValue, 0, dt * 40);
    }
    limit = airLeanLimit;
  }
  // Eases back to the limit instead of snapping, which matters on landing, where the limit drops
  // from 50 to 11. At 60 frames a second, a lean of 31 on the ground becomes 21 in one step.
  if (leanValue > limit || leanValue < -limit)
    leanValue = Lerp(leanValue, std::clamp(leanValue, -limit, limit), dt * 30);
  LerpRotation(leanValue, 1);
}

void Self::LerpRotation(float target, float multiplier) {
  Platform::Engine::Transform* transform = directionTransform.Get();
  if (transform == nullptr) return;
  const float current = EngineAngle(transform->LocalEulerAngles().z);
  const float k = Sign(target) == Sign(current) ? 1.0f : 1.2f;
  const float z = LerpAngle(current, target, k * FrameTime() * 50 * multiplier);
  // x and y are rewritten from the start angles, so the half turn about y is kept and only z
  // follows the lean.
  transform->SetLocalEulerAngles({directionTransformStartEular.x, directionTransformStartEular.y, z});
}

// The multiplier of 1000 pushes the turning factor far past 1 in an ordinary frame, at least 833
// at 1/60 second, and the clamp then lands exactly on 0. The hold makes Update return before it
// leans the transform again.
void Self::StandUpright() {
  leanValue = 0;
  LerpRotation(0, 1000);
  nextTimeLeanReady = Now() + uprightTime;
}

void Self::SetFloat(std::string_view name, float value) {
  if (auto* animator = Animator()) animator->SetFloat(name, value);
}

void Self::PlayState(std::string_view state) {
  if (auto* animator = Animator()) animator->Play(state);
}

}  // namespace TambleEngine::GraphicalInterface
