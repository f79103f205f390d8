// One placed copy of a blueprint in a scene: the instance owns its own game
// object (position, rotation, scale, velocities, script states) and its
// values for the scripts' variables, and holds its blueprint through a
// handle. It is stored inside its scene, not in the project's tables.
//
// This holds the stored form and the reading life of an instance; placing,
// rebuilding from the blueprint, registration with the play systems, camera
// following and editor objects build on it.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "engine_objects/GameObject.h"
#include "level/IResourceReferencer.h"
#include "level/ResourceHandle.h"
#include "level/Scripting/VariableInstance.h"
#include "level/TagItem.h"

namespace TambleEngine::Play {

class Blueprint;
class Scene;

class Instance : public TagItem, public IResourceReferencer {
public:
  using Flag = SerializeAttribute::Flag;
  using VariableList = DataType::Scripting::VariableInstance::List;

  static constexpr std::uint32_t unreadGuid = 0xFFFFFFFFu;

  // An empty instance to be read; the scene lists it (AddToInstanceList).
  explicit Instance(Scene& scene);
  ~Instance() override;
  Instance(const Instance&) = delete;
  Instance& operator=(const Instance&) = delete;

  virtual std::string_view FullClassName() const { return "TambleEngine.Play.Instance"; }
  std::string_view ReferencerClassName() const override { return FullClassName(); }

  // Tag item keys, "blueprint", "gameObject", "variableInstanceList",
  // "cameraTarget", "overloadProperties", "color".
  Json Serialize(BinaryCollection& collection, Flag flag) override;
  // The engine part of the game object is kept for initialisation, which
  // reads it from the same collection.
  void Deserialize(const Json& token, BinaryCollection& collection, Flag flag) override;

  // Initialises the blueprint, gives the game object its engine object and
  // reads its engine part.
  void InitializeIE();
  void Initialize() { InitializeIE(); }
  bool IsInitialized() const { return initialized; }

  // The blueprint is being removed with its referencers.
  void OnRemove(ResourceHandle& handle) override;
  // Unregisters, leaves the scene and is cleared; with recycling the game
  // object goes to the pooling system for reuse, otherwise its scripts are
  // released and it is destroyed.
  void Remove(bool recycleGameObject);
  // Releases the handle and the variable list, and the game object when
  // asked.
  void Clear(bool destroyGameObject);
  bool IsCleared() const { return cleared; }

  // 0 for equal guids, 1 when this guid is greater, -1 when smaller
  // (unsigned order, so an unread guid sorts last).
  int CompareTo(const Instance& other) const;
  std::uint32_t GetGUID() const { return gameObject ? gameObject->GetIdentifier() : unreadGuid; }
  Blueprint* GetBlueprint() const;
  Scene* GetScene() const { return scene; }
  void SetScene(Scene* value) { scene = value; }
  DataType::GameObject* GetGameObject() const { return gameObject.get(); }
  VariableList* GetVariableList() const { return variableInstanceList.get(); }
  ResourceHandle* GetBlueprintHandle() const { return blueprintHandle.get(); }
  bool GetCameraTarget() const { return cameraTarget; }
  bool GetOverloadProperties() const { return overloadProperties; }
  void OverloadProperties(bool value) { overloadProperties = value; }
  bool IsRegistered() const { return registered; }
  void SetRegistered(bool value) { registered = value; }
  // Registers with (or unregisters from) the play systems when the scene is
  // active, then sets the game object's activity.
  void SetActive(bool active);
  bool IsActive() const { return gameObject != nullptr && gameObject->IsActive(); }
  // Adds the instance to the camera system's targets or removes it.
  void SetCameraFollow(bool follow);
  // Colliders, sound listener and idle animation on, before a run.
  void PrepareForPlay();

  // The listener the instance registers with its blueprint; rebuilding
  // from the blueprint builds on this.
  void Update(std::type_index changed);

protected:
  Scene* scene = nullptr;
  std::unique_ptr<ResourceHandle> blueprintHandle;
  std::unique_ptr<DataType::GameObject> gameObject;
  std::unique_ptr<VariableList> variableInstanceList;
  bool cameraTarget = false;
  bool overloadProperties = false;
  bool cleared = false;
  bool initialized = false;
  bool registered = false;
  // The stored game object and its collection, kept from reading until
  // initialisation.
  std::optional<Json> token;
  BinaryCollection* binaryCollection = nullptr;

private:
  void Unsubscribe();
  // Registration, colliders during a run and camera following, once the
  // game object is built.
  void Finish();
};

}  // namespace TambleEngine::Play
