// One placed copy of a blueprint in a scene: the instance owns its own game
// object (position, rotation, scale, velocities, script states) and its
// values for the scripts' variables, and holds its blueprint through a
// handle. It is stored inside its scene, not in the project's tables.
//
// An instance is placed (from its blueprint, finished at once) or read
// (from its scene's stored form, finished by its initialisation). Whenever
// its blueprint changes it rebuilds its game object from the blueprint,
// keeping what the player placed: position, rotation, scale, velocities,
// script states and its own variable values.
//
// Editor objects (outlines, shadows) hang under the instance's game object
// and are owned by one table shared by every instance; the instance keeps
// their names and guids, also in its stored form while the table is in use.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine_objects/GameObject.h"
#include "level/IResourceReferencer.h"
#include "level/ResourceHandle.h"
#include "level/Scripting/VariableInstance.h"
#include "level/TagItem.h"
#include "platform/engine/Routine.h"

namespace TambleEngine::Play {

class Blueprint;
class Project;
class Scene;

class Instance : public TagItem, public IResourceReferencer {
public:
  using Flag = SerializeAttribute::Flag;
  using VariableList = DataType::Scripting::VariableInstance::List;

  static constexpr std::uint32_t unreadGuid = 0xFFFFFFFFu;

  // An empty instance to be read; the scene lists it (AddToInstanceList).
  explicit Instance(Scene& scene);
  // A placed copy of the blueprint under the project's next guid, its game
  // object from the blueprint. Place lists and finishes it.
  Instance(Scene& scene, Blueprint& blueprint);
  using Maker = std::function<std::unique_ptr<Instance>(Scene&)>;
  // The edit-time class, registered by the editing model.
  static void RegisterEditType(Maker make);
  // A new empty instance of the run-time class, or of the edit-time one,
  // for the scene to list and read; none, logged, when the edit-time class
  // is not registered.
  static std::unique_ptr<Instance> CreateInstance(Scene& scene, bool editType);
  // Places the blueprint in the scene: made, listed, then finished
  // (tag, registration, variable values, camera). None when the scene
  // refuses it.
  static Instance* Place(Scene& scene, Blueprint& blueprint);
  // The same for an instance already made from a blueprint in its scene
  // (an edit-time one).
  static Instance* Place(Scene& scene, std::unique_ptr<Instance> made);
  ~Instance() override;
  Instance(const Instance&) = delete;
  Instance& operator=(const Instance&) = delete;

  virtual std::string_view FullClassName() const { return "TambleEngine.Play.Instance"; }
  std::string_view ReferencerClassName() const override { return FullClassName(); }

  // Tag item keys, "blueprint", "gameObject", "variableInstanceList",
  // "cameraTarget", "overloadProperties", "color", and "editorObjects"
  // while the instance has editor objects in use.
  Json Serialize(BinaryCollection& collection, Flag flag) override;
  // The engine part of the game object is kept for initialisation, which
  // reads it from the same collection.
  void Deserialize(const Json& token, BinaryCollection& collection, Flag flag) override;

  // Two steps: the blueprint's initialisation, waited for; then the game
  // object gets its engine object and reads its engine part, and the
  // instance rebuilds once from the blueprint.
  Platform::Engine::Routine InitializeIE();
  // Runs InitializeIE to its end at once.
  void Initialize();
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
  // Colliders, sound listener and idle animation on, editor objects
  // hidden, before a run.
  void PrepareForPlay();

  // Rebuilds the game object from the blueprint (the listener the instance
  // registers with it; the argument is not used). The guid stays.
  void Update(std::type_index changed);

  // Takes the editor object over, under the name (once per name; ask
  // GetEditorObject first), and hangs it under the game object.
  void AddEditorObject(const std::string& name, std::unique_ptr<DataType::GameObject> editorObject);
  DataType::GameObject* GetEditorObject(const std::string& name) const;
  // Unhangs the object and forgets it; it is destroyed when asked,
  // otherwise handed back.
  std::unique_ptr<DataType::GameObject> RemoveEditorObject(const std::string& name, bool destroy);
  // Destroys every editor object of every instance.
  static void ClearEditorObjects();
  static std::size_t EditorObjectCount();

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
  // Name to guid of the editor objects, in the order they were added; none
  // until the first one.
  std::optional<std::vector<std::pair<std::string, std::uint32_t>>> editorObjectKeys;

private:
  using EditorObjectTable = std::map<std::uint32_t, std::unique_ptr<DataType::GameObject>>;
  // Every instance's editor objects by guid.
  static EditorObjectTable& EditorObjects();

  void Unsubscribe();
  void Subscribe();
  Project* GetProject() const;
  // The game object's stored form; before initialisation with the engine
  // part it was read with.
  Json StoredGameObject(BinaryCollection& collection);
  // After placing and after each rebuild: the blueprint's tag,
  // registration, variable values, colliders during a run, camera
  // following and the editor objects.
  void FinishInstance();
  // The project's instance-list lock, under which the script workers'
  // lookups read guids; none outside a project.
  std::unique_lock<std::shared_mutex> LockLists() const;
  // The game object swapped under that lock.
  std::unique_ptr<DataType::GameObject> SwapGameObject(std::unique_ptr<DataType::GameObject> replacement);
  // The guid kept under the name, or none.
  const std::uint32_t* FindEditorKey(const std::string& name) const;
  // The editor objects under the game object, shown or hidden.
  void ShowEditorObjects(bool visible);
};

}  // namespace TambleEngine::Play
