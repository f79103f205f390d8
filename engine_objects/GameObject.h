// The scene object as the level model and the play systems see it: the data
// that belongs to it independent of the engine (guid, blueprint, tag, physics
// settings, restrictions, script layers, colour, sheet size, editor limits,
// destroy countdown, listeners), and the engine API on a scene object as
// virtual operations, implemented by the engine-backed game object.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine_objects/GameObjectResources.h"
#include "engine_objects/IGameObjectResource.h"
#include "engine_objects/Scripting/ObjectScript.h"
#include "engine_objects/Scripting/ObjectStateData.h"
#include "engine_objects/SuperDataType.h"
#include "engine_objects/TagItemFlags.h"
#include "engine_objects/Vector2.h"
#include "engine_objects/Vector3.h"
#include "engine_objects/Vector4.h"
#include "platform/engine/Vec.h"

namespace TambleEngine::Play {
class AudioSource;
class Controller;
class Project;
}  // namespace TambleEngine::Play

namespace TambleEngine::DataType {

class GameObject : public SuperDataType {
public:
  using SuperDataType::Deserialize;
  using SuperDataType::Serialize;
  using TAG = Play::TagItemFlags::TAG;

  static constexpr std::uint32_t noIdentifier = 0xFFFFFFFFu;

  enum class PhysicsMaterial : std::int32_t { Friction = 0, MediumFrictionBouncy = 1, None = 2 };

  // The restriction flags applied to script results.
  class Properties : public ISerializable {
  public:
    Properties() = default;
    Properties(const Properties& other) = default;
    Properties& operator=(const Properties& other) = default;
    static Properties NonRestrictive() { return Properties(); }

    bool GetLockRotation() const { return lockRotation; }
    void SetLockRotation(bool value) { lockRotation = value; }
    bool GetLockX() const { return lockX; }
    void SetLockX(bool value) { lockX = value; }
    bool GetLockY() const { return lockY; }
    void SetLockY(bool value) { lockY = value; }
    bool GetImmortal() const { return immortal; }
    void SetImmortal(bool value) { immortal = value; }

    // {"lockRotation", "lockX", "lockY", "immortal"}; a missing key leaves its flag.
    Json Serialize(BinaryCollection& collection, SerializeAttribute::Flag flag) override;
    void Deserialize(const Json& token, BinaryCollection& collection, SerializeAttribute::Flag flag) override;

  private:
    bool lockRotation = false;
    bool lockX = false;
    bool lockY = false;
    bool immortal = false;
  };

  // The scripts of one collision layer, in order.
  struct ScriptLayer {
    int layerIndex;
    std::vector<std::unique_ptr<Scripting::ObjectScript>> scripts;
  };

  // Layer index to scripts, in the order in which the layers were added.
  class ScriptDictionary {
  public:
    // The layer's list, made (empty, at the end) when the layer is new.
    std::vector<std::unique_ptr<Scripting::ObjectScript>>& operator[](int layerIndex);
    std::vector<std::unique_ptr<Scripting::ObjectScript>>* Find(int layerIndex);
    // Replaces the layer's list by an empty one, keeping the layer's place.
    std::vector<std::unique_ptr<Scripting::ObjectScript>>& Reset(int layerIndex);
    std::size_t Count() const { return layers.size(); }
    void Clear() { layers.clear(); }
    auto begin() { return layers.begin(); }
    auto end() { return layers.end(); }
    auto begin() const { return layers.begin(); }
    auto end() const { return layers.end(); }

  private:
    std::vector<ScriptLayer> layers;
  };

  class SetVelocityListener {
  public:
    virtual ~SetVelocityListener() = default;
    virtual void OnSetVelocity(float x, float y, float z) = 0;
  };

  class AddForceListener {
  public:
    virtual ~AddForceListener() = default;
    virtual void OnAddForce(float x, float y) = 0;
  };

  explicit GameObject(std::uint32_t initialIdentifier) : identifier(initialIdentifier) {}
  ~GameObject() override;
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  // Flag-less stored form; the engine-backed object appends its own keys.
  Json Serialize(BinaryCollection& collection) override;
  void Deserialize(const Json& token, BinaryCollection& collection) override;

  // Engine API: implemented by the engine-backed object unless marked base.
  virtual void DeserializeInternalGameObject(const Json& token, BinaryCollection& collection) = 0;
  virtual void CreateInternalGameObject(std::span<const std::type_index> resourceTypes) = 0;
  virtual void SetPhysicsLayer(int layer) = 0;
  virtual int GetPhysicsLayer() const = 0;
  virtual bool Simulated() const = 0;
  virtual void Simulate() = 0;
  virtual GameObject* GetParent() const = 0;
  virtual void SetParent(GameObject* parent) = 0;
  virtual void PlaySound(ISoundResource* sound) = 0;
  virtual void PlayAnimation(IAnimationResource* animation) = 0;
  virtual void StopAnimation() = 0;
  virtual bool StopParticleSystem(Play::Project& project) = 0;
  virtual bool IsPlayingAnimation() const = 0;
  virtual void ToggleListener(bool on) = 0;
  virtual void ToggleCamera(bool on) = 0;
  virtual void SetCameraOrthoGraphic(float size) = 0;
  virtual float GetCameraOrthoGraphic() const = 0;
  virtual std::unique_ptr<Vector2> WorldToScreenPoint(const Vector3& point) const = 0;
  virtual std::unique_ptr<Vector2> ScreenToWorldPoint(const Vector2& point) const = 0;
  virtual std::unique_ptr<Vector3> GetUpVector() const = 0;
  virtual void GetUpVector(float& x, float& y, float& z) const = 0;
  virtual void SetUpVector(const Vector2& up) = 0;
  virtual std::unique_ptr<Vector3> GetRightVector() const = 0;
  virtual void GetRightVector(float& x, float& y, float& z) const = 0;
  virtual std::unique_ptr<Vector3> GetPosition() const = 0;
  virtual void GetPosition(float& x, float& y, float& z) const = 0;
  virtual void SetPosition(const Vector3& position) = 0;
  virtual void SetPosition(float x, float y, float z) = 0;
  virtual std::unique_ptr<Vector3> GetRotation() const = 0;
  virtual void GetRotation(float& x, float& y, float& z) const = 0;
  virtual void SetRotation(const Vector3& rotation) = 0;
  virtual void SetRotation(float x, float y, float z) = 0;
  virtual std::unique_ptr<Vector3> GetScale() const = 0;
  virtual void GetScale(float& x, float& y, float& z) const = 0;
  virtual void SetScale(const Vector3& scale) = 0;
  virtual void SetScale(float x, float y, float z) = 0;
  virtual void GetTambleBoundSize(float& x, float& y) const = 0;
  // Plain-value forms of the vector reads, for the play tick, which must not
  // allocate: the same values as the vector objects of GetPosition,
  // GetScale, GetVelocity and GetBounds. The base reads them through those;
  // the engine-backed object reads the engine directly.
  virtual Platform::Engine::Vec3 Position() const;
  virtual Platform::Engine::Vec3 Scale() const;
  virtual Platform::Engine::Vec3 Velocity() const;
  virtual void Bounds(Platform::Engine::Vec2& min, Platform::Engine::Vec2& max) const;
  // Base: calls the add-force listeners.
  virtual void AddForce(float x, float y);
  virtual std::unique_ptr<Vector3> GetVelocity() const = 0;
  virtual void GetVelocity(float& x, float& y) const = 0;
  virtual void SetVelocity(const Vector3& velocity) = 0;
  // Base: calls the set-velocity listeners.
  virtual void SetVelocity(float x, float y, float z);
  virtual float GetAngularVelocity() const = 0;
  virtual void SetAngularVelocity(float velocity) = 0;
  virtual bool IsActive() const = 0;
  virtual void SetActive(bool active) = 0;
  virtual void SetName(const std::string& newName) { name = newName; }
  virtual void SetKinematic() {
    kinematic = true;
    isStatic = false;
  }
  virtual void SetStatic() {
    kinematic = false;
    isStatic = true;
  }
  virtual void SetDynamic() {
    kinematic = false;
    isStatic = false;
  }
  virtual void SetMass(float value) { mass = value; }
  virtual void SetLinearDrag(float value) { linearDrag = value; }
  virtual void SetAngularDrag(float value) { angularDrag = value; }
  virtual void FreezeRotation(bool freeze) { properties.SetLockRotation(freeze); }
  virtual bool RotationFreezed() const = 0;
  virtual void ToggleColliders(bool enabled) = 0;
  virtual void SetPhysics2DMaterial(PhysicsMaterial material) { physicsMaterial = material; }
  virtual float GetOrthographicSize() const = 0;
  virtual void SetOrthographicSize(float size) = 0;
  virtual void GetBounds(std::unique_ptr<Vector2>& min, std::unique_ptr<Vector2>& max) const = 0;
  virtual bool IsCleared() const = 0;
  virtual void Hide(bool hideGeometry, bool hideGraphics) = 0;
  virtual void SetTextureScaleOffset(const Vector4& scaleOffset) = 0;
  virtual void SetColor(const std::string& colorName) = 0;
  virtual void SetColor(const Vector4& rgb) = 0;
  // A new vector of the colour; white when the object has none.
  virtual std::unique_ptr<Vector4> GetColor() const = 0;
  // Whether the object has a colour of its own.
  bool HasColor() const { return color != nullptr; }
  virtual void LerpToColor(const std::string& colorName, float duration) = 0;
  virtual void PunchColor(const std::string& colorName, float timeTo, float timeBack) = 0;
  virtual void PunchColor(float r, float g, float b, float a, float timeTo, float timeBack) = 0;
  virtual void LerpColorStop() = 0;
  // Base: a new object with this one's layer count, copies of its scripts,
  // its properties and its resource number.
  virtual std::unique_ptr<GameObject> Instantiate(std::uint32_t guid);
  // Reached through SetResource.
  virtual void SetTamble(ISheetResource* tamble) = 0;
  virtual void SetBehavior(IBehaviorResource* behavior) = 0;
  virtual void SetCamera(ICameraResource* camera) = 0;
  virtual void SetController(Play::Controller* controller) = 0;
  virtual void SetAudioSource(Play::AudioSource* audioSource) = 0;

  std::uint32_t GetIdentifier() const { return identifier; }
  void SetIdentifier(std::uint32_t value) { identifier = value; }
  std::uint32_t GetResourceID() const { return resourceID; }
  void SetResourceID(std::uint32_t value) { resourceID = value; }
  TAG GetTag() const { return tag; }
  void SetTag(TAG value) { tag = value; }
  bool HasCollisionFunction() const { return collisionFunction; }
  void SetCollisionFunction(bool value) { collisionFunction = value; }
  ScriptDictionary& GetScriptDictionary() { return scriptDict; }
  int GetLayerCount() const { return layerCount; }
  const std::string& GetName() const { return name; }
  bool IsKinematic() const { return kinematic; }
  bool GetStatic() const { return isStatic; }
  bool GetDynamic() const { return !isStatic && !kinematic; }
  float GetMass() const { return mass; }
  float GetLinearDrag() const { return linearDrag; }
  float GetAngularDrag() const { return angularDrag; }
  PhysicsMaterial GetSetPhysics2DMaterial() const { return physicsMaterial; }
  int GetDestroyedState() const { return destroyedState; }
  Properties& GetProperties() { return properties; }
  void SetScaleMinMax(float min, float max) {
    scaleMin = min;
    scaleMax = max;
  }
  float GetScaleMin() const { return scaleMin; }
  float GetScaleMax() const { return scaleMax; }
  void SetAssetValue(float value) { assetValue = value; }
  float GetAssetValue() const { return assetValue; }
  // The stored vector itself, or null.
  Vector2* GetTambleLocalBoundSize() const { return tambleLocalBoundSize.get(); }
  void SetTambleLocalBoundSize(float x, float y);
  void SetIdleAnimation(IAnimationResource* animation) { idleAnimation = animation; }
  void PlayIdleAnimation();
  void SetCatchCallbacks(bool value) { catchCallbacks = value; }
  bool GetCatchCallbacks() const { return catchCallbacks; }
  void RegisterOnSetVelocityCallback(SetVelocityListener* listener);
  void UnRegisterOnSetVelocityCallback(SetVelocityListener* listener);
  void RegisterOnAddForceCallback(AddForceListener* listener);
  void UnRegisterOnAddForceCallback(AddForceListener* listener);

  // Destroy countdown: 0 alive, 1 destruction started this frame, removed
  // once HandleDestroy has taken it above 2.
  void StartDestroy();
  bool HandleDestroy();
  bool ToBeDestroyed() const { return destroyedState > 0; }
  bool DestroyedThisFrame() const { return destroyedState == 1; }
  // The scripts go back to their start and the countdown to 0.
  void ResetStates();
  // Destroys every script and empties the layers.
  void ReleaseScripts();
  // Hands the resource to its Set operation; logs an error for a class
  // without one and changes nothing.
  void SetResource(IGameObjectResource& resource);
  // A recycled object handed out again takes the identifier asked for; the
  // engine-backed object also drops what its physics clients cached.
  virtual void PrepareForReuse(std::uint32_t guid) { identifier = guid; }

  // Script state exchange, main thread only. Differences up to stateTolerance
  // are not applied.
  static constexpr float stateTolerance = 0.001f;
  // Overwrites the record's transform, velocity, direction, identity and flag fields.
  void FillState(Scripting::ObjectStateData& state);
  // Applies the record under the object's own restrictions.
  void SetToState(Scripting::ObjectStateData& state) { SetToState(state, properties); }
  // Applies the record under the given restrictions; locked axes are written
  // back into the record.
  void SetToState(Scripting::ObjectStateData& state, const Properties& target);
  // The parts of a summed change that can move the object: a part left out
  // of AddStateChange's groups sets nothing, so its fields need not be read.
  enum StateGroup : std::uint8_t {
    statePosition = 1,
    stateRotation = 2,
    stateScale = 4,
    stateVelocity = 8,
    allStateGroups = 15,
  };
  static std::uint8_t ChangedStateGroups(const Scripting::ObjectStateData& change);
  // Adds a script step's summed change to the object as it is now: what
  // FillState, Add of the change and SetToState would do, without reading
  // what those do not use. Groups may leave out what ChangedStateGroups
  // says the change cannot move.
  void AddStateChange(const Scripting::ObjectStateData& change, std::uint8_t groups = allStateGroups);

protected:
  Properties properties;
  TAG tag = static_cast<TAG>(0);
  GameObject* parent = nullptr;
  ScriptDictionary scriptDict;
  int layerCount = 0;
  std::uint32_t identifier;
  std::uint32_t resourceID = noIdentifier;
  bool kinematic = false;
  bool isStatic = false;
  float mass = -1;
  float linearDrag = 0;
  float angularDrag = 0;
  int destroyedState = 0;
  PhysicsMaterial physicsMaterial = PhysicsMaterial::Friction;
  bool collisionFunction = false;
  IAnimationResource* idleAnimation = nullptr;
  std::unique_ptr<Vector4> color;  // none: no colour of its own
  std::unique_ptr<Vector2> tambleLocalBoundSize;
  bool catchCallbacks = true;
  std::optional<std::vector<SetVelocityListener*>> onSetVelocityCallbackList;
  std::optional<std::vector<AddForceListener*>> onAddForceCallbackList;
  float scaleMin = 3;
  float scaleMax = 14;
  float assetValue = 0;
  std::string name;
};

}  // namespace TambleEngine::DataType
