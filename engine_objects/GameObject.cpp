/*
 * Implements the engine-independent half of a scene object: its stored form, script layers,
 * listeners, copying and destroy countdown. Serialize writes the fields and the layers in order,
 * and Deserialize reads them back over the current values, turning stored scripts into state
 * holders that have no interpreter. The script layers are the shared state that reading, copying,
 * resetting and releasing all walk through. Scripts are told to Destroy before their list is
 * emptied, and an engine-backed subclass supplies the operations left abstract.
 */
#include "engine_objects/GameObject.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "engine_objects/Creator.h"
#include "foundation/Debug.h"
#include "foundation/JUtility.h"

namespace TambleEngine::DataType {
using Utility::JUtility;

namespace {

[[noreturn]] void Refuse(const std::string& reason) {
  throw std::invalid_argument("TambleEngine.DataType.GameObject.Deserialize: " + reason);
}

template <class Listener>
void RemoveFirst(std::optional<std::vector<Listener*>>& list, Listener* listener) {
  // The list does not exist until the first registration, so removing a listener before that does
  // nothing. A listener registered twice is called twice and needs two removals.
  if (!list) return;
  const auto found = std::find(list->begin(), list->end(), listener);
  if (found != list->end()) list->erase(found);
}

// A stored vector member replaces the field with a new vector that reads it;
// a missing member leaves the field.
template <class Vector, class Make>
void ReadVector(const Json& token, std::string_view name, std::unique_ptr<Vector>& field, BinaryCollection& collection,
                Make make) {
  const Json* member = JUtility::OptionalObject(token, name);
  if (member == nullptr) return;
  // The old vector is replaced before the new one reads its values, so an exception while reading
  // leaves the new vector in the field.
  field = make();
  field->Deserialize(*member, collection);
}

template <class Listener>
void Add(std::optional<std::vector<Listener*>>& list, Listener* listener) {
  if (!list) list.emplace();
  list->push_back(listener);
}

}  // namespace

std::vector<std::unique_ptr<Scripting::ObjectScript>>& GameObject::ScriptDictionary::operator[](int layerIndex) {
  // Layers are searched one by one, which keeps them in the order of adding. Adding a layer may
  // move the others in memory, so a list reference obtained earlier must not be used after a new
  // index has been added.
  if (auto* found = Find(layerIndex)) return *found;
  layers.push_back({layerIndex, {}});
  return layers.back().scripts;
}

std::vector<std::unique_ptr<Scripting::ObjectScript>>* GameObject::ScriptDictionary::Find(int layerIndex) {
  for (ScriptLayer& layer : layers) {
    if (layer.layerIndex == layerIndex) return &layer.scripts;
  }
  return nullptr;
}

std::vector<std::unique_ptr<Scripting::ObjectScript>>& GameObject::ScriptDictionary::Reset(int layerIndex) {
  auto& scripts = (*this)[layerIndex];
  // Each script gets its Destroy call while it still exists; clear then frees them.
  for (auto& script : scripts) script->Destroy();
  scripts.clear();
  return scripts;
}

GameObject::~GameObject() = default;

Json GameObject::Properties::Serialize(BinaryCollection&, SerializeAttribute::Flag) {
  return Json{{"lockRotation", lockRotation}, {"lockX", lockX}, {"lockY", lockY}, {"immortal", immortal}};
}

void GameObject::Properties::Deserialize(const Json& token, BinaryCollection&, SerializeAttribute::Flag) {
  JUtility::Get(token, "lockRotation", lockRotation);
  JUtility::Get(token, "lockX", lockX);
  JUtility::Get(token, "lockY", lockY);
  JUtility::Get(token, "immortal", immortal);
}

Json GameObject::Serialize(BinaryCollection& collection) {
  Json object = Json::object();
  object["properties"] = properties.Serialize(collection, SerializeAttribute::Flag::Edit);
  object["kinematic"] = kinematic;
  object["isStatic"] = isStatic;
  object["mass"] = mass;
  object["linearDrag"] = linearDrag;
  object["angularDrag"] = angularDrag;
  object["destroyedState"] = destroyedState;
  object["guid"] = identifier;
  object["physicsMaterial"] = physicsMaterial;
  object["hasCollisionFunction"] = collisionFunction;
  object["scaleMin"] = scaleMin;
  object["scaleMax"] = scaleMax;
  object["assetValue"] = assetValue;
  // Colour and sheet size are optional: without one the key is left out, and a later read keeps
  // whatever the object then has.
  if (color) object["color"] = color->Serialize(collection);
  if (tambleLocalBoundSize) object["tambleLocalBoundSize"] = tambleLocalBoundSize->Serialize(collection);
  Json layers = Json::array();
  for (ScriptLayer& layer : scriptDict) {
    Json scripts = Json::array();
    // A script that is not simulated is stored as "" instead of being skipped, so the scripts
    // after it keep their positions in the layer.
    for (auto& script : layer.scripts) scripts.push_back(script->IsSimulated() ? script->Serialize(collection) : Json(""));
    layers.push_back(Json{{"layerIndex", layer.layerIndex}, {"scripts", std::move(scripts)}});
  }
  object["scriptLayers"] = std::move(layers);
  return object;
}

// Values are read in place, and a missing member keeps the current one. A refusal part-way through
// therefore leaves the members read before it changed.
void GameObject::Deserialize(const Json& token, BinaryCollection& collection) {
  // A member of another JSON type is refused with its kind, never read as the defaults.
  if (const Json* stored = JUtility::OptionalObject(token, "properties")) {
    properties.Deserialize(*stored, collection, SerializeAttribute::Flag::Edit);
  }
  JUtility::Get(token, "kinematic", kinematic);
  JUtility::Get(token, "isStatic", isStatic);
  JUtility::Get(token, "mass", mass);
  JUtility::Get(token, "linearDrag", linearDrag);
  JUtility::Get(token, "angularDrag", angularDrag);
  JUtility::Get(token, "destroyedState", destroyedState);
  JUtility::Get(token, "guid", identifier);

  // Older documents hold a friction switch in place of the material.
  const Json& friction = JUtility::Member(token, "frictionPhysics2DMaterial");
  // The older key wins whenever it is present, even beside a physicsMaterial. True gives Friction;
  // false, or a value that is not a boolean, gives None.
  if (token.is_object() && token.contains("frictionPhysics2DMaterial")) {
    const bool on = friction.is_boolean() && friction.get<bool>();
    physicsMaterial = on ? PhysicsMaterial::Friction : PhysicsMaterial::None;
  } else {
    JUtility::Get(token, "physicsMaterial", physicsMaterial);
  }

  JUtility::Get(token, "hasCollisionFunction", collisionFunction);
  JUtility::Get(token, "assetValue", assetValue);
  JUtility::Get(token, "scaleMin", scaleMin);
  JUtility::Get(token, "scaleMax", scaleMax);

  ReadVector(token, "color", color, collection, [] { return Creator::Vector4(0, 0, 0, 0); });

  // Layers that the document does not name keep their scripts, since only the indices read here
  // are reset.
  if (const Json* layers = JUtility::OptionalArray(token, "scriptLayers")) {
    for (const Json& layer : *layers) {
      if (!layer.is_object()) Refuse("A script layer is not an object.");
      // A layer stored without an index is read as layer 0.
      int layerIndex = 0;
      JUtility::Get(layer, "layerIndex", layerIndex);
      // A repeated layer index keeps only the last list read for it.
      auto& scripts = scriptDict.Reset(layerIndex);
      const Json* stored = JUtility::OptionalArray(layer, "scripts");
      // The reset has already happened, so a layer without a script list ends up present but
      // empty.
      if (stored == nullptr) continue;
      for (const Json& element : *stored) {
        // "" stands for a script without a state of its own.
        const bool stateless = element.is_string() && element.get_ref<const std::string&>().empty();
        if (!stateless && !element.is_object()) Refuse("A stored script is not an object or \"\".");
        // A holder is made for "" as well, so that list positions match the stored ones. It gets
        // no name and no object here.
        auto holder = Creator::ScriptStateHolder("", nullptr);
        if (!stateless) holder->Deserialize(JUtility::Member(element, "scriptState"), collection);
        scripts.push_back(std::move(holder));
      }
    }
  }

  ReadVector(token, "tambleLocalBoundSize", tambleLocalBoundSize, collection, [] { return Creator::Vector2(0, 0); });
}

Platform::Engine::Vec3 GameObject::Position() const {
  const auto v = GetPosition();
  return {v->X(), v->Y(), v->Z()};
}

Platform::Engine::Vec3 GameObject::Scale() const {
  const auto v = GetScale();
  return {v->X(), v->Y(), v->Z()};
}

Platform::Engine::Vec3 GameObject::Velocity() const {
  const auto v = GetVelocity();
  return {v->X(), v->Y(), v->Z()};
}

void GameObject::Bounds(Platform::Engine::Vec2& min, Platform::Engine::Vec2& max) const {
  std::unique_ptr<Vector2> low, high;
  GetBounds(low, high);
  // GetBounds may leave a corner null; the output then gets a default Vec2, so both outputs are
  // assigned in every case.
  min = low ? Platform::Engine::Vec2{low->X(), low->Y()} : Platform::Engine::Vec2{};
  max = high ? Platform::Engine::Vec2{high->X(), high->Y()} : Platform::Engine::Vec2{};
}

void GameObject::AddForce(float x, float y) {
  // Switching catchCallbacks off silences the listeners without unregistering them. A listener
  // must not register or unregister on this same list from inside its callback, because that would
  // invalidate the running loop.
  if (!onAddForceCallbackList || !catchCallbacks) return;
  for (AddForceListener* listener : *onAddForceCallbackList) listener->OnAddForce(x, y);
}

void GameObject::SetVelocity(float x, float y, float z) {
  if (!onSetVelocityCallbackList || !catchCallbacks) return;
  for (SetVelocityListener* listener : *onSetVelocityCallbackList) listener->OnSetVelocity(x, y, z);
}

std::unique_ptr<GameObject> GameObject::Instantiate(std::uint32_t guid) {
  // The copy starts without an engine object. Mass, drag, colour, tag and listeners are not
  // carried over here.
  std::unique_ptr<GameObject> copy = Creator::GameObjectWithoutInternal(guid);
  copy->layerCount = layerCount;
  for (ScriptLayer& layer : scriptDict) {
    // Indexing creates the layer even when it holds no scripts, so the copy has the same layers in
    // the same order.
    auto& scripts = copy->scriptDict[layer.layerIndex];
    for (auto& script : layer.scripts) {
      // The script is copied against the new object, not this one, and then told which layer it
      // belongs to.
      auto scriptCopy = script->Copy(*copy);
      scriptCopy->SetLayerIndex(layer.layerIndex);
      scripts.push_back(std::move(scriptCopy));
    }
  }
  copy->properties = properties;
  copy->resourceID = resourceID;
  return copy;
}

void GameObject::SetTambleLocalBoundSize(float x, float y) {
  // The old vector gets its Destroy call before the assignment frees it.
  if (tambleLocalBoundSize) tambleLocalBoundSize->Destroy();
  tambleLocalBoundSize = Creator::Vector2(x, y);
}

void GameObject::PlayIdleAnimation() {
  // The animation is a borrowed pointer, so it must stay alive for as long as it is set here.
  if (idleAnimation) PlayAnimation(idleAnimation);
}

void GameObject::RegisterOnSetVelocityCallback(SetVelocityListener* listener) { Add(onSetVelocityCallbackList, listener); }
void GameObject::UnRegisterOnSetVelocityCallback(SetVelocityListener* listener) {
  RemoveFirst(onSetVelocityCallbackList, listener);
}
void GameObject::RegisterOnAddForceCallback(AddForceListener* listener) { Add(onAddForceCallbackList, listener); }
void GameObject::UnRegisterOnAddForceCallback(AddForceListener* listener) {
  RemoveFirst(onAddForceCallbackList, listener);
}

void GameObject::StartDestroy() {
  // Only a living object starts the countdown; a repeated call cannot set a running one back to 1.
  if (destroyedState == 0) destroyedState = 1;
}

bool GameObject::HandleDestroy() {
  // After StartDestroy the state is 1: the first call raises it to 2 and returns false, the second
  // raises it to 3 and returns true. An object at 0 stays there.
  if (destroyedState >= 1) ++destroyedState;
  return destroyedState > 2;
}

void GameObject::ResetStates() {
  for (ScriptLayer& layer : scriptDict) {
    for (auto& script : layer.scripts) {
      // The state data is reset first, then the script is put into its start state.
      script->ResetStateData();
      script->SetToStartState();
    }
  }
  destroyedState = 0;
}

void GameObject::ReleaseScripts() {
  for (ScriptLayer& layer : scriptDict) {
    for (auto& script : layer.scripts) script->Destroy();
  }
  // Unlike Reset, this removes the layers themselves, so Find returns null for every index
  // afterwards.
  scriptDict.Clear();
}

void GameObject::SetResource(IGameObjectResource& resource) {
  // The resource picks the matching Set operation itself through ApplyTo; a false result means
  // that it found none.
  if (resource.ApplyTo(*this)) return;
  Debug::LogError(std::string(FullClassName()) + ".SetResource: Unable to match method: Set" +
                  resource.GetResourceClassName() + " for resource with name: " + resource.GetResourceName());
}

}  // namespace TambleEngine::DataType
