// The transform, body and collider operations of the engine-backed game object.
#include <cmath>
#include <limits>
#include <string>

#include "engine_objects/Creator.h"
#include "engine_objects/Native/GameObject.h"
#include "engine_objects/Native/Geometry.h"
#include "engine_objects/Native/Utility/Collider2DClient.h"
#include "engine_objects/Native/Utility/GameObjectUtility.h"
#include "engine_objects/Native/Utility/Rigidbody2DClient.h"
#include "foundation/Debug.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/MaterialLibrary.h"
#include "platform/physics/Rigidbody2D.h"

namespace TambleEngine::DataType::Native {

using Platform::Engine::Transform;
using Platform::Engine::Vec3;
using Platform::Physics::Collider2D;
using Utility::GameObjectUtility;

namespace {

// Joins the class name, the operation and the sentence, so a failed SetVelocity() logs className,
// then ".SetVelocity: ", then the sentence. The operation is plain text; nothing ties it to the
// method that passes it.
std::string Message(const char* operation, const std::string& sentence) {
  return std::string(GameObject::className) + "." + operation + ": " + sentence;
}

const char* MaterialPath(GameObject::PhysicsMaterial material) {
  switch (material) {
    case GameObject::PhysicsMaterial::Friction: return "Physics2DMaterial/FrictionPhysics2DMaterial";
    case GameObject::PhysicsMaterial::MediumFrictionBouncy: return "Physics2DMaterial/MediumFrictionBouncyPhysics2DMaterial";
    case GameObject::PhysicsMaterial::None: return "Physics2DMaterial/NoFrictionPhysics2DMaterial";
  }
  // A value that no case names leaves the switch and ends here, so that each path returns a
  // string.
  return "";
}

// Gives an object back to its pool; one that no pool takes is not a pool
// object and is destroyed, so it cannot stay behind with live colliders.
void GiveBack(GameObject::SceneObject& object, const char* failure) {
  if (GameObjectUtility::RecycleGameObject(object)) return;
  Debug::LogError(Message("SetTamble", failure));
  GameObjectUtility::DestroyObject(&object);
}

// Reads one Transform value into three floats, or the fallback without a Transform.
void Read(const Transform* transform, Vec3 (Transform::*value)() const, Vec3 fallback, float& x, float& y, float& z) {
  const Vec3 v = transform ? (transform->*value)() : fallback;
  x = v.x, y = v.y, z = v.z;
}

// The vector form of a three-float getter.
template <class Getter>
std::unique_ptr<Vector3> AsVector(Getter getter) {
  // The getter fills these through references; the zeros only give the vector defined values
  // should a getter leave one untouched.
  float x = 0, y = 0, z = 0;
  getter(x, y, z);
  return Creator::Vector3(x, y, z);
}

}  // namespace

// --- Layers and simulation ---

void GameObject::SetPhysicsLayer(int layer) {
  SceneObject* object = gameObject.Get();
  if (!object) return;
  object->SetLayer(layer);
  // The new layer goes three levels deep: this object, its geometry object and that object's
  // direct children, which are the layer objects. The colliders are refreshed last, once all of
  // these carry the new layer.
  if (SceneObject* geometry = GetGeometryObject()) {
    geometry->SetLayer(layer);
    for (std::size_t i = 0; i < geometry->ChildCount(); ++i) geometry->Child(i)->SetLayer(layer);
  }
  RefreshColliders();
}

int GameObject::GetPhysicsLayer() const {
  const SceneObject* object = gameObject.Get();
  return object ? object->Layer() : 0;
}

// A body alone is not enough: with layerCount at 0, as RemoveSheetChildren() leaves it, the answer
// is false even if the body itself still simulates. Simulate() uses the same condition, so it
// cannot switch on an object without collider layers.
bool GameObject::Simulated() const {
  const auto* body = rigidbody.Get();
  return layerCount != 0 && body && body->Simulated();
}

void GameObject::Simulate() {
  if (layerCount == 0) return;
  if (auto* body = rigidbody.Get()) body->SetSimulated(true);
}

// --- Transform ---

std::unique_ptr<Vector3> GameObject::GetUpVector() const {
  return AsVector([this](float& x, float& y, float& z) { GetUpVector(x, y, z); });
}

void GameObject::GetUpVector(float& x, float& y, float& z) const {
  // Without a Transform the result is the world's up axis (0, 1, 0) rather than a zero vector, so
  // a caller still gets a unit direction. GetRightVector() falls back to (1, 0, 0) in the same
  // way.
  Read(GetTransform(), &Transform::Up, Vec3{0, 1, 0}, x, y, z);
}

void GameObject::SetUpVector(const Vector2& up) {
  Transform* transform = GetTransform();
  if (!transform) return;
  transform->SetUp(up.X(), up.Y());
  // The body takes its pose from the Transform here, so the sync has to follow the write; called
  // earlier it would pick up the old direction. SetPosition() and SetRotation() depend on the same
  // order.
  if (auto* body = rigidbody.Get()) body->SyncBodyFromTransform();
}

std::unique_ptr<Vector3> GameObject::GetRightVector() const {
  return AsVector([this](float& x, float& y, float& z) { GetRightVector(x, y, z); });
}

void GameObject::GetRightVector(float& x, float& y, float& z) const {
  Read(GetTransform(), &Transform::Right, Vec3{1, 0, 0}, x, y, z);
}

std::unique_ptr<Vector3> GameObject::GetPosition() const {
  return AsVector([this](float& x, float& y, float& z) { GetPosition(x, y, z); });
}

Vec3 GameObject::Position() const {
  const Transform* transform = GetTransform();
  return transform ? transform->Position() : Vec3{};
}

void GameObject::GetPosition(float& x, float& y, float& z) const {
  Read(GetTransform(), &Transform::Position, Vec3{}, x, y, z);
}

void GameObject::SetPosition(const Vector3& position) { SetPosition(position.X(), position.Y(), position.Z()); }

void GameObject::SetPosition(float x, float y, float z) {
  Transform* transform = GetTransform();
  if (!transform) return;
  transform->SetPosition({x, y, z});
  if (auto* body = rigidbody.Get()) body->SyncBodyFromTransform();
}

std::unique_ptr<Vector3> GameObject::GetRotation() const {
  return AsVector([this](float& x, float& y, float& z) { GetRotation(x, y, z); });
}

void GameObject::GetRotation(float& x, float& y, float& z) const {
  Read(GetTransform(), &Transform::EulerAngles, Vec3{}, x, y, z);
}

void GameObject::SetRotation(const Vector3& rotation) { SetRotation(rotation.X(), rotation.Y(), rotation.Z()); }

void GameObject::SetRotation(float x, float y, float z) {
  Transform* transform = GetTransform();
  if (!transform) return;
  transform->SetEulerAngles({x, y, z});
  if (auto* body = rigidbody.Get()) body->SyncBodyFromTransform();
}

std::unique_ptr<Vector3> GameObject::GetScale() const {
  return AsVector([this](float& x, float& y, float& z) { GetScale(x, y, z); });
}

Vec3 GameObject::Scale() const {
  const Transform* transform = GetTransform();
  // The fallback is 1 on each axis, not 0, so that multiplying by the scale of an object without a
  // Transform changes nothing.
  return transform ? transform->LocalScale() : Vec3{1, 1, 1};
}

void GameObject::GetScale(float& x, float& y, float& z) const {
  Read(GetTransform(), &Transform::LocalScale, Vec3{1, 1, 1}, x, y, z);
}

void GameObject::SetScale(const Vector3& scale) { SetScale(scale.X(), scale.Y(), scale.Z()); }

void GameObject::SetScale(float x, float y, float z) {
  Transform* transform = GetTransform();
  if (!transform) return;
  transform->SetLocalScale({x, y, z});
  // A new scale changes the size of the colliders and not the pose of the body, so the colliders
  // are refreshed and no body sync is made, unlike in the position and rotation setters.
  RefreshColliders();
}

// Gives the size last stored through SetTambleLocalBoundSize(), which comes from the geometry or
// from the mesh bounds. Before any size is stored both values are 0.
void GameObject::GetTambleBoundSize(float& x, float& y) const {
  x = tambleLocalBoundSize ? tambleLocalBoundSize->X() : 0;
  y = tambleLocalBoundSize ? tambleLocalBoundSize->Y() : 0;
}

// --- Velocity and forces ---

// (x, y) acts as an acceleration: the body is pushed with it times its mass.
void GameObject::AddForce(float x, float y) {
  DataType::GameObject::AddForce(x, y);
  if (auto* body = rigidbody.Get()) {
    // The engine divides a force by the mass, so multiplying first cancels it: x = 3 on a body of
    // mass 2 adds a force of 6, which accelerates it by 3. Heavy and light objects thus react
    // alike.
    const float m = body->Mass();
    body->AddForce({x * m, y * m});
  }
}

std::unique_ptr<Vector3> GameObject::GetVelocity() const {
  const Vec3 v = Velocity();
  return Creator::Vector3(v.x, v.y, v.z);
}

Vec3 GameObject::Velocity() const {
  auto* body = rigidbody.Get();
  if (!body) return {};
  const auto v = body->Velocity();
  // The body moves in two dimensions, so z is 0 whatever was passed to SetVelocity().
  return {v.x, v.y, 0};
}

// Stricter than Velocity(): an object with a body but no collider layers reports 0 here, while
// Velocity() still reads the body. Both outputs are written before the early return, so the caller
// gets defined values on that path too.
void GameObject::GetVelocity(float& x, float& y) const {
  x = y = 0;
  auto* body = rigidbody.Get();
  if (layerCount == 0 || !body) return;
  const auto v = body->Velocity();
  x = v.x, y = v.y;
}

void GameObject::SetVelocity(const Vector3& velocity) { SetVelocity(velocity.X(), velocity.Y(), velocity.Z()); }

void GameObject::SetVelocity(float x, float y, float z) {
  auto* body = rigidbody.Get();
  if (!body) return;
  // A static object is an expected refusal and gives a warning. A static body on an object not
  // marked static means that the two have drifted apart, which is an error. Either way neither the
  // base class nor the body receives the velocity.
  if (isStatic) {
    Debug::LogWarning(Message("SetVelocity", "Game object (" + name + ") is static."));
    return;
  }
  if (body->Type() == Platform::Physics::BodyType::Static) {
    Debug::LogError(Message("SetVelocity", "The body of game object (" + name + ") is static although the object is not."));
    return;
  }
  DataType::GameObject::SetVelocity(x, y, z);
  // Only x and y reach the two-dimensional body; z goes to the base class alone.
  body->SetVelocity({x, y});
}

float GameObject::GetAngularVelocity() const {
  auto* body = rigidbody.Get();
  return body ? body->AngularVelocity() : 0;
}

void GameObject::SetAngularVelocity(float velocity) {
  auto* body = rigidbody.Get();
  if (!body) return;
  if (isStatic) {
    Debug::LogWarning(Message("SetAngularVelocity", "Game object (" + name + ") is static."));
    return;
  }
  body->SetAngularVelocity(velocity);
}

// --- Body settings ---

void GameObject::SetKinematic() {
  // The base call comes first because UpdateRigidbodyType() takes no argument and works out the
  // type from the object's own flags. SetStatic() and SetDynamic() follow the same order.
  DataType::GameObject::SetKinematic();
  UpdateRigidbodyType();
}

void GameObject::SetStatic() {
  DataType::GameObject::SetStatic();
  UpdateRigidbodyType();
}

void GameObject::SetDynamic() {
  DataType::GameObject::SetDynamic();
  UpdateRigidbodyType();
}

void GameObject::SetMass(float value) {
  DataType::GameObject::SetMass(value);
  auto* body = rigidbody.Get();
  // Without collider layers the value goes to the base class only and the body is left as it is.
  // The two drag setters apply the same condition, whereas FreezeRotation() needs nothing but a
  // body.
  if (layerCount == 0 || !body) return;
  // A mass that is not positive (-1 is "automatic") leaves the colliders' mass.
  if (value > 0) {
    body->SetMass(value);
  } else {
    body->SetUseAutoMass(true);
  }
}

void GameObject::SetLinearDrag(float value) {
  DataType::GameObject::SetLinearDrag(value);
  if (auto* body = rigidbody.Get(); body && layerCount != 0) body->SetLinearDrag(value);
}

void GameObject::SetAngularDrag(float value) {
  DataType::GameObject::SetAngularDrag(value);
  if (auto* body = rigidbody.Get(); body && layerCount != 0) body->SetAngularDrag(value);
}

void GameObject::FreezeRotation(bool freeze) {
  DataType::GameObject::FreezeRotation(freeze);
  if (auto* body = rigidbody.Get()) body->SetFreezeRotation(freeze);
}

bool GameObject::RotationFreezed() const {
  auto* body = rigidbody.Get();
  return body && body->FreezeRotation();
}

void GameObject::ToggleColliders(bool enabled) {
  SceneObject* object = gameObject.Get();
  if (!object) return;
  for (Collider2D* collider : object->GetComponentsInChildren<Collider2D>(false)) collider->SetEnabled(enabled);
}

// The output is written only on success. On failure it keeps what the caller had in it, so the
// result must be checked first; SetPhysics2DMaterial() does so and leaves the body's current
// material in place.
bool GameObject::LoadPhysics2DMaterial(PhysicsMaterial material, Platform::Physics::Material& loaded) {
  const auto found = Platform::Physics::MaterialLibrary::Load(MaterialPath(material));
  if (!found) {
    Debug::LogError(Message("LoadPhysics2DMaterial", "Unable to find material."));
    return false;
  }
  loaded = *found;
  return true;
}

void GameObject::SetPhysics2DMaterial(PhysicsMaterial material) {
  DataType::GameObject::SetPhysics2DMaterial(material);
  auto* body = rigidbody.Get();
  if (!body) return;
  Platform::Physics::Material loaded;
  if (LoadPhysics2DMaterial(material, loaded)) body->SetSharedMaterial(loaded);
}

void GameObject::GetBounds(std::unique_ptr<Vector2>& min, std::unique_ptr<Vector2>& max) const {
  Platform::Engine::Vec2 low, high;
  Bounds(low, high);
  min = Creator::Vector2(low.x, low.y);
  max = Creator::Vector2(high.x, high.y);
}

// Gives the box around the colliders relative to the object's position. One collider from (2, 1)
// to (4, 5) on an object at (3, 3) gives min (-1, -2) and max (1, 2). Without colliders min stays
// far above max, which is how a caller can recognise an empty result.
void GameObject::Bounds(Platform::Engine::Vec2& min, Platform::Engine::Vec2& max) const {
  constexpr float big = std::numeric_limits<float>::max();
  // The extremes start inverted so that the first collider replaces all four of them.
  float minX = big, minY = big, maxX = -big, maxY = -big;
  if (const SceneObject* object = gameObject.Get()) {
    // The list is a member that is refilled on each call, so two calls on the same object must not
    // overlap.
    object->GetComponentsInChildren(boundsColliders, true);
    for (const Collider2D* collider : boundsColliders) {
      const auto bounds = collider->Bounds();
      minX = std::min(minX, bounds.min.x);
      minY = std::min(minY, bounds.min.y);
      maxX = std::max(maxX, bounds.max.x);
      maxY = std::max(maxY, bounds.max.y);
    }
  }
  const Vec3 position = Position();
  min = {minX - position.x, minY - position.y};
  max = {maxX - position.x, maxY - position.y};
}

// Layer -1 stands for the rigidbody's client and 0 upwards for the collider clients. Any other
// index gives null, and so can a valid index whose handle is empty.
Utility::Physics2DClient* GameObject::GetPhysicsClient(int layer) const {
  if (layer == -1) return rigidbodyClient.Get();
  if (layer < 0 || layer >= static_cast<int>(colliderClientCount)) return nullptr;
  return colliderClients[static_cast<std::size_t>(layer)].Get();
}

void GameObject::UpdateRigidbodyType() {
  // With both flags set no type would be right, so the body keeps the one it had and the conflict
  // is logged. Otherwise static is tested first, then kinematic, and dynamic remains when neither
  // flag is set.
  if (isStatic && kinematic) {
    Debug::LogError(Message("UpdateRigidbody", "Rigidbody can not be static and kinematic."));
    return;
  }
  auto* body = rigidbody.Get();
  if (!body) return;
  using Platform::Physics::BodyType;
  body->SetType(isStatic ? BodyType::Static : kinematic ? BodyType::Kinematic : BodyType::Dynamic);
}

void GameObject::InitializeRigidbody(CollisionDetectionMode mode) {
  auto* body = rigidbody.Get();
  if (!body) {
    Debug::LogError(Message("InitialzeRigidbody", "No rigid body to initialize."));
    return;
  }
  // Gravity is switched off on the body, so the engine adds no downward pull of its own.
  body->SetGravityScale(0);
  body->SetLinearDrag(linearDrag);
  body->SetAngularDrag(angularDrag);
  if (mass > 0) {
    body->SetMass(mass);
  } else {
    body->SetUseAutoMass(true);
  }
  body->SetContinuousCollision(mode == CollisionDetectionMode::Continuous);
  // A pooled body keeps the motion of its earlier user.
  body->SetVelocity({0, 0});
  // Spin is cleared along with the velocity, for the same reason.
  body->SetAngularVelocity(0);
  // These three go through the object's own methods, which also pass the values to the base class
  // or check the flags. They find the body by its handle, so it has to be present before this
  // method runs.
  FreezeRotation(properties.GetLockRotation());
  SetPhysics2DMaterial(physicsMaterial);
  UpdateRigidbodyType();
}

// --- Colliders of a sheet ---

void GameObject::AttachGeometry(Geometry& geometry, CollisionDetectionMode mode) {
  // Without an engine object or a usable geometry nothing changes, so layerCount keeps its value
  // and the object stays without new colliders.
  if (!gameObject || !geometry.CanGenerateCollider()) return;
  geometryObject = geometry.CreateCollider(*this);
  layerCount = static_cast<int>(geometry.GetLayerCount());
  FetchColliderClients();
  // A body that is already there is kept with its settings and motion. The collision mode is
  // therefore applied only when the body is taken here.
  if (!rigidbody) {
    TakeRigidbody();
    InitializeRigidbody(mode);
  }
  const auto size = geometry.GetLocalBoundSize();
  SetTambleLocalBoundSize(size->X(), size->Y());
  // New layer objects come from the pools on the default layer.
  SetPhysicsLayer(GetPhysicsLayer());
  // Refreshed last, after the colliders, the body and the layers are all in place.
  if (auto* client = rigidbodyClient.Get()) client->Refresh();
}

void GameObject::RemoveSheetChildren() {
  SceneObject* object = gameObject.Get();
  if (object) {
    // Runs from the last child to the first, because giving one back can take it out of the list
    // and shift those behind it. With three children the indices are 2, 1, 0; with none the test
    // fails before the body is entered, so the unsigned index never wraps inside it.
    for (std::size_t i = object->ChildCount(); i-- > 0;) {
      SceneObject& child = *object->Child(i);
      if (child.Name() == "TambleObject") {
        GiveBack(child, "Could not recycle tamble object!");
        meshRenderer = {};
      } else if (child.Name() == "GeometryObject") {
        // Works from the inside out: lines first, then their layer, then the geometry object. Each
        // parent is thus handed back only after its children have been, and does not carry them
        // into the pool.
        for (std::size_t j = child.ChildCount(); j-- > 0;) {
          SceneObject& layer = *child.Child(j);
          for (std::size_t k = layer.ChildCount(); k-- > 0;) GiveBack(*layer.Child(k), "Could not recycle line object!");
          GiveBack(layer, "Could not recycle layer object!");
        }
        GiveBack(child, "Could not recycle geometry object!");
      } else if (child.Name() == "LightObject") {
        GiveBack(child, "Could not recycle light object!");
      }
    }
  }
  // The handles are dropped even when there was no engine object to search. A layerCount of 0 also
  // makes Simulated() false and Simulate() do nothing until AttachGeometry() sets it again.
  tambleObject = {};
  geometryObject = {};
  layerCount = 0;
  colliderClients = {};
  if (auto* client = rigidbodyClient.Get()) client->Refresh();
}

void GameObject::RefreshColliders() {
  SceneObject* object = gameObject.Get();
  if (!object) return;
  for (Collider2D* collider : object->GetComponentsInChildren<Collider2D>(true)) collider->Refresh();
}

}  // namespace TambleEngine::DataType::Native
