// The engine-backed game object, the only concrete game object: it wraps one
// engine object (taken from the object pools with the components its
// resources need, or given) with the children that carry its colliders
// ("GeometryObject", child 0, one "LayerObject" per geometry layer) and show
// its sheet ("TambleObject"), and turns the neutral operations into engine
// calls. Every wrapped engine object carries a GameObjectLink back to it.
//
// Construction, the stored form, destruction, cloning and the small engine
// object operations are in GameObject.cpp; transform, body and colliders in
// GameObjectPhysics.cpp; resources, colour, animation and camera in
// GameObjectPresentation.cpp. Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <typeindex>
#include <vector>

#include "engine_objects/GameObject.h"
#include "engine_objects/Native/Utility/ComponentKind.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/render/Vector.h"
#include "foundation/TypeName.h"

namespace Platform::Engine {
class Component;
class SceneObject;
class Transform;
}  // namespace Platform::Engine

namespace Platform::Physics {
class Collider2D;
class Rigidbody2D;
struct Material;
}  // namespace Platform::Physics

namespace Platform::Render {
class MeshRenderer;
class Renderer;
}  // namespace Platform::Render

namespace TambleEngine::DataType::Native {

class Geometry;

namespace Utility {
class Collider2DClient;
class Physics2DClient;
class Rigidbody2DClient;
}  // namespace Utility

class GameObject final : public DataType::GameObject {
public:
  using SceneObject = Platform::Engine::SceneObject;
  using ComponentList = Utility::ComponentList;
  using DataType::GameObject::AddForce;
  using DataType::GameObject::SetVelocity;

  static constexpr const char* className =
      ::TambleEngine::Utility::TypeName<::TambleEngine::DataType::Native::GameObject>();
  // The name of a particle effect's own object.
  static constexpr const char* particleSystemName = "Particle System";
  static constexpr std::size_t colliderClientCount = 10;

  enum class CollisionDetectionMode { Discrete, Continuous };

  // The factory's three ways: with an engine object built at once, without
  // one yet, and around a given engine object (which carries a GameObjectLink).
  GameObject(std::uint32_t guid, std::span<const std::type_index> resourceTypes);
  explicit GameObject(std::uint32_t guid);
  GameObject(std::uint32_t guid, SceneObject& engineObject);
  ~GameObject() override;

  // Makes these the factory's game objects.
  static void Register();
  // The components a resource type needs on the engine object; the level
  // model registers its resource classes (a drawing needs SheetComponents).
  static void RegisterResourceComponents(std::type_index resourceType, ComponentList components);
  static ComponentList SheetComponents();
  // A level camera: camera, audio listener, background, light camera.
  static ComponentList CameraComponents();
  static ComponentList AudioSourceComponents();
  static ComponentList ResourceTypesToComponentTypes(std::span<const std::type_index> resourceTypes);

  std::string_view FullClassName() const override { return className; }

  // --- Stored form and lifecycle ---
  using SuperDataType::Deserialize;
  using SuperDataType::Serialize;
  Json Serialize(BinaryCollection& collection) override;
  void Deserialize(const Json& token, BinaryCollection& collection) override;
  void DeserializeInternalGameObject(const Json& token, BinaryCollection& collection) override;
  void CreateInternalGameObject(std::span<const std::type_index> resourceTypes) override;
  void Destroy() override;
  void Clear() override;
  bool IsCleared() const override;
  std::unique_ptr<DataType::GameObject> Instantiate(std::uint32_t guid) override;
  void PrepareForReuse(std::uint32_t guid) override;

  SceneObject* GetGameObject() const;
  SceneObject* GetTambleObject();
  SceneObject* GetGeometryObject();
  Platform::Physics::Rigidbody2D* GetRigidbody() const;
  bool FetchTambleObject();
  bool FetchGeometryObject();
  void FetchColliderClients();
  void SetName(const std::string& newName) override;
  void SetActive(bool active) override;
  bool IsActive() const override;
  DataType::GameObject* GetParent() const override;
  void SetParent(DataType::GameObject* newParent) override;
  static void CopyPropertyBlock(const SceneObject& source, SceneObject& destination);

  // --- Transform, body and colliders ---
  void SetPhysicsLayer(int layer) override;
  int GetPhysicsLayer() const override;
  bool Simulated() const override;
  void Simulate() override;
  std::unique_ptr<Vector3> GetUpVector() const override;
  void GetUpVector(float& x, float& y, float& z) const override;
  void SetUpVector(const Vector2& up) override;
  std::unique_ptr<Vector3> GetRightVector() const override;
  void GetRightVector(float& x, float& y, float& z) const override;
  std::unique_ptr<Vector3> GetPosition() const override;
  void GetPosition(float& x, float& y, float& z) const override;
  void SetPosition(const Vector3& position) override;
  void SetPosition(float x, float y, float z) override;
  std::unique_ptr<Vector3> GetRotation() const override;
  void GetRotation(float& x, float& y, float& z) const override;
  void SetRotation(const Vector3& rotation) override;
  void SetRotation(float x, float y, float z) override;
  std::unique_ptr<Vector3> GetScale() const override;
  void GetScale(float& x, float& y, float& z) const override;
  void SetScale(const Vector3& scale) override;
  void SetScale(float x, float y, float z) override;
  void GetTambleBoundSize(float& x, float& y) const override;
  Platform::Engine::Vec3 Position() const override;
  Platform::Engine::Vec3 Scale() const override;
  Platform::Engine::Vec3 Velocity() const override;
  void Bounds(Platform::Engine::Vec2& min, Platform::Engine::Vec2& max) const override;
  void AddForce(float x, float y) override;
  std::unique_ptr<Vector3> GetVelocity() const override;
  void GetVelocity(float& x, float& y) const override;
  void SetVelocity(const Vector3& velocity) override;
  void SetVelocity(float x, float y, float z) override;
  float GetAngularVelocity() const override;
  void SetAngularVelocity(float velocity) override;
  void SetKinematic() override;
  void SetStatic() override;
  void SetDynamic() override;
  void SetMass(float value) override;
  void SetLinearDrag(float value) override;
  void SetAngularDrag(float value) override;
  void FreezeRotation(bool freeze) override;
  bool RotationFreezed() const override;
  void ToggleColliders(bool enabled) override;
  void SetPhysics2DMaterial(PhysicsMaterial material) override;
  void GetBounds(std::unique_ptr<Vector2>& min, std::unique_ptr<Vector2>& max) const override;
  // -1: the body's client; 0..9: that geometry layer's; null otherwise.
  Utility::Physics2DClient* GetPhysicsClient(int layer) const;
  void UpdateRigidbodyType();
  void InitializeRigidbody(CollisionDetectionMode mode);
  static bool LoadPhysics2DMaterial(PhysicsMaterial material, Platform::Physics::Material& loaded);

  // The collider part of attaching a sheet: builds the geometry's colliders
  // under the engine object, takes the body when none is held yet and keeps
  // the largest collider size as the sheet size. Nothing when the geometry
  // can make no collider.
  void AttachGeometry(Geometry& geometry, CollisionDetectionMode mode);
  // Gives back what an earlier sheet (of this or of the engine object's
  // earlier user) left under the engine object; no layers afterwards.
  void RemoveSheetChildren();
  // After the objects between the body and its colliders moved or scaled.
  void RefreshColliders();

  // --- Resources, colour, animation and camera ---
  void PlaySound(ISoundResource* sound) override;
  void PlayAnimation(IAnimationResource* animation) override;
  void StopAnimation() override;
  bool StopParticleSystem(Play::Project& project) override;
  bool IsPlayingAnimation() const override;
  void ToggleListener(bool on) override;
  void ToggleCamera(bool on) override;
  void SetCameraOrthoGraphic(float size) override;
  float GetCameraOrthoGraphic() const override;
  std::unique_ptr<Vector2> WorldToScreenPoint(const Vector3& point) const override;
  std::unique_ptr<Vector2> ScreenToWorldPoint(const Vector2& point) const override;
  float GetOrthographicSize() const override;
  void SetOrthographicSize(float size) override;
  void Hide(bool hideGeometry, bool hideGraphics) override;
  void SetTextureScaleOffset(const Vector4& scaleOffset) override;
  void SetColor(const std::string& colorName) override;
  void SetColor(const Vector4& rgb) override;
  std::unique_ptr<Vector4> GetColor() const override;
  void LerpToColor(const std::string& colorName, float duration) override;
  void PunchColor(const std::string& colorName, float timeTo, float timeBack) override;
  void PunchColor(float r, float g, float b, float a, float timeTo, float timeBack) override;
  void LerpColorStop() override;
  void SetTamble(ISheetResource* tamble) override;
  void SetBehavior(IBehaviorResource* behavior) override;
  void SetCamera(ICameraResource* camera) override;
  void SetController(Play::Controller* controller) override;
  void SetAudioSource(Play::AudioSource* audioSource) override;

private:
  Platform::Engine::Transform* GetTransform() const;
  // Takes the engine object's body and its client.
  void TakeRigidbody();
  void Link();
  // The sheet's renderer, looked up when not cached yet; null without sheet.
  Platform::Render::Renderer* SheetRenderer();
  // A colour of the colour table; an unknown name is logged and gives white.
  Platform::Render::Color NamedColor(const std::string& colorName) const;
  // The stored colour, white when unset.
  Platform::Render::Color StoredColor() const;

  Platform::Engine::Handle<SceneObject> gameObject;
  Platform::Engine::Handle<SceneObject> tambleObject;
  Platform::Engine::Handle<SceneObject> geometryObject;
  Platform::Engine::Handle<Platform::Physics::Rigidbody2D> rigidbody;
  std::array<Platform::Engine::Handle<Utility::Collider2DClient>, colliderClientCount> colliderClients;
  Platform::Engine::Handle<Utility::Rigidbody2DClient> rigidbodyClient;
  ComponentList components;
  bool shouldBeRecycled = false;
  // The sheet's renderer and the colour routine; kept by the presentation part.
  Platform::Engine::Handle<Platform::Render::MeshRenderer> meshRenderer;
  Platform::Engine::RoutineHandle lerpColorCo;
  // Reused by Bounds, which runs on every play tick.
  mutable std::vector<Platform::Physics::Collider2D*> boundsColliders;
};

}  // namespace TambleEngine::DataType::Native
