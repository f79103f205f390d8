/*
 * Ties a neutral game object to one engine object, from taking it out of the pools to giving it
 * back. The engine object, its body and its named children are held as handles that may be empty,
 * so most operations look the object up first and do nothing without it. Link writes the way back
 * from engine object to wrapper and has to run whenever the wrapper gets another engine object.
 * The component list an object was made with is kept, because recycling hands it back under that
 * same list. Destroy must come before the wrapper is dropped; the destructor only logs.
 */
#include "engine_objects/Native/GameObject.h"

#include <stdexcept>
#include <string>
#include <unordered_map>

#include "engine_objects/Creator.h"
#include "engine_objects/Native/Utility/Collider2DClient.h"
#include "engine_objects/Native/Utility/EngineObjectCopy.h"
#include "engine_objects/Native/Utility/GameObjectLink.h"
#include "engine_objects/Native/Utility/GameObjectUtility.h"
#include "engine_objects/Native/Utility/Rigidbody2DClient.h"
#include "foundation/Debug.h"
#include "foundation/JUtility.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/MeshRenderer.h"

namespace TambleEngine::DataType::Native {

using Platform::Engine::Transform;
using Utility::GameObjectUtility;
using TambleEngine::Utility::JUtility;
namespace Kinds = Utility::Kinds;

namespace {

// Built on the first call, so resource types can be registered during static initialisation,
// whatever the order of the source files.
std::unordered_map<std::type_index, GameObject::ComponentList>& ResourceComponents() {
  static std::unordered_map<std::type_index, GameObject::ComponentList> table;
  return table;
}

std::string Message(const char* operation, const std::string& sentence) {
  return std::string(GameObject::className) + "." + operation + ": " + sentence;
}

// A stored vector member, or the zero vector when it is missing.
template <class Vector, class Make>
std::unique_ptr<Vector> ReadVector(const Json& token, const char* key, BinaryCollection& collection, Make make) {
  std::unique_ptr<Vector> vector = make();
  if (const Json* member = JUtility::OptionalObject(token, key)) vector->Deserialize(*member, collection);
  return vector;
}

}  // namespace

// --- Construction ---

GameObject::GameObject(std::uint32_t guid, std::span<const std::type_index> resourceTypes)
    : DataType::GameObject(guid) {
  // During construction this virtual call runs this class's own version, which is also the last
  // one since the class is final.
  CreateInternalGameObject(resourceTypes);
}

GameObject::GameObject(std::uint32_t guid) : DataType::GameObject(guid) {}

// shouldBeRecycled stays false here, so an engine object that was handed in is destroyed by
// Destroy and does not enter the pools.
GameObject::GameObject(std::uint32_t guid, SceneObject& engineObject) : DataType::GameObject(guid) {
  gameObject = &engineObject;
  Link();
  FetchColliderClients();
}

// Destroy and Clear both empty the handle, so a set handle means neither was called. The engine
// object is not given back here.
GameObject::~GameObject() {
  if (gameObject) {
    Debug::LogError(Message("~Finalizer",
                            "DataType was finalized without being destroyed. Call the Destroy method before losing "
                            "reference to the object."));
  }
}

// Has to run before Instantiate is used, which throws when the factory makes game objects of
// another class.
void GameObject::Register() {
  Creator::RegisterGameObjects({
      [](std::uint32_t guid, std::span<const std::type_index> types) {
        return std::unique_ptr<DataType::GameObject>(std::make_unique<GameObject>(guid, types));
      },
      [](std::uint32_t guid) { return std::unique_ptr<DataType::GameObject>(std::make_unique<GameObject>(guid)); },
  });
}

// Registering a type again replaces its earlier list.
void GameObject::RegisterResourceComponents(std::type_index resourceType, ComponentList list) {
  ResourceComponents()[resourceType] = std::move(list);
}

GameObject::ComponentList GameObject::SheetComponents() { return {Kinds::Rigidbody2D(), Kinds::Rigidbody2DClient()}; }

GameObject::ComponentList GameObject::CameraComponents() {
  return {Kinds::Camera(), Kinds::AudioListener(), Kinds::CameraMeshController(), Kinds::LightCamera()};
}

GameObject::ComponentList GameObject::AudioSourceComponents() { return {Kinds::AudioSource()}; }

GameObject::ComponentList GameObject::ResourceTypesToComponentTypes(std::span<const std::type_index> resourceTypes) {
  // The link kind leads each list, so a created object has its GameObjectLink without Link adding
  // one. Lists are appended in the order of the types and not merged: a type registered with
  // SheetComponents followed by one with AudioSourceComponents gives 1 + 2 + 1 = 4 entries, and a
  // kind named by two types appears twice. Unregistered types add nothing.
  ComponentList list{Kinds::GameObjectLink()};
  const auto& table = ResourceComponents();
  for (const std::type_index& type : resourceTypes) {
    const auto found = table.find(type);
    if (found != table.end()) list.insert(list.end(), found->second.begin(), found->second.end());
  }
  return list;
}

void GameObject::CreateInternalGameObject(std::span<const std::type_index> resourceTypes) {
  // A second call would leave the first engine object behind.
  if (gameObject) {
    // The components member still describes the old object at this point, so it must not be
    // replaced before the object went back. An object that is not for the pools, or that they
    // refuse, is destroyed.
    if (!shouldBeRecycled || !GameObjectUtility::RecycleGameObject(*gameObject, components)) {
      GameObjectUtility::DestroyObject(gameObject.Get());
    }
  }
  components = ResourceTypesToComponentTypes(resourceTypes);
  gameObject = GameObjectUtility::CreateGameObject("Game Object ", nullptr, components);
  shouldBeRecycled = true;
  // These handles point into the previous engine object. The fetch methods look up a child only
  // when its handle is empty, so a stale one would keep being returned.
  rigidbody = {};
  rigidbodyClient = {};
  tambleObject = {};
  geometryObject = {};
  Link();
}

// Points the engine object's link at this wrapper, replacing any earlier owner. The component is
// added when missing, as it can be on an engine object that was handed in.
void GameObject::Link() {
  SceneObject* object = gameObject.Get();
  if (!object) return;
  auto* link = object->GetComponent<Utility::GameObjectLink>();
  if (!link) link = &object->AddComponent<Utility::GameObjectLink>();
  link->link = this;
}

// Takes the body and its client together so that both belong to the same engine object. Without an
// engine object the held handles stay as they are.
void GameObject::TakeRigidbody() {
  SceneObject* object = gameObject.Get();
  if (!object) return;
  rigidbody = object->GetComponent<Platform::Physics::Rigidbody2D>();
  rigidbodyClient = object->GetComponent<Utility::Rigidbody2DClient>();
}

// --- Stored form ---

Json GameObject::Serialize(BinaryCollection& collection) {
  Json object = DataType::GameObject::Serialize(collection);
  SceneObject* engineObject = gameObject.Get();
  if (!engineObject) {
    // The key marks a wrapper without an engine object; loading tests only that it is present. The
    // fields of the base class are kept beside it.
    object["none"] = "";
    return object;
  }
  float x = 0, y = 0, z = 0;
  object["name"] = name;
  object["active"] = engineObject->ActiveSelf();
  GetPosition(x, y, z);
  object["position"] = Creator::Vector3(x, y, z)->Serialize(collection);
  GetRotation(x, y, z);
  object["rotation"] = Creator::Vector3(x, y, z)->Serialize(collection);
  GetScale(x, y, z);
  object["scale"] = Creator::Vector3(x, y, z)->Serialize(collection);
  object["physicsLayer"] = GetPhysicsLayer();
  // Velocities are written only while a body is held, and loading takes a missing "velocity" as
  // nothing to restore.
  if (Platform::Physics::Rigidbody2D* body = rigidbody.Get()) {
    const auto velocity = body->Velocity();
    object["velocity"] = Creator::Vector2(velocity.x, velocity.y)->Serialize(collection);
    object["angularVelocity"] = body->AngularVelocity();
  }
  return object;
}

// Reads only what the base class stores; the name, transform and velocities are applied in
// DeserializeInternalGameObject.
void GameObject::Deserialize(const Json& token, BinaryCollection& collection) {
  DataType::GameObject::Deserialize(token, collection);
}

void GameObject::DeserializeInternalGameObject(const Json& token, BinaryCollection& collection) {
  if (token.is_object() && token.contains("none")) {
    Debug::Log(Message("Deserialize", "Loading null game object."));
    // What the wrapper held goes back rather than being left behind.
    if (SceneObject* held = gameObject.Get()) {
      // Same rule as in CreateInternalGameObject: back to the pools if it came from there and they
      // accept it, otherwise destroyed.
      if (!shouldBeRecycled || !GameObjectUtility::RecycleGameObject(*held, components)) {
        GameObjectUtility::DestroyObject(held);
      }
    }
    gameObject = {};
    return;
  }
  SceneObject* engineObject = gameObject.Get();
  // Nothing is created here, so an engine object must be in place already or the token is ignored.
  if (!engineObject) return;
  std::string storedName = "Unnamed";
  JUtility::Get(token, "name", storedName);
  SetName(storedName);
  Link();
  bool active = true;
  JUtility::Get(token, "active", active);
  // Set on the engine object directly, because SetActive would also switch on the geometry and
  // sheet children.
  engineObject->SetActive(active);

  const auto make3 = [] { return Creator::Vector3(0, 0, 0); };
  const auto position = ReadVector<Vector3>(token, "position", collection, make3);
  SetPosition(position->X(), position->Y(), position->Z());
  const auto rotation = ReadVector<Vector3>(token, "rotation", collection, make3);
  const auto scale = ReadVector<Vector3>(token, "scale", collection, make3);
  if (Transform* transform = GetTransform()) {
    transform->SetEulerAngles({rotation->X(), rotation->Y(), rotation->Z()});
    transform->SetLocalScale({scale->X(), scale->Y(), scale->Z()});
  }
  // The body takes its pose from the transform, so this has to follow the position, rotation and
  // scale; the colliders are refreshed after it for the same reason.
  if (auto* body = rigidbody.Get()) body->SyncBodyFromTransform();
  RefreshColliders();

  if (token.contains("velocity")) {
    const auto velocity = ReadVector<Vector2>(token, "velocity", collection, [] { return Creator::Vector2(0, 0); });
    float angularVelocity = 0;
    JUtility::Get(token, "angularVelocity", angularVelocity);
    // Spin either way counts, so that clockwise spin survives a checkpoint.
    if (velocity->MagnitudeSqr() > stateTolerance || std::abs(angularVelocity) > stateTolerance) {
      // The body may not be held yet, as construction does not take it. The handle must be filled
      // before the velocities can be set through it.
      TakeRigidbody();
      UpdateRigidbodyType();
      if (Platform::Physics::Rigidbody2D* body = rigidbody.Get()) {
        body->SetVelocity({velocity->X(), velocity->Y()});
        body->SetAngularVelocity(angularVelocity);
      }
    }
  }
  int layer = 0;
  JUtility::Get(token, "physicsLayer", layer);
  SetPhysicsLayer(layer);
}

// --- Lifecycle ---

void GameObject::Destroy() {
  SceneObject* engineObject = gameObject.Get();
  if (engineObject) {
    // Removed before the object goes back, so its next user does not inherit a link to this
    // wrapper. A link that already names another wrapper is left alone.
    if (auto* link = engineObject->GetComponent<Utility::GameObjectLink>(); link && link->link == this) link->link = nullptr;
  }
  if (shouldBeRecycled) {
    if (!engineObject || !GameObjectUtility::RecycleGameObject(*engineObject, components)) {
      Debug::LogError(Message("Destroy", "Couldn't recycle game object."));
    }
  } else {
    GameObjectUtility::DestroyObject(engineObject);
  }
  for (ScriptLayer& layer : scriptDict) {
    for (auto& script : layer.scripts) script->Destroy();
  }
  Clear();
}

// Only lets go of the engine object; it neither recycles nor destroys it, which is the part
// Destroy does beforehand.
void GameObject::Clear() {
  // A fade left running would go on writing to a sheet that belongs to
  // another object once the engine object is reused.
  LerpColorStop();
  gameObject = {};
  scriptDict.Clear();
}

// Also true for a wrapper that was constructed without an engine object and has not been given
// one.
bool GameObject::IsCleared() const { return !gameObject; }

// The base class makes the wrapper through the factory, and this part gives it a clone of the
// engine object. A source without an engine object yields a wrapper without a clone.
std::unique_ptr<DataType::GameObject> GameObject::Instantiate(std::uint32_t guid) {
  std::unique_ptr<DataType::GameObject> made = DataType::GameObject::Instantiate(guid);
  auto* copy = dynamic_cast<GameObject*>(made.get());
  if (!copy) throw std::logic_error(Message("Instantiate", "The factory does not make engine-backed game objects."));
  SceneObject* source = gameObject.Get();
  if (!source) return made;
  SceneObject* clone = Utility::EngineObjectCopy::Clone(*source);
  copy->gameObject = clone;
  copy->components = components;
  // From here on the copy looks up everything in the clone: link, body, collider clients and sheet
  // child. Copying the source's handles instead would leave both wrappers driving the same body.
  copy->Link();
  copy->TakeRigidbody();
  copy->FetchColliderClients();
  copy->FetchTambleObject();
  copy->RefreshColliders();
  CopyPropertyBlock(*source, *clone);
  return made;
}

void GameObject::PrepareForReuse(std::uint32_t guid) {
  DataType::GameObject::PrepareForReuse(guid);
  SceneObject* object = gameObject.Get();
  if (!object) return;
  Link();
  for (auto* client : object->GetComponentsInChildren<Utility::Physics2DClient>(true)) client->Refresh();
  // A body is taken again only if one was held, so a wrapper without a body does not gain one
  // through reuse.
  if (rigidbody) TakeRigidbody();
  FetchColliderClients();
}

// --- The engine object ---

GameObject::SceneObject* GameObject::GetGameObject() const { return gameObject.Get(); }

Transform* GameObject::GetTransform() const {
  SceneObject* object = gameObject.Get();
  return object ? Transform::Of(*object) : nullptr;
}

GameObject::SceneObject* GameObject::GetTambleObject() { return FetchTambleObject() ? tambleObject.Get() : nullptr; }
GameObject::SceneObject* GameObject::GetGeometryObject() { return FetchGeometryObject() ? geometryObject.Get() : nullptr; }
Platform::Physics::Rigidbody2D* GameObject::GetRigidbody() const { return rigidbody.Get(); }

// Looks up the sheet child once and keeps it, together with its renderer, so both always come from
// the same child. A failed search is not remembered and is repeated on the next call.
bool GameObject::FetchTambleObject() {
  if (!tambleObject) {
    SceneObject* object = gameObject.Get();
    if (SceneObject* child = object ? object->FindChild("TambleObject") : nullptr) {
      tambleObject = child;
      meshRenderer = child->GetComponent<Platform::Render::MeshRenderer>();
    }
  }
  return static_cast<bool>(tambleObject);
}

bool GameObject::FetchGeometryObject() {
  if (!geometryObject) {
    SceneObject* object = gameObject.Get();
    if (SceneObject* child = object ? object->FindChild("GeometryObject") : nullptr) geometryObject = child;
  }
  return static_cast<bool>(geometryObject);
}

// Child 0 holds the layer objects, and client i comes from its child i. The array is emptied
// first, so layers that no longer exist leave no old client behind.
void GameObject::FetchColliderClients() {
  colliderClients = {};
  SceneObject* object = gameObject.Get();
  SceneObject* layers = object ? object->Child(0) : nullptr;
  if (!layers) return;
  // The count is kept within the array: a layerCount of 12 gives 10 and a negative one gives 0.
  const std::size_t count = std::min<std::size_t>(static_cast<std::size_t>(std::max(layerCount, 0)), colliderClientCount);
  for (std::size_t i = 0; i < count; ++i) {
    if (SceneObject* layer = layers->Child(i)) colliderClients[i] = layer->GetComponent<Utility::Collider2DClient>();
  }
}

void GameObject::SetName(const std::string& newName) {
  DataType::GameObject::SetName(newName);
  if (SceneObject* object = gameObject.Get()) object->SetName(newName);
}

// Not symmetric: switching off touches only the object itself, while switching on also activates
// the geometry and sheet children, even if they had been switched off separately.
void GameObject::SetActive(bool active) {
  SceneObject* object = gameObject.Get();
  if (!object) return;
  object->SetActive(active);
  if (!active) return;
  if (SceneObject* geometry = GetGeometryObject()) geometry->SetActive(true);
  if (SceneObject* sheet = GetTambleObject()) sheet->SetActive(true);
}

// A switched-off ancestor makes this false too, unlike the object's own flag that Serialize
// stores.
bool GameObject::IsActive() const {
  const SceneObject* object = gameObject.Get();
  return object && object->ActiveInHierarchy() && destroyedState == 0;
}

DataType::GameObject* GameObject::GetParent() const { return parent; }

// The new parent's type is checked before anything changes, so a refused parent leaves the old one
// in place. Null detaches the object.
void GameObject::SetParent(DataType::GameObject* newParent) {
  SceneObject* target = nullptr;
  if (newParent) {
    auto* engineBacked = dynamic_cast<GameObject*>(newParent);
    if (!engineBacked) {
      Debug::LogError(Message("SetParent", "The parent is not an engine-backed game object."));
      return;
    }
    target = engineBacked->GetGameObject();
  }
  parent = newParent;
  SceneObject* object = gameObject.Get();
  if (!object) return;
  if (Transform* transform = GetTransform()) {
    transform->SetParent(target, true);
  } else {
    // Used for an engine object that has no Transform.
    object->SetParent(target);
  }
}

// Walks both trees in step and pairs children by index, so they must have the same shape, as a
// fresh clone does. Where the counts differ, that object's own block is already copied and only
// its children are skipped; its siblings still get theirs.
void GameObject::CopyPropertyBlock(const SceneObject& source, SceneObject& destination) {
  Utility::EngineObjectCopy::CopyPropertyBlock(source, destination);
  if (source.ChildCount() != destination.ChildCount()) {
    Debug::LogError(Message("CopyPropertyBlock", "Not same children count!"));
    return;
  }
  for (std::size_t i = 0; i < source.ChildCount(); ++i) CopyPropertyBlock(*source.Child(i), *destination.Child(i));
}

}  // namespace TambleEngine::DataType::Native
