/*
 * Runs the player character step by step: health, input, jump timing, animation and reactions to
 * pushes from outside. The constructor attaches the graphics and registers for velocity and force
 * callbacks; Clear undoes both. Each Update first deals with a dead character, then reads input
 * and ground contact, animates, and goes on to jump, gravity and horizontal movement. Nearly all
 * timing compares accumTime with stored end times, so the clock has to advance before those are
 * read. Between updates, Damage, Signal and OnSetVelocity change the same state, and the next step
 * picks it up.
 */
#include "simulation/Control/ControlScheme.h"

#include <algorithm>
#include <cmath>

#include "engine_objects/Creator.h"
#include "engine_objects/Ray.h"
#include "foundation/Profiler.h"
#include "level/Controller.h"
#include "level/GameSession.h"
#include "level/Project.h"
#include "level/Systems/PlaySystems.h"
#include "platform/engine/Transform.h"
#include "shell/scenes/SceneHandler.h"
#include "simulation/Control/CharacterSkinManager.h"
#include "simulation/Control/GraphicsObject.h"
#include "simulation/Control/PlayerPresentation.h"

namespace TambleEngine::DataType::Native {

using Play::Control::PlayerPresentation;

ControlScheme::ControlScheme(const std::string& initialTemplatePath, DataType::GameObject& initialGameObject)
    : jumpCurve(Creator::Curve(Curve::CurveType::JUMP)),
      gameObject(&initialGameObject),
      templatePath(initialTemplatePath) {
  graphicsObject = std::make_unique<GraphicsObject>(initialTemplatePath);
  graphicsObject->SetParent(initialGameObject);
  if (auto* animation = Animation()) animation->SetJumpSpeedMult(JUMPANTICIPATIONANIMATIONSPEEDMULT);
  // From here on the game object calls back into this scheme, until Clear takes both registrations
  // off.
  initialGameObject.RegisterOnSetVelocityCallback(this);
  initialGameObject.RegisterOnAddForceCallback(this);
  accumXMovedDistance = 0;
  if (GraphicalInterface::SceneHandler::CurrentSceneIndex() != GraphicalInterface::SceneHandler::SceneIndex::EDIT) {
    PlayerPresentation::Current().SetShadowsActive(true);
  }
  health = STARTHEALTH;
  ClampHealth();
  ReportHealth();
  graphicsObject->Clear();
  hasInitGameSession = false;
}

ControlScheme::~ControlScheme() {
  // A scheme released without Destroy still gives its graphics back.
  if (graphicsObject) graphicsObject->Destroy();
}

std::unique_ptr<DataType::ControlScheme> ControlScheme::Make(Play::Controller& controller,
                                                            DataType::GameObject& gameObject) {
  return std::make_unique<ControlScheme>(controller.GetPrefabPath().value_or(std::string()), gameObject);
}

Json ControlScheme::Serialize(BinaryCollection& collection) {
  // A stand-by graphics object built from the template path, so that a scheme whose graphics Clear
  // has released still writes the same key.
  GraphicsObject stored(templatePath);
  return Json{{"graphicsObject", graphicsObject ? graphicsObject->Serialize(collection) : stored.Serialize(collection)}};
}

void ControlScheme::Deserialize(const Json& token, BinaryCollection& collection) {
  if (token.is_object() && token.contains("graphicsObject") && graphicsObject) {
    graphicsObject->Deserialize(token["graphicsObject"], collection);
  }
}

void ControlScheme::Clear() {
  health = STARTHEALTH;
  ClampHealth();
  // Reported while the graphics still exist, because ReportHealth takes another route once they
  // are gone.
  ReportHealth();
  if (graphicsObject) {
    graphicsObject->Destroy();
    graphicsObject.reset();
  }
  nextMortalTime = 0;
  immortal = false;
  if (gameObject != nullptr) {
    gameObject->UnRegisterOnSetVelocityCallback(this);
    gameObject->UnRegisterOnAddForceCallback(this);
  }
}

// --- Session ---

void ControlScheme::InitGameSession(Play::Project& project) {
  // Update calls this on every step, so the flag keeps the victory callback from being added again
  // and again.
  if (hasInitGameSession) return;
  if (Play::Player::GameSession* session = project.GetGameSession()) {
    session->AddOnVictory([this] { OnVictory(); }, static_cast<const DataType::ControlScheme*>(this));
  }
  if (graphicsObject) graphicsObject->InitGameSession();
  PlayerPresentation::Current().SetShadowsActive(true);
  hasInitGameSession = true;
}

void ControlScheme::OnStateLoaded() {
  health = MAXHEALTH;
  ReportHealth();
  if (graphicsObject) graphicsObject->Clear();
}

void ControlScheme::OnVictory() {
  if (!graphicsObject) return;
  health = STARTHEALTH;
  ClampHealth();
  ReportHealth();
  if (auto* animation = Animation()) animation->PlayVictory();
  if (auto* effects = Effects()) effects->PlayVictoryEffect();
  PlaySound("Player_Win");
  graphicsObject->Clear();
}

// --- Commands ---

void ControlScheme::Damage(int damage) {
  // Zero damage, or a hit while immortal, only plays the effect: health, camera and jump stay
  // untouched. Negative damage passes this test and heals.
  if (damage == 0 || (damage >= 1 && GetImmortal())) {
    if (auto* effects = Effects()) effects->PlayTakeDamage();
    return;
  }
  const int before = health;
  // The clamp stops at both ends: health 1 with damage 3 ends at 0, and healing cannot pass
  // MAXHEALTH.
  health = std::clamp(health - damage, 0, MAXHEALTH);
  if (graphicsObject) ReportHealth();
  CameraShake(0.3f, 0.2f);
  // Healing, or a hit at health 0, stops here and so brings no immortal time, no flash and no jump
  // reset.
  if (health >= before) return;
  nextMortalTime = accumTime + IMMORTALTIME;
  immortal = GetImmortal();
  if (auto* animation = Animation()) animation->PlayTakeDamage();
  if (auto* skin = Skin()) skin->IndicateTakeDamage();
  if (auto* effects = Effects()) effects->PlayTakeDamage();
  ResetJump();
}

void ControlScheme::SetHealth(int value) {
  health = std::clamp(value, 0, MAXHEALTH);
  if (graphicsObject) ReportHealth();
}

void ControlScheme::Signal(const std::string& signal) {
  if (signal == "InvertedControls") {
    // Counted from now, so a second signal during the effect restarts the 2 seconds instead of
    // adding to them.
    invertedControlsTimePoint = accumTime + 2;
  } else if (signal == "ResetJump") {
    ResetJump();
  }
}

void ControlScheme::ResetJump() {
  timeSinceGrounded = 0;
  timeSinceGroundedLong = 0;
  jumpCounter = 0;
  jumpCooldownRefreshTime = 0;
  jumpAnticipationQueued = false;
  ghostingActive = false;
  jumping = false;
}

// Moves the last step's jump input aside before ReadInput sets the new one. Without it a held key
// could not be told from a fresh press.
void ControlScheme::ResetValues() {
  lastJumpTimePoint = -1;
  lastJumpInput = jumpInput;
  jumpInput = false;
}

void ControlScheme::ClampHealth() { health = std::clamp(health, 0, MAXHEALTH); }

float ControlScheme::GetValueAdd(ValueType type) {
  const float s = DEFAULTSPEEDINCREASE;
  switch (type) {
    case ValueType::Fall_Max_Velocity: return -18 * s;
    case ValueType::Gravity_Scale: return 4.29f * s;
    case ValueType::Jump_Velocity: return 12.09f * s;
    // The two durations get shorter as s grows, but each reduction has a ceiling. At s = 1 this
    // one is about -0.133, and from about s = 2 it stays near -0.266.
    case ValueType::Jump_Max_Duration: return -std::min(0.13291222f * s, 0.26582444f);
    case ValueType::Jump_Min_Duration: return -std::min(0.0375f * s, 0.075f);
    case ValueType::Ground_MaxVelocity: return 6.303f * s;
    case ValueType::Air_MaxVelocity: return 7.7f * s;
    case ValueType::Step_Horizontal: return 85 * s;
    case ValueType::Cliff_Help: return 1.4f * s;
  }
  return 0;
}

// --- The step ---

void ControlScheme::Update(float time) {
  Play::Project* project = Play::Project::GetPlayingProject();
  if (project != nullptr) InitGameSession(*project);

  // A dead character does not get past this block, so accumTime stands still and no input is read.
  // The block repeats on each update until health is above 0 again.
  if (health <= 0) {
    gameObject->SetVelocity(0, 0, 0);
    float x = 0, y = 0, z = 0;
    gameObject->GetPosition(x, y, z);
    if (Platform::Engine::Transform* root = graphicsObject ? graphicsObject->GetTransform() : nullptr) {
      root->SetPosition({x, y, 1});
    }
    if (project != nullptr && project->GetGameSession() != nullptr) project->GetGameSession()->SetDefeatGameOver();
    if (auto* animation = Animation()) animation->PlayDeath();
    if (auto* effects = Effects()) effects->PlayDeath();
    if (graphicsObject) graphicsObject->ResetTrail();
    return;
  }

  Profiler::BeginSample("Get Position");
  origin = gameObject->Position().XY();
  // Makes the first step measure no distance; otherwise the way from the default position to the
  // spawn point would count as movement.
  if (firstStep) lastFramePos = origin;
  firstStep = false;
  accumXMovedDistance += std::abs(origin.x - lastFramePos.x);
  Profiler::EndSample();

  Profiler::BeginSample("Get Bounds");
  gameObject->Bounds(min, max);
  Profiler::EndSample();

  // While this is set OnSetVelocity returns at once, so velocities the step itself sets are not
  // taken for pushes from outside.
  isRunningUpdate = true;
  ownCollidersFetched = false;
  ResetValues();
  deltaTime = time;
  accumTime += time;
  immortal = GetImmortal();

  Profiler::BeginSample("Set Parent");
  if (graphicsObject) graphicsObject->SetParent(*gameObject);
  Profiler::EndSample();

  Profiler::BeginSample("Get Velocity");
  currentVelocity = gameObject->Velocity();
  Profiler::EndSample();

  // Taken before ReadInput can change the direction, as the turn timer below compares the two.
  const Direction facingBefore = currentDirection;
  ReadInput(project);
  if (auto* effects = Effects()) {
    effects->SetInvertedControlsTimeLeft(invertedControlsTimePoint - accumTime);
    effects->SetImmortalActive(GetImmortal());
  }
  // Both flags are worked out afresh from their end times on each step, so they lapse without
  // anyone clearing them.
  affectedByExternalVelocity = accumTime < endTimeAffectedByExternalVelocity;
  jumpLocked = accumTime < endTimeDisabledJump;

  UpdateJumpInput();
  UpdateGrounded();
  UpdateRoofed();
  // Ground contact ends the memory of an outside push, so this has to follow UpdateGrounded.
  if (grounded) lastExternalVelocity = {};

  timeSinceChangingDirection = currentDirection == facingBefore ? timeSinceChangingDirection + time : 0;
  UpdateAnimation(facingBefore);

  UpdateJump();
  UpdateGravity();
  UpdateHorizontalMovement();

  if (auto* animation = Animation()) {
    if (std::abs(currentVelocity.x) > 0.01f || horizontalMovement != 0) {
      animation->PlayWalk();
      animation->SetDirection(currentDirection);
    } else {
      animation->PlayIdle();
    }
    // A recent step help still counts as grounded for 0.3 seconds, for the animation only; the
    // field grounded is not changed.
    animation->SetGrounded(groundedLong || groundedAntiStuck || accumTime < lastStepHelpTime + 0.3f);
    animation->SetGroundDistance(groundDistance);
  }

  isRunningUpdate = false;
  // Saved only now, because UpdateAnimation has to see the previous step's value to detect a
  // landing. Likewise lastFramePos feeds the distance measured at the start of the next step.
  groundedLastFrame = grounded;
  lastFramePos = gameObject->Position().XY();
  facesRight = currentDirection == Direction::Right;
  xMoveDirection = currentMoveDirection == Direction::Right ? 1 : currentMoveDirection == Direction::Left ? -1 : 0;
  const float vy = currentVelocity.y;
  yMoveDirection = vy > 0 ? 1 : vy < 0 ? -1 : 0;
  yVelocity = vy;
}

// Without a project or script system nothing counts as pressed. When left and right are both held,
// left wins.
void ControlScheme::ReadInput(Play::Project* project) {
  const Play::Systems::ScriptSystem* scripts = project != nullptr ? project->GetScriptSystem() : nullptr;
  const bool jump = scripts != nullptr && scripts->input.up.load();
  const bool left = scripts != nullptr && scripts->input.left.load();
  const bool rightHeld = scripts != nullptr && scripts->input.right.load();
  if (jump) {
    jumpInput = true;
    // Only a fresh press after the cooldown opens this window; holding the key does not prolong
    // it.
    if (!lastJumpInput && jumpCooldownRefreshTime < accumTime) nextCoyoteTime = accumTime + COYOTEDURATION;
  }
  if (left) {
    currentDirection = Direction::Left;
    horizontalMovement = -1;
    currentMoveDirection = Direction::Left;
  } else if (rightHeld) {
    currentDirection = Direction::Right;
    horizontalMovement = 1;
    currentMoveDirection = Direction::Right;
  } else {
    // The facing in currentDirection is left alone, so a character that stops keeps looking the
    // way it last went.
    horizontalMovement = 0;
    currentMoveDirection = Direction::None;
  }
  // Has to come after the branches above, which assign the sign. Only the movement is turned
  // round; both direction fields keep the side of the pressed key.
  if (accumTime < invertedControlsTimePoint) horizontalMovement = -horizontalMovement;
}

void ControlScheme::UpdateAnimation(Direction) {
  if (!grounded) {
    // The longer the time off the ground, the slower the landing animation: 0.2 seconds gives 5 -
    // 1.2 = 3.8, and from about 0.37 seconds on it stays at 2.8.
    if (auto* animation = Animation()) animation->SetLandSpeedMult(std::max(2.8f, 5 - 6 * timeSinceGrounded));
  } else if (!groundedLastFrame && lastAirTime > 0.5f) {
    if (auto* effects = Effects()) effects->PlayLandEffect();
    PlaySound("Player_Land");
  }
  if (auto* animation = Animation()) {
    if (grounded && horizontalMovement == 0) {
      // Standing without input reports zero, so leftover physical velocity does not reach the
      // animation.
      animation->SetVelocity(0, 0);
    } else {
      animation->SetVelocity(currentVelocity.x, currentVelocity.y);
    }
    animation->SetNonGroundedTimeCount(std::min(timeSinceGroundedLong, timeSinceGroundedAntiStuck));
    animation->SetHorizontalInputSign(horizontalMovement);
    if (timeSinceChangingDirection > 0.4f) animation->SetMovingTimeCount(movingTimeCount);
  }
  // Movement is sampled every 0.35 seconds rather than on each step. The distance covered since
  // the last sample must exceed 0.01, so slight jitter does not count as moving.
  if (accumTime > nextMovingCheck) {
    const bool moved = timeSinceGrounded < 0.7f && std::abs(accumXMovedDistance - lastMovingCheckXValue) > 0.01f;
    movingTimeCount = moved || timeSinceChangingDirection > 0.4f ? movingTimeCount + 0.35f : 0;
    lastMovingCheckXValue = accumXMovedDistance;
    nextMovingCheck = accumTime + 0.35f;
  }
}

// --- Velocities imposed from outside ---

void ControlScheme::OnSetVelocity(float x, float y, float z) {
  if (isRunningUpdate) return;
  float vx = 0, vy = 0;
  gameObject->GetVelocity(vx, vy);
  const float size = x * x + y * y + z * z;
  // Compares squared speeds: a value that hardly differs from the object's present speed is not
  // treated as a new push.
  if (std::abs(size - (vx * vx + vy * vy)) < 0.1f) return;
  const float m = std::sqrt(size);
  if (m < 8) return;
  gameObject->SetPhysics2DMaterial(DataType::GameObject::PhysicsMaterial::None);
  lastExternalVelocity = {x, y, z};
  // The shake grows with the push up to a speed of 110. At 55, k is 0.5, which gives 0.075 seconds
  // at magnitude 0.24.
  const float k = std::min(1.0f, m / 110);
  CameraShake(0.15f * k, 0.48f * k);
  // The push lasts in proportion to its speed: 35 gives 0.25 seconds, and the jump lock below
  // takes 0.7 of that, 0.175 seconds.
  const float t = m / 70 * 0.5f;
  // End times only move later, so a weak push cannot cut short a stronger one still running.
  if (accumTime + t > endTimeAffectedByExternalVelocity) {
    endTimeAffectedByExternalVelocity = accumTime + t;
    affectedByExternalVelocity = true;
  }
  if (y > 21) ResetJump();
  if (accumTime + 0.7f * t > endTimeDisabledJump) {
    endTimeDisabledJump = accumTime + 0.7f * t;
    jumping = false;
  }
}

// --- Around the scheme ---

void ControlScheme::ReportHealth() {
  if (graphicsObject) {
    graphicsObject->SignalHealthChanged(health);
  } else {
    PlayerPresentation::Current().OnHealthChanged(health);
  }
}

void ControlScheme::CameraShake(float duration, float magnitude) {
  Play::Project* project = Play::Project::GetPlayingProject();
  if (project != nullptr && project->GetCameraSystem() != nullptr) {
    project->GetCameraSystem()->CameraShake(duration, magnitude);
  }
}

void ControlScheme::PlaySound(const std::string& name) { PlayerPresentation::Current().PlaySound(name); }

// Null once Clear has released the graphics, as with Effects and Skin below, so every caller has
// to test the result.
Play::Control::ICharacterAnimController* ControlScheme::Animation() const {
  return graphicsObject ? graphicsObject->GetAnimationController() : nullptr;
}

Play::Control::ICharacterEffectsController* ControlScheme::Effects() const {
  return graphicsObject ? graphicsObject->GetEffectController() : nullptr;
}

Items::ICharacterSkinManager* ControlScheme::Skin() const {
  return graphicsObject ? graphicsObject->GetSkinManager() : nullptr;
}

}  // namespace TambleEngine::DataType::Native
