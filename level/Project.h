// The level: its resources in one table per storage key, every handle to
// them in a second table, the counters that number game objects and
// resources, the root object scenes hang under, and the level's two-part
// stored form (a JSON document plus a binary collection of blobs).
//
// Every project is made as the editing model's TambleEngine::Edit::Project;
// this class holds what play needs. The run-time parts of a level (play
// systems, game session, active scenes, run control) build on it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <mutex>
#include <shared_mutex>
#include <span>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine_objects/GameObject.h"
#include "engine_objects/Vector2.h"
#include "foundation/BinaryCollection.h"
#include "foundation/IProjectResources.h"
#include "foundation/IStoredProject.h"
#include "foundation/ResourceBatchReader.h"
#include "level/GameSession.h"
#include "level/ProjectType.h"
#include "level/Resource.h"
#include "level/ResourceHandle.h"
#include "level/Systems/SuperSystem.h"
#include "platform/engine/Routine.h"
#include "shell/scenes/PlayingProject.h"
#include "shell/utility/IProjectMetaDataRecord.h"

namespace TambleEngine {
class ProjectMetaData;
}

namespace TambleEngine::Play {

class Blueprint;
class Dummy;
class Instance;
class Scene;
namespace Systems {
class ScriptSystem;
class PhysicsSystem;
class ControllerSystem;
class EffectSystem;
class CameraSystem;
class SpeechSystem;
class PoolingSystem;
}  // namespace Systems

class Project : public IProjectResources, public IStoredProject, public GraphicalInterface::PlayingProject {
public:
  using Key = std::type_index;
  using Flag = SerializeAttribute::Flag;
  using TAG = TagItem::TAG;
  using SelectionType = TagItem::SelectionType;
  using ResourceList = std::vector<std::unique_ptr<Resource>>;
  using HandleList = std::vector<ResourceHandle*>;
  // Called with the share of resources initialised so far, 0 to 1.
  using ProgressCallback = std::function<void(float)>;
  using SignalListener = std::function<void(const std::string&, std::uint32_t)>;

  struct Settings {
    static constexpr int warmUpFrames = 2;
    static constexpr float fixedDeltaTime = 0.02f;
    static constexpr float playerSize = 1.5f;
    static constexpr float scriptDeltaTime = 0.04f;
  };

  ~Project() override;
  Project(const Project&) = delete;
  Project& operator=(const Project&) = delete;

  std::string_view FullClassName() const { return className; }
  // Projects alive now.
  static std::uint32_t ProjectCounter();

  // The level document: "resourceDict", "referenceName",
  // "gameObjectIDCounter", "resourceNrCounter", "themeType", "boundsMin",
  // "boundsMax". Blobs go into the collection.
  virtual Json Serialize(BinaryCollection& collection, Flag flag);
  // Reads every resource table (each resource with the flag Edit) and the
  // project-wide keys; resources are not initialised. A malformed document
  // throws LevelFormatError (or the JSON library's error for a member of the
  // wrong kind); the project is then not usable and is only destroyed.
  void Deserialize(const Json& token, BinaryCollection& collection, Flag flag) override;
  // The document as indented JSON text and the blobs as bytes.
  void Save(std::string& json, std::vector<std::uint8_t>& bytes, Flag flag);
  void Save(std::string& json, BinaryCollection& collection, Flag flag) override;

  // A routine: the project-wide keys (read in its first step, so the
  // document need live only until then), then, when asked, resource
  // initialisation: interleaved and waited for with a progress callback, at
  // once without one. The collection must outlive the routine.
  Platform::Engine::Routine FinalizeDeserializationIE(const Json& document, BinaryCollection& collection,
                                                      bool initializeResources, ProgressCallback progress = {});
  // Reads at most amount further resources of "resourceDict"; true once
  // every table has been read.
  bool DeserializeResources(const Json& resources, BinaryCollection& collection, int amount);
  // Names of the resources to read in full; every other one becomes a
  // placeholder. Refused once a table exists; none changes nothing.
  void SetResourcesToLoad(const std::vector<std::string>* names);
  // A scene about to read this many stored instances; past the level's cap
  // (LevelLimits::instancesPerLevel, all scenes together) it throws
  // LevelFormatError before any of them is made.
  void CountStoredInstances(std::size_t count);

  // Resource initialisation at once: InitializeResourcesIE run to its end
  // in this call, the routines it waits on included, so the level is
  // loaded and playable when it returns.
  void InitializeResources();
  // Table by table, each resource's routine waited for in turn.
  Platform::Engine::Routine InitializeResourcesIE();
  // The same, interleaved (0, 20, 40, ..., 1, 21, ...), reporting progress
  // and going on in the next frame once the frame's time budget is used.
  Platform::Engine::Routine InitializeResourcesIE(ProgressCallback progress);
  bool LoadedAndPlayable() const { return loadedAndPlayable; }
  void RegisterOnLoadedAndPlayable(std::function<void()> callback);

  // Clears every resource (placeholders only, with onlyDummies), empties
  // both tables and resets the counters.
  void Clear(bool onlyDummies);
  // Destroys the play systems; then either keeps the level for reuse as the
  // standard-assets project (recycleProject) or clears it, releases its
  // root object and counts it off.
  void Destroy(bool recycleProject = false);
  bool IsAlive() const { return !recyclable && gameObject != nullptr; }
  bool IsDestroyed() const { return gameObject == nullptr; }
  bool IsRecyclable() const { return recyclable; }

  // --- Run control ---

  // Becomes the playing project; a run that is not going yet is prepared
  // (cameras, play state, starting checkpoint when asked) and warms up.
  // Every system is started.
  void StartGame(bool saveState);
  void EndGame();
  // Back to the latest checkpoint, or to the start when asked, after a
  // victory, or when no checkpoint was reached.
  void RestartGame(bool fullRestart);
  void BeginSystemReboot();
  void EndSystemReboot();
  // Once per frame: the warm-up count, then (running) the removal of
  // destroyed instances, the fixed steps when asked, camera and speech.
  void Simulate(float time, bool fixedUpdate);
  void HandleDestroyedInstances();
  static Project* GetPlayingProject();
  static void SetPlayingProject(Project* project);

  // --- Checkpoints and scene switches ---

  void SaveStateOfActiveScenes();
  void LoadStateOfActiveScenes(bool initialSavedState);
  void ClearStateOfActiveScenes(bool fullClear);
  void ToggleCameras(bool active);
  void PrepareActiveScenesForPlay();

  const std::vector<Scene*>& GetActiveSceneList() const { return activeSceneList; }
  void AddActiveScene(Scene& scene);
  void RemoveActiveScene(Scene& scene);

  // --- Instances ---

  void RegisterInstance(Instance& instance);
  void UnregisterInstance(Instance& instance);
  // Safe to call from the script workers: the active scenes and their
  // instance lists change only under the instance-list lock, and removed
  // instances stay allocated until their scene is cleared.
  Instance* FindInstance(std::uint32_t guid, bool searchInactiveScenes = false) const;
  Instance* FindInstance(const std::string& name) const;
  std::vector<Instance*> GetInstances(const Blueprint* blueprint) const;
  int GetInstanceCount(const Blueprint& blueprint) const;
  // Held by the script system while its workers run: destroyed instances
  // are then removed only once the step is resolved.
  void HoldInstanceRemovals(bool hold) { holdInstanceRemovals = hold; }
  bool InstanceRemovalsHeld() const { return holdInstanceRemovals; }
  // Taken by every change of the active scenes or of an instance list.
  std::unique_lock<std::shared_mutex> LockInstanceLists() const { return std::unique_lock(instanceListLock); }

  // The play test before publishing: the first instance of the level's
  // "Standard_Goal" blueprint in an active scene gets "collectableCheck"
  // true. Nothing without such a blueprint or instance.
  void EnableCollectableCheck();

  // --- Signals ---

  // The number names the listener for RemoveListener.
  std::uint64_t AddListener(SignalListener listener);
  void RemoveListener(std::uint64_t listener);
  void ClearListeners() { listeners.clear(); }
  void SendSignal(const std::string& signal, std::uint32_t instanceGUID);

  // --- Systems and session ---

  // Appends a system to the list; the project owns it.
  Systems::SuperSystem& AddSystem(std::unique_ptr<Systems::SuperSystem> system);
  const std::vector<std::unique_ptr<Systems::SuperSystem>>& GetSystemList() const { return systemList; }
  Player::GameSession* GetGameSession() const { return gameSession.get(); }
  Systems::ScriptSystem* GetScriptSystem() const { return scriptSystem; }
  Systems::PhysicsSystem* GetPhysicsSystem() const { return physicsSystem; }
  Systems::ControllerSystem* GetControllerSystem() const { return controllerSystem; }
  Systems::EffectSystem* GetEffectSystem() const { return effectSystem; }
  Systems::CameraSystem* GetCameraSystem() const { return cameraSystem; }
  Systems::SpeechSystem* GetSpeechSystem() const { return speechSystem; }
  Systems::PoolingSystem* GetPoolingSystem() const { return poolingSystem; }
  int GetWarmUpCounter() const { return warmUpCounter; }
  float GetSimulationTime() const { return simulationTime; }

  // --- The play tick's view ---

  bool SessionRunning() const override;
  bool SessionPaused() const override;
  bool SessionVictoryGameOver() const override;
  void UpdateTimer(float step) override;
  void UpdateControllerSystem(float step) override;
  void UpdateScriptSystem(float step) override;
  void SimulatePhysicsSystem(float step) override;
  void EarlyResolveScriptWork() override;

  const std::string& GetReferenceName() const { return referenceName; }
  void SetReferenceName(const std::string& value) { referenceName = value; }
  // The record that describes the level in the project store; it is set by
  // whoever loads or makes the level. With throwError a missing one is logged.
  std::shared_ptr<ProjectMetaData> GetProjectMetaData(bool throwError = true) const;
  // Stores the record and takes its reference name as the level's. A
  // template because the record's class lives in the editing layer above.
  template <class MetaData>
  void SetProjectMetaData(std::shared_ptr<MetaData> metaData) {
    if (metaData) referenceName = metaData->referenceName;
    // The record is owned below, so the raw pointers live as long as it.
    metaDataRecord = metaData.get();
    metaDataProjectType =
        metaData ? std::function<ProjectType()>([record = metaData.get()] { return record->GetProjectType(); })
                 : nullptr;
    projectMetaData = std::move(metaData);
  }
  // The record's name and type for the layers that cannot see its class;
  // none without a record.
  const GraphicalInterface::Utility::IProjectMetaDataRecord* GetProjectMetaDataRecord() const { return metaDataRecord; }
  std::optional<ProjectType> GetProjectMetaDataType() const {
    return metaDataProjectType ? std::optional<ProjectType>(metaDataProjectType()) : std::nullopt;
  }
  int GetThemeType() const { return themeType; }
  void SetThemeType(int value) { themeType = value; }
  DataType::Vector2& GetBoundsMin() const { return *boundsMin; }
  void SetBoundsMin(float x, float y);
  DataType::Vector2& GetBoundsMax() const { return *boundsMax; }
  void SetBoundsMax(float x, float y);
  DataType::GameObject* GetGameObject() const { return gameObject.get(); }

  // --- Level bounds and frame ---

  // Centre and half sizes of the rectangle the level occupies: the sheet
  // of a classic level, the content objects (widened by 50, within the
  // allowed area) of an advanced one; zero for both without either.
  std::pair<std::unique_ptr<DataType::Vector2>, std::unique_ptr<DataType::Vector2>> GetProjectBounds(
      ProjectType type) const;
  // Builds the frame of corners and borders when it is missing, places it
  // around the rectangle, and sets the camera's and the player's limits.
  void UpdateFrameBounds(const DataType::Vector2& center, const DataType::Vector2& extends, ProjectType type);

  // --- Resource table ---

  // Makes a resource of class T, numbered, named and filed in this project.
  template <class T, class... Args>
  T& Create(Args&&... args) {
    std::unique_ptr<Resource> resource = Resource::Construct<T>(*this, std::forward<Args>(args)...);
    T& made = static_cast<T&>(*resource);
    AddResource(resource);
    return made;
  }
  // Files a resource that has no project yet (the project takes it over);
  // refused, and left with the caller, when it already has one or is a
  // placeholder.
  bool AddResource(std::unique_ptr<Resource>& resource);
  // Files a placeholder of this project under the class's storage key.
  bool AddDummy(std::unique_ptr<Dummy> dummy, Key type);
  // Takes the resource out of its table after telling its referencers.
  bool RemoveResource(Resource& resource, bool removeReferencers, std::optional<Key> customKey = std::nullopt);
  // Takes the resource out of its table without telling anyone (another
  // project takes it over) and hands it to the caller.
  std::unique_ptr<Resource> RemoveResourceReference(Resource& resource);
  // Moves the resource to the index of its table (clamped to the end); the
  // handles keep naming the resources they named.
  void MoveResource(Resource& resource, int index, Key key);
  int GetIndexOfResource(const Resource& resource, std::optional<Key> customKey = std::nullopt) const;

  // --- Handle table ---

  bool AddHandle(ResourceHandle& handle);
  bool RemoveHandle(ResourceHandle& handle);
  HandleList GetHandles(const Resource& resource, std::optional<Key> customKey = std::nullopt) const;
  // Every handle, per storage key in the order the keys were first filed.
  const std::vector<std::pair<Key, HandleList>>& GetHandleDict() const { return handleDict; }

  // --- Lookups ---

  // The resource the handle names; a handle that names nothing is logged.
  Resource* GetResource(const ResourceHandle& handle) const;
  // The same without the log line.
  Resource* FindResource(const ResourceHandle& handle) const;
  Resource* GetResource(int index, Key type) const;
  template <class T>
  T* GetResource(int index) const {
    return dynamic_cast<T*>(GetResource(index, typeid(T)));
  }
  // By resource number; an unknown number is logged as an error.
  Resource* GetResource(std::uint32_t id) const;
  Resource* GetResourceFromResourceNr(std::uint32_t number) const;
  template <class T>
  T* GetResourceFromResourceNr(std::uint32_t number) const {
    for (Resource* resource : ListOf(typeid(T))) {
      if (resource->GetResourceNumber() == number) return dynamic_cast<T*>(resource);
    }
    return nullptr;
  }
  Resource* FindResourceByName(Key type, const std::string& name) const;
  template <class T>
  T* FindResourceByName(const std::string& name) const {
    return dynamic_cast<T*>(FindResourceByName(typeid(T), name));
  }
  std::vector<Resource*> GetAllResources() const;
  // The entries filed under the type's storage key, placeholders included.
  std::vector<Resource*> GetAllResources(Key type) const { return ListOf(type); }
  template <class T>
  std::vector<T*> GetAllResources() const {
    std::vector<T*> result;
    for (Resource* resource : ListOf(typeid(T))) {
      if (T* typed = dynamic_cast<T*>(resource)) result.push_back(typed);
    }
    return result;
  }
  // Non-placeholders whose tag contains one of the masks (none: all of them).
  template <class T>
  std::vector<T*> GetResourcesByTag(std::span<const TAG> masks = {}) const {
    std::vector<T*> result;
    const TAG all[] = {static_cast<TAG>(0)};
    if (masks.empty()) masks = all;
    for (Resource* resource : ListOf(typeid(T))) {
      T* typed = dynamic_cast<T*>(resource);
      if (typed != nullptr && !resource->IsDummy() && TagItem::ContainsAny(resource->GetTag(), masks)) {
        result.push_back(typed);
      }
    }
    return result;
  }
  // Those whose selection type is not None and lies inside one of the types.
  template <class T>
  std::vector<T*> GetResourcesByType(std::span<const SelectionType> types) const {
    std::vector<T*> result;
    for (Resource* resource : ListOf(typeid(T))) {
      T* typed = dynamic_cast<T*>(resource);
      const SelectionType own = resource->GetSelectionType();
      if (typed == nullptr || own == SelectionType::None) continue;
      for (const SelectionType given : types) {
        if (TagItem::Contains(given, own)) {
          result.push_back(typed);
          break;
        }
      }
    }
    return result;
  }
  template <class T>
  int GetNumberOfResources() const {
    return static_cast<int>(ListOf(typeid(T)).size());
  }
  // The resources this one refers to through handles it owns.
  std::vector<Resource*> GetDependencies(const Resource& resource) const;
  // The same, followed through, without duplicates.
  std::vector<Resource*> GetDependenciesRecursive(const Resource& resource) const;

  std::uint32_t GenerateGameObjectID() { return gameObjectIDCounter++; }
  std::uint32_t GenerateResourceNr() { return resourceNrCounter++; }
  std::uint32_t GetGameObjectIDCounter() const { return gameObjectIDCounter; }
  std::uint32_t GetResourceNrCounter() const { return resourceNrCounter; }
  void SetResourceNrCounter(std::uint32_t value) { resourceNrCounter = value; }

  // The table keys in the order they were first filed.
  std::vector<Key> GetResourceKeys() const;

  // --- What the JSON helpers need while they read the tables ---

  bool IsEditProject() const override { return false; }
  std::optional<std::type_index> IdentifierToType(const std::string& identifier, bool edit) const override;
  ISerializable* CreateResource(std::type_index type) override;
  std::unique_ptr<ISerializable> CreateDummy() override;
  bool AddDummy(std::unique_ptr<ISerializable> dummy, std::type_index type) override;

protected:
  // An empty level: tables, root object "Project", default bounds. Systems
  // and game session come with the run-time model.
  explicit Project(bool initializeSystems);

  // The document constructor's work after the empty level is set up: parse
  // the text, wrap the bytes, Deserialize, initialise when asked. A level
  // that cannot be read is cleared again and LevelFormatError is thrown.
  void LoadDocument(std::string_view json, std::span<const std::uint8_t> bytes, Flag flag, bool initializeResources);
  // Counts the project as alive; a third one logs an error.
  void CountProject();

  void SetClassName(std::string_view name) { className = name; }
  // Where a recycled level goes; the project store takes it over.
  virtual void RecycleStandardAssets() {}
  // Writes each resource of the table (or its placeholder form).
  Json SerializeResources(BinaryCollection& collection, Flag flag);

private:
  // Clears what was read, logs the refusal and throws it as LevelFormatError.
  [[noreturn]] void RefuseDocument(std::string_view reason);
  ResourceList* FindList(Key key);
  const ResourceList* FindList(Key key) const;
  ResourceList& ListFor(Key key);
  HandleList* FindHandles(Key key);
  const HandleList* FindHandles(Key key) const;
  // The entries of the key's table (placeholders included), or none.
  std::vector<Resource*> ListOf(Key type) const;
  void LoadResource(const std::string& id, const Json& list, BinaryCollection& collection, Flag flag);
  // "referenceName", the counters, "themeType" and the bounds.
  void ReadProjectKeys(const Json& document, BinaryCollection& collection);
  void CountOneMore();
  void InitializeResourcesFinalize();
  void ReleaseTables();
  void InitializeSystems();
  void DestroySystems();
  // The eight frame instances in the first scene; false when the level
  // lacks a frame blueprint.
  bool CreateFrameBounds(ProjectType type);

  std::string_view className = "TambleEngine.Play.Project";
  std::vector<std::pair<Key, ResourceList>> resourceDict;
  std::vector<std::pair<Key, HandleList>> handleDict;
  // Removed resources stay allocated (cleared) until the project goes, so
  // that no pointer held elsewhere dangles.
  ResourceList removedResources;
  std::string referenceName;
  std::shared_ptr<ProjectMetaData> projectMetaData;
  const GraphicalInterface::Utility::IProjectMetaDataRecord* metaDataRecord = nullptr;
  std::function<ProjectType()> metaDataProjectType;
  int themeType = 0;
  std::uint32_t gameObjectIDCounter = 0;
  std::uint32_t resourceNrCounter = 0;
  std::vector<std::string> resourcesToLoad;
  std::unique_ptr<DataType::GameObject> gameObject;
  Utility::ResourceBatchReader batchReader;
  bool loadedAndPlayable = false;
  std::vector<std::function<void()>> onLoadedAndPlayable;
  std::unique_ptr<DataType::Vector2> boundsMin;
  std::unique_ptr<DataType::Vector2> boundsMax;
  // The binary half of a level read by the document constructor, kept for
  // the resources that read their engine parts at initialisation.
  std::unique_ptr<BinaryCollection> documentCollection;
  std::size_t resourcesRead = 0;
  std::size_t instancesRead = 0;
  bool counted = false;

  std::unique_ptr<Player::GameSession> gameSession;
  std::vector<std::unique_ptr<Systems::SuperSystem>> systemList;
  Systems::ScriptSystem* scriptSystem = nullptr;
  Systems::PhysicsSystem* physicsSystem = nullptr;
  Systems::ControllerSystem* controllerSystem = nullptr;
  Systems::EffectSystem* effectSystem = nullptr;
  Systems::CameraSystem* cameraSystem = nullptr;
  Systems::SpeechSystem* speechSystem = nullptr;
  Systems::PoolingSystem* poolingSystem = nullptr;
  std::vector<Scene*> activeSceneList;
  int warmUpCounter = 0;
  float simulationTime = 0;
  std::vector<std::pair<std::uint64_t, SignalListener>> listeners;
  std::uint64_t nextListener = 1;
  bool recyclable = false;
  bool restartingSystems = false;
  bool holdInstanceRemovals = false;
  mutable std::shared_mutex instanceListLock;
};

}  // namespace TambleEngine::Play
