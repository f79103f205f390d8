// Stand-ins for the layers above the engine objects: a game object without an
// engine behind it, running scripts and stored-state holders, and the
// factory registration that makes them.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine_objects/Creator.h"
#include "engine_objects/GameObject.h"
#include "engine_objects/Scripting/ObjectScript.h"

namespace TestSupport {

using namespace TambleEngine;
using namespace TambleEngine::DataType;

// Records what the engine side was asked to do; answers with neutral values.
class FakeGameObject : public GameObject {
public:
  using GameObject::AddForce;
  using GameObject::SetVelocity;
  explicit FakeGameObject(std::uint32_t guid) : GameObject(guid) {}

  // Lends the inherited colour without giving up ownership; null while no colour is held, a case
  // GetColor also handles.
  Vector4* ColorField() const { return color.get(); }

  void DeserializeInternalGameObject(const Json&, BinaryCollection&) override {}
  // Keeps only how many types were asked for. FakeFactories calls this for objects made with a
  // type list; those made from a guid alone keep internalTypes at 0.
  void CreateInternalGameObject(std::span<const std::type_index> types) override { internalTypes = types.size(); }
  void SetPhysicsLayer(int layer) override { physicsLayer = layer; }
  int GetPhysicsLayer() const override { return physicsLayer; }
  bool Simulated() const override { return false; }
  void Simulate() override {}
  GameObject* GetParent() const override { return parent; }
  // Stores the bare pointer and does nothing to the parent, so the parent has to outlive any use
  // of it.
  void SetParent(GameObject* newParent) override { parent = newParent; }
  void PlaySound(ISoundResource*) override {}
  // Remembers the latest animation without owning it. StopAnimation does not reset it and
  // IsPlayingAnimation stays false, so a test has to look at played itself.
  void PlayAnimation(IAnimationResource* animation) override { played = animation; }
  void StopAnimation() override {}
  bool StopParticleSystem(Play::Project&) override { return false; }
  bool IsPlayingAnimation() const override { return false; }
  void ToggleListener(bool) override {}
  void ToggleCamera(bool) override {}
  void SetCameraOrthoGraphic(float) override {}
  float GetCameraOrthoGraphic() const override { return 0; }
  std::unique_ptr<Vector2> WorldToScreenPoint(const Vector3&) const override { return Creator::Vector2(-1, -1); }
  std::unique_ptr<Vector2> ScreenToWorldPoint(const Vector2&) const override { return Creator::Vector2(-1, -1); }
  std::unique_ptr<Vector3> GetUpVector() const override { return Creator::Vector3(0, 1, 0); }
  void GetUpVector(float& x, float& y, float& z) const override { x = 0, y = 1, z = 0; }
  void SetUpVector(const Vector2&) override {}
  std::unique_ptr<Vector3> GetRightVector() const override { return Creator::Vector3(1, 0, 0); }
  void GetRightVector(float& x, float& y, float& z) const override { x = 1, y = 0, z = 0; }
  // The transform is fixed at the origin, with no rotation and unit scale. The setters drop their
  // arguments, so a position that was set still reads back as (0, 0, 0).
  std::unique_ptr<Vector3> GetPosition() const override { return Creator::Vector3(0, 0, 0); }
  void GetPosition(float& x, float& y, float& z) const override { x = y = z = 0; }
  void SetPosition(const Vector3&) override {}
  void SetPosition(float, float, float) override {}
  std::unique_ptr<Vector3> GetRotation() const override { return Creator::Vector3(0, 0, 0); }
  void GetRotation(float& x, float& y, float& z) const override { x = y = z = 0; }
  void SetRotation(const Vector3&) override {}
  void SetRotation(float, float, float) override {}
  std::unique_ptr<Vector3> GetScale() const override { return Creator::Vector3(1, 1, 1); }
  void GetScale(float& x, float& y, float& z) const override { x = y = z = 1; }
  void SetScale(const Vector3&) override {}
  void SetScale(float, float, float) override {}
  void GetTambleBoundSize(float& x, float& y) const override { x = y = 0; }
  std::unique_ptr<Vector3> GetVelocity() const override { return Creator::Vector3(0, 0, 0); }
  void GetVelocity(float& x, float& y) const override { x = y = 0; }
  // Overriding this overload would hide the base's other SetVelocity overloads; the
  // using-declaration at the top of the class keeps them callable.
  void SetVelocity(const Vector3&) override {}
  float GetAngularVelocity() const override { return 0; }
  void SetAngularVelocity(float) override {}
  // Follows the inherited destroyedState alone; SetActive has no influence on it.
  bool IsActive() const override { return destroyedState == 0; }
  void SetActive(bool) override {}
  bool RotationFreezed() const override { return properties.GetLockRotation(); }
  void ToggleColliders(bool) override {}
  float GetOrthographicSize() const override { return -1; }
  void SetOrthographicSize(float) override {}
  // Both pointers are replaced, which frees whatever they held before. The bounds are a single
  // point at the origin.
  void GetBounds(std::unique_ptr<Vector2>& min, std::unique_ptr<Vector2>& max) const override {
    min = Creator::Vector2(0, 0);
    max = Creator::Vector2(0, 0);
  }
  // A stand-in never loses an engine object, so pools keep it.
  bool IsCleared() const override { return false; }
  void Hide(bool, bool) override {}
  void SetTextureScaleOffset(const Vector4&) override {}
  void SetColor(const std::string&) override {}
  void SetColor(const Vector4&) override {}
  // Hands out a new vector, so a caller cannot alter the held colour through it. Without a colour
  // the answer is opaque white. The SetColor overrides above ignore their input and so do not
  // change the result.
  std::unique_ptr<Vector4> GetColor() const override {
    return color ? color->XYZW() : Creator::Vector4(1, 1, 1, 1);
  }
  void LerpToColor(const std::string&, float) override {}
  void PunchColor(const std::string&, float, float) override {}
  void PunchColor(float, float, float, float, float, float) override {}
  void LerpColorStop() override {}
  // Counts calls whatever the argument, null included, and does not keep the resource.
  void SetTamble(ISheetResource*) override { ++tambleCalls; }
  void SetBehavior(IBehaviorResource*) override {}
  void SetCamera(ICameraResource*) override {}
  void SetController(Play::Controller*) override {}
  void SetAudioSource(Play::AudioSource*) override {}
  // With no engine object to tear down, only the inherited script release is left to do.
  void Destroy() override { ReleaseScripts(); }
  void Clear() override {}
  // The view points at a string literal, so it stays valid after the object is gone.
  std::string_view FullClassName() const override { return "TambleEngine.DataType.Native.GameObject"; }

  int physicsLayer = 0;
  std::size_t internalTypes = 0;
  IAnimationResource* played = nullptr;
  int tambleCalls = 0;
};

// A running script: its stored form is {"scriptState": {"name": ...}}.
class FakeScript : public Scripting::ObjectScript {
public:
  FakeScript(std::string initialName, GameObject* initialOwner, bool initialHolder)
      : name(std::move(initialName)), owner(initialOwner), holder(initialHolder) {}

  bool IsSimulated() const override { return simulated; }
  int GetLayerIndex() const override { return layerIndex; }
  void SetLayerIndex(int index) override { layerIndex = index; }
  // Carries over the name alone. The copy belongs to the given object and is a running script even
  // when the source is a holder; its counters, layer and loaded state start afresh, and it gets a
  // destroyCount of its own.
  std::unique_ptr<ObjectScript> Copy(GameObject& gameObject) override {
    return std::make_unique<FakeScript>(name, &gameObject, false);
  }
  void ResetStateData() override { ++resets; }
  // Clears simulated as well as counting, so a script marked as simulated reads as not started
  // afterwards.
  void SetToStartState() override {
    ++startStates;
    simulated = false;
  }
  using TambleEngine::DataType::SuperDataType::Deserialize;
  using TambleEngine::DataType::SuperDataType::Serialize;
  // The using-declarations above keep the base's other overloads visible, which these two
  // overrides would otherwise hide.
  Json Serialize(BinaryCollection&) override { return Json{{"scriptState", Json{{"name", name}}}}; }
  // Keeps the whole token for a test to compare and does not take a name from it, so name stays as
  // constructed.
  void Deserialize(const Json& token, BinaryCollection&) override { loadedState = token; }
  // Only counts; the script's memory remains the business of whoever owns it.
  void Destroy() override { ++*destroyCount; }
  void Clear() override {}
  std::string_view FullClassName() const override { return "TambleEngine.DataType.Scripting.Lua.Script"; }

  std::string name;
  GameObject* owner;
  bool holder;
  bool simulated = false;
  int layerIndex = noLayer;
  int resets = 0;
  int startStates = 0;
  Json loadedState;
  // Shared so that a test can copy the pointer beforehand and still read the count once the script
  // itself has been freed.
  std::shared_ptr<int> destroyCount = std::make_shared<int>(0);
};

// Registers the fakes with the factory for the length of a test.
class FakeFactories {
public:
  // The callbacks capture nothing, so they do not depend on this object's address.
  FakeFactories() {
    Creator::RegisterGameObjects({
        [](std::uint32_t guid, std::span<const std::type_index> types) {
          auto object = std::make_unique<FakeGameObject>(guid);
          // Has to come before the move below, which leaves object null.
          object->CreateInternalGameObject(types);
          return std::unique_ptr<GameObject>(std::move(object));
        },
        [](std::uint32_t guid) { return std::unique_ptr<GameObject>(std::make_unique<FakeGameObject>(guid)); },
    });
    Creator::RegisterScripts({
        [](const std::string& name, GameObject& owner) {
          // A running script takes its owner by reference and so needs one; the holder callback
          // below takes a pointer, and its true marks the result as a holder.
          return std::unique_ptr<Scripting::ObjectScript>(std::make_unique<FakeScript>(name, &owner, false));
        },
        [](const std::string& name, GameObject* owner) {
          return std::unique_ptr<Scripting::ObjectScript>(std::make_unique<FakeScript>(name, owner, true));
        },
    });
  }
  // Hands over empty registrations instead of bringing back earlier ones, so two instances must
  // not overlap in time.
  ~FakeFactories() {
    Creator::RegisterGameObjects({});
    Creator::RegisterScripts({});
  }
};

}  // namespace TestSupport
