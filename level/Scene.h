// A scene of the level: its placed instances, kept in ascending guid order,
// under one root object. This holds the stored form, reading and
// initialisation of a scene and its instance list; switching scenes on for
// play and their checkpoints build on it.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine_objects/GameObject.h"
#include "level/Instance.h"
#include "level/Resource.h"
#include "level/Systems/PlaySystems.h"

namespace TambleEngine::Play {

class Scene : public Resource {
public:
  using InstanceList = std::vector<std::unique_ptr<Instance>>;

  // A checkpoint of the scene: its stored form with the blobs it points
  // into, and what the run had at that moment.
  struct SavedState {
    explicit SavedState(Scene& scene);

    Json jSavedState;
    std::unique_ptr<BinaryCollection> bSavedState;
    int collectableCount = 0;
    // The player's health, or the starting health when the level has no
    // player; restoring a state does not read it back.
    int playerHealth = 0;
    float time = 0;
    std::vector<Systems::ScriptSystem::Broadcast> broadcastList;
    std::vector<Systems::PhysicsSystem::IgnoreCollisionData> ignoreCollisionDataList;
  };

  explicit Scene(Project& project);
  ~Scene() override;

  static std::string GetID() { return "Scene"; }
  std::string_view FullClassName() const override { return "TambleEngine.Play.Scene"; }

  // Resource keys, "instances", "gameObject". With NoDeveloperAssets the
  // developer-only instances are left out and the others are written with the
  // given flag; otherwise every instance is written with Edit.
  Json Serialize(BinaryCollection& collection, Flag flag) override;
  // Instances are appended unsorted (initialisation sorts them); the root
  // object reads its stored form and stays inactive.
  void Deserialize(const Json& token, BinaryCollection& collection, Flag flag) override;
  void SetName(const std::string& value) override;
  void Clear() override;

  bool IsActive() const { return gameObject != nullptr && gameObject->IsActive(); }
  // Activating puts the scene in the project's active list and registers
  // its active instances; deactivating is the mirror.
  void SetActive(bool active);
  // Switches the scene off, then removes it; on refusal it gets its former
  // activity back.
  bool Remove(bool removeReferencers, std::optional<Key> customKey = std::nullopt) override;
  DataType::GameObject* GetGameObject() const { return gameObject.get(); }
  // Mask 0: the list itself; otherwise the instances whose tag contains it.
  const InstanceList& GetInstanceList() const { return instanceList; }
  std::vector<Instance*> GetInstanceList(TAG mask) const;
  Instance* FindInstanceByGuid(std::uint32_t guid) const;
  Instance* FindInstanceByName(const std::string& text) const;
  std::uint32_t GenerateGameObjectID();

  // Takes the instance into the list (refused, logged, when it is in a scene
  // already or its guid is taken); an unread guid goes at the end.
  Instance* AddToInstanceList(std::unique_ptr<Instance> instance);
  // Takes a detached instance off the list.
  void RemoveInstance(Instance& instance);

  int GetCurrentNumberOfCollectables() const { return numberOfCollectables; }
  // The initial state's count, or the current one before any state.
  int GetMaximumNumberOfCollectables() const;
  void AddCollectable() { ++numberOfCollectables; }

  void PrepareForPlay();
  // Removes (recycling their game objects) the instances whose destroy
  // countdown has run out.
  void HandleDestroyedInstances();
  void ToggleCameras(bool active);

  // True when the latest saved state is the initial one (or both are none).
  bool IsInitialSaveState() const { return saveStateCont == saveStateInit; }
  // A new latest state; also the initial one when there is none yet.
  void SaveState();
  // Rebuilds the instances from the initial or the latest state; the
  // states themselves stay as they are. A state holding an instance without
  // its game object is refused (LevelFormatError) with the scene untouched.
  void LoadState(bool initial);
  // Whether a state load failed after the scene was emptied: what is left
  // is not the level and must not be stored.
  bool LostInstances() const { return lostInstances; }
  // Full: no states any more; otherwise the latest is the initial again.
  // Colliders, listeners and animations of the instances stop until the
  // next PrepareForPlay.
  void ClearSavedStates(bool full);
  const SavedState* GetInitialSavedState() const { return saveStateInit.get(); }
  const SavedState* GetLatestSavedState() const { return saveStateCont.get(); }

protected:
  // Each instance's initialisation in list order, waiting for each; then
  // the list is sorted by guid.
  Platform::Engine::Routine OnInitializeIE() override;

private:
  static bool IsCollectable(const TagItem& item);
  void SortInstances();
  // Appends one unread instance per element and reads it with Edit.
  void LoadInstances(const Json& instances, BinaryCollection& collection);
  void RequireRebuildable(const SavedState& state) const;

  InstanceList instanceList;
  // Removed instances stay allocated until the scene is cleared.
  InstanceList removedInstances;
  std::unique_ptr<DataType::GameObject> gameObject;
  int numberOfCollectables = 0;
  std::shared_ptr<SavedState> saveStateInit;
  std::shared_ptr<SavedState> saveStateCont;
  bool listReleased = false;
  bool lostInstances = false;
};

}  // namespace TambleEngine::Play
