// The controller of a player character. Stepped once per fixed play step
// by the controller system, before the scripts: it reads the left, right and
// jump buttons, works out ground, roof and wall contact with rays, and sets
// the character's velocity (running, an anticipated and held jump shaped by
// an easing curve, its own gravity, help over ledges and steps, reactions
// to imposed velocities). It keeps the character's health, with a short
// invulnerability after damage, reports defeat to the game session at 0,
// and drives the animation and effects of the character's graphics.
//
// The class, its step, health and graphics are in ControlScheme.cpp; the
// movement routines of the step in ControlSchemeMovement.cpp. Main thread
// only.
#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "engine_objects/Curve.h"
#include "engine_objects/GameObject.h"
#include "engine_objects/LayerHandle.h"
#include "engine_objects/Ray.h"
#include "engine_objects/SuperDataType.h"
#include "engine_objects/Vector2.h"
#include "engine_objects/Vector3.h"
#include "platform/engine/Vec.h"
#include "level/Systems/ControlScheme.h"
#include "level/TagItem.h"
#include "simulation/Control/CharacterControllers.h"
#include "simulation/Scripting/Lua/Api/PlayerServices.h"
#include "foundation/TypeName.h"

namespace TambleEngine::Play {
class Controller;
class Project;
}
namespace TambleEngine::Items {
class ICharacterSkinManager;
}
namespace Platform::Physics {
class Collider2D;
}
namespace TambleEngine::DataType::Native::Utility {
class EffectorObserver;
}

namespace TambleEngine::DataType::Native {

class ControlScheme final : public DataType::ControlScheme,
                            public SuperDataType,
                            public Play::Systems::Api::PlayerControls,
                            private DataType::GameObject::SetVelocityListener,
                            private DataType::GameObject::AddForceListener {
public:
  using SuperDataType::Deserialize;
  using SuperDataType::Serialize;
  using Direction = Play::Control::ICharacterAnimController::Direction;
  using TAG = Play::TagItem::TAG;

  class GraphicsObject;

  static constexpr const char* className = ::TambleEngine::Utility::TypeName<::TambleEngine::DataType::ControlScheme>();

  // The effective values of the movement constants at the speed increase
  // of 0.3 every scheme runs with.
  static constexpr float GROUNDFRONTACC = 170;
  static constexpr float GROUNDBACKACC = 250;
  static constexpr float GROUNDMAXVELOCITY = 10.505f;
  static constexpr float GROUNDEDTHRESHOLD = 0.3f;
  static constexpr float GROUNDRAYRADIUS = 0.49f;
  static constexpr float ROOFTHRESHOLD = 0.05f;
  static constexpr float ROOFRAYRADIUS = 0.05f;
  static constexpr float GROUNDEDMINDOT = 0.5f;
  static constexpr float JUMPCOOLDOWNTIME = 0.15f;
  static constexpr float JUMPMAXDURATION = 0.5316489f;
  static constexpr float JUMPMINDURATION = 0.15f;
  static constexpr float JUMPVELOCITY = 23.25f;
  static constexpr float JUMPANTICIPATIONTIME = 0.05f;
  static constexpr float JUMPANTICIPATIONANIMATIONSPEEDMULT = 1.8f;
  static constexpr float GRAVITYSCALE = 7.15f;
  static constexpr float FALLMAXVELOCITY = -40;
  static constexpr float AIRFRONTACC = 65.5f;
  static constexpr float AIRBACKACC = 196.5f;
  static constexpr float AIRMAXVELOCITY = 11;
  static constexpr float GHOSTDURATION = 0.35f;
  static constexpr float COYOTEDURATION = 0.25f;
  static constexpr float CLIFFHELPMAXVEL = 14;
  static constexpr int MAXNRJUMPS = 1;
  static constexpr float MAXYVELJUMPRESET = 10;
  static constexpr int MAXHEALTH = 3;
  static constexpr float IMMORTALTIME = 0.7f;
  static constexpr float DEFAULTSPEEDINCREASE = 0.3f;

  enum class ValueType : int {
    Fall_Max_Velocity = 0,
    Gravity_Scale = 1,
    Jump_Velocity = 2,
    Jump_Max_Duration = 3,
    Jump_Min_Duration = 4,
    Ground_MaxVelocity = 5,
    Air_MaxVelocity = 6,
    Step_Horizontal = 7,
    Cliff_Help = 8,
  };
  enum class GroundHit : int { Grounded = 0, GroundedLong = 1, InAir = 2 };

  // The scheme of the character on the game object, with graphics from the
  // template at the path.
  ControlScheme(const std::string& templatePath, DataType::GameObject& gameObject);
  ~ControlScheme() override;
  ControlScheme(const ControlScheme&) = delete;
  ControlScheme& operator=(const ControlScheme&) = delete;

  // The controller system's factory: the scheme of a Controller's character.
  static std::unique_ptr<DataType::ControlScheme> Make(Play::Controller& controller, DataType::GameObject& gameObject);

  std::string_view FullClassName() const override { return className; }
  // {"graphicsObject": {"resourcePath"}}.
  Json Serialize(BinaryCollection& collection) override;
  void Deserialize(const Json& token, BinaryCollection& collection) override;
  void Destroy() override { Clear(); }
  void Clear() override;

  // --- Stepping and session ---
  void Update(float time) override;
  void InitGameSession(Play::Project& project);
  void OnStateLoaded() override;
  void OnVictory();

  // --- Commands from scripts ---
  void Damage(int damage) override;
  void SetHealth(int value) override;
  void Signal(const std::string& signal) override;
  void ResetJump();
  void ResetValues();

  // --- Queries ---
  int GetHealth() const override { return health; }
  static int GetStartHealth() { return STARTHEALTH; }
  void ClampHealth();
  bool GetImmortal() const { return accumTime < nextMortalTime; }
  bool IsGrounded() const { return grounded; }
  float GetGroundDistance() const { return groundDistance; }
  float GetGroundedDuration() const { return groundedDuration; }
  DataType::GameObject* GetGameObject() const { return gameObject; }
  int GetXDirection() const { return facesRight.load() ? 1 : -1; }
  int GetYDirection() const { return 0; }
  int GetXMoveDirection() const { return xMoveDirection.load(); }
  int GetYMoveDirection() const { return yMoveDirection.load(); }

  // --- What scripts read, from their workers ---
  bool FacesRight() const override { return facesRight.load(); }
  float XMoveDirection() const override { return static_cast<float>(xMoveDirection.load()); }
  float YVelocity() const override { return yVelocity.load(); }
  bool IsImmortal() const override { return immortal.load(); }
  GraphicsObject* GetGraphicsObject() const { return graphicsObject.get(); }
  // The jump push in progress and how long it has pushed.
  bool IsJumping() const { return jumping; }
  float GetJumpTimer() const { return jumpTimer; }
  static float GetValueAdd(ValueType type);

private:
  // What a cast met, judged for ground, roof and wall tests.
  using Hits = std::vector<DataType::Ray::Hit>;
  using Vec2 = Platform::Engine::Vec2;
  using Vec3 = Platform::Engine::Vec3;

  void OnSetVelocity(float x, float y, float z) override;
  void OnAddForce(float, float) override {}

  void ReadInput(Play::Project* project);
  void UpdateAnimation(Direction facingBefore);
  void ReportHealth();
  void CameraShake(float duration, float magnitude);
  void PlaySound(const std::string& name);
  Play::Control::ICharacterAnimController* Animation() const;
  Play::Control::ICharacterEffectsController* Effects() const;
  Items::ICharacterSkinManager* Skin() const;

  // Movement, in ControlSchemeMovement.cpp.
  void UpdateJumpInput();
  void UpdateGrounded();
  void UpdateRoofed();
  void UpdateJump();
  void UpdateGravity();
  void UpdateHorizontalMovement();
  GroundHit ValidateGroundHitData(Hits& found, float groundedDistance, float& closest);
  bool ValidateOneWayHitData(DataType::Ray::Hit& hit);
  // The colliders under the character's engine object, gathered once per
  // step on the first one-way hit.
  const std::vector<Platform::Physics::Collider2D*>& OwnColliders();
  bool HasGroundTag(DataType::Ray::Hit& hit);
  bool WalledRaycastCheck(int direction);
  void UpdateCliffHorizontal(int direction, float& vy, float& vz);
  void UpdateStepHorizontal(int direction, float& vy, float& vz);
  // The closest hit tagged with the tag, without the character's own one.
  DataType::Ray::Hit* RaycastClosest(Hits& hits, TAG required);
  void SetVelocity(float x, float y, float z);

  bool grounded = true;
  bool groundedLong = true;
  float timeSinceGrounded = 0;
  float timeSinceGroundedLong = 0;
  bool groundedLastFrame = false;
  float groundDistance = 20;
  std::vector<TAG> groundedLayermask = {TAG::Ground, TAG::Environment, TAG::Platform};
  LayerHandle::Layer groundedCullingLayermask = static_cast<LayerHandle::Layer>(
      static_cast<int>(LayerHandle::Layer::DEFAULT) | static_cast<int>(LayerHandle::Layer::TAMBLEENGINE) |
      static_cast<int>(LayerHandle::Layer::DEADLY));
  float groundedAntiStuckLastYPos = 0;
  float groundedAntiStuckNextCheck = 0;
  float antiStuckSamePositionTime = 0;
  float timeSinceGroundedAntiStuck = 0;
  float groundedDuration = 0;
  bool groundedAntiStuck = false;
  float nextMortalTime = 0;
  int health = STARTHEALTH;
  bool roofed = false;
  int jumpCounter = 0;
  std::unique_ptr<DataType::Curve> jumpCurve;
  bool jumpInput = false;
  bool lastJumpInput = false;
  float nextCoyoteTime = 0;
  bool jumping = false;
  float jumpTimer = 0;
  float lastJumpTimePoint = -1;
  float jumpCooldownRefreshTime = 0;
  float jumpAnticipationNextTime = 0;
  bool jumpAnticipationQueued = false;
  float lastAirTime = 0;
  float fallingDuration = 0;
  float lastStepHelpTime = 0;
  float lastSignificantStepHelp = 0;
  bool ghostingActive = false;
  bool gravity = true;
  int horizontalMovement = 0;
  DataType::GameObject* gameObject;
  float deltaTime = 0;
  float accumTime = 0;
  float accumXMovedDistance = 0;
  Vec3 currentVelocity;
  Vec3 lastExternalVelocity;
  bool affectedByExternalVelocity = false;
  bool isRunningUpdate = false;
  float endTimeAffectedByExternalVelocity = 0;
  bool jumpLocked = false;
  float endTimeDisabledJump = 0;
  float currSpeedIncrease = DEFAULTSPEEDINCREASE;
  float movingTimeCount = 0;
  float nextMovingCheck = 0;
  float lastMovingCheckXValue = 0;
  float timeSinceChangingDirection = 0;
  Direction currentDirection = Direction::Right;
  Direction currentMoveDirection = Direction::None;
  std::unique_ptr<GraphicsObject> graphicsObject;
  bool hasInitGameSession = false;
  static constexpr Vec2 up{0, 1};
  static constexpr Vec2 down{0, -1};
  Vec2 origin;
  Vec2 min;
  Vec2 max;
  Vec2 lastFramePos;
  bool firstStep = true;
  float invertedControlsTimePoint = 0;
  // Read by the scripts' workers while the step runs.
  std::atomic<bool> facesRight{true};
  std::atomic<int> xMoveDirection{0};
  std::atomic<int> yMoveDirection{0};
  std::atomic<float> yVelocity{0};
  // GetImmortal as of the latest change of either of its two times.
  std::atomic<bool> immortal{false};
  std::string templatePath;
  std::vector<Platform::Physics::Collider2D*> ownColliders;
  bool ownCollidersFetched = false;
  // Kept between steps so that the casts and the one-way test allocate nothing.
  Hits hits;
  std::vector<Utility::EffectorObserver*> observers;
};

}  // namespace TambleEngine::DataType::Native
