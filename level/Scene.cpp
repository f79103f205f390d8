/*
 * Keeps a scene's instances and its root game object through loading, play, checkpoints and
 * teardown. Reading appends instances in stored order and initialisation then sorts them by guid,
 * which the binary searches in FindInstanceByGuid and AddToInstanceList rely on. SetActive
 * registers the scene and its active instances with the project. SaveState keeps the scene's
 * serialised form, and LoadState empties the list and rebuilds it from that form. Clear must run
 * before destruction, or the destructor logs errors and cleans up itself.
 */
#include "level/Scene.h"

#include <algorithm>

#include "engine_objects/Creator.h"
#include "foundation/Debug.h"
#include "foundation/JUtility.h"
#include "level/LevelDocument.h"
#include "level/LevelFormatError.h"
#include "foundation/BinaryCollectionArray.h"
#include "level/GameSession.h"
#include "level/Project.h"
#include "level/Systems/ControllerSystem.h"

namespace TambleEngine::Play {
namespace {

// The instance lists are read by the script workers through the project's
// lookups; every change to them is made under the project's lock.
std::unique_lock<std::shared_mutex> LockLists(Project* project) {
  // A default-constructed unique_lock owns no mutex, so a scene without a project changes its
  // lists without locking.
  return project != nullptr ? project->LockInstanceLists() : std::unique_lock<std::shared_mutex>();
}

}  // namespace

Scene::Scene(Project& owner) : Resource(owner) {
  gameObject = DataType::Creator::GameObjectWithInternal(owner.GenerateGameObjectID(), {});
  gameObject->SetName("Scene");
  gameObject->SetParent(owner.GetGameObject());
  gameObject->SetActive(false);
}

Scene::~Scene() {
  const std::string where = Where("~Finalizer");
  // Clear is what sets listReleased, so this reports a scene destroyed without it, even one with
  // no instances.
  if (!listReleased) Debug::LogError(where + "List<Instance> was not destroyed.");
  if (gameObject) {
    Debug::LogError(where + "GameObject was not destroyed.");
    gameObject->Destroy();
  }
  for (auto& instance : instanceList) {
    if (!instance->IsCleared()) instance->Clear(true);
  }
}

bool Scene::IsCollectable(const TagItem& item) {
  // An item tagged ALL does not count as collectable, whatever Contains would say of it.
  return item.GetTag() != TAG::ALL && TagItem::Contains(item.GetTag(), TAG::Collectable);
}

Json Scene::Serialize(BinaryCollection& collection, Flag flag) {
  Json object = Resource::Serialize(collection, flag);
  Json instances = Json::array();
  const bool leaveOutDeveloper = SerializeAttribute::Contains(flag, Flag::NoDeveloperAssets);
  for (auto& instance : instanceList) {
    if (!leaveOutDeveloper) {
      instances.push_back(instance->Serialize(collection, Flag::Edit));
    } else if (instance->GetTag() == TAG::ALL || !TagItem::Contains(instance->GetTag(), TAG::DevExclusive)) {
      instances.push_back(instance->Serialize(collection, flag));
    }
  }
  object["instances"] = std::move(instances);
  object["gameObject"] = gameObject ? gameObject->Serialize(collection) : Json::object();
  return object;
}

void Scene::Deserialize(const Json& token, BinaryCollection& collection, Flag flag) {
  Resource::Deserialize(token, collection, flag);
  const std::string where = Context("Deserialize");
  if (const Json* instances = LevelDocument::OptionalArray(token, "instances", where)) {
    project->CountStoredInstances(instances->size());
    LoadInstances(*instances, collection);
  }
  if (const Json* stored = LevelDocument::OptionalObject(token, "gameObject", where)) {
    gameObject->Deserialize(*stored, collection);
    gameObject->DeserializeInternalGameObject(*stored, collection);
  }
  // Set again after the read, so that parent and activity do not depend on what the stored root
  // object held.
  gameObject->SetParent(project->GetGameObject());
  gameObject->SetActive(false);
}

void Scene::LoadInstances(const Json& instances, BinaryCollection& collection) {
  for (const Json& element : instances) {
    // Added while its guid is still unread, so it goes to the end and the list stays unsorted
    // until SortInstances.
    Instance* instance = AddToInstanceList(std::make_unique<Instance>(*this));
    if (instance == nullptr) continue;
    instance->Deserialize(element, collection, Flag::Edit);
    // The add ran before the stored tag was read, so a stored collectable has to be counted here.
    if (IsCollectable(*instance)) ++numberOfCollectables;
  }
}

Platform::Engine::Routine Scene::OnInitializeIE() {
  // Indexed: the list may change while an instance waits for its blueprint.
  for (std::size_t i = 0; i < instanceList.size(); ++i) {
    Instance* instance = instanceList[i].get();
    co_await instance->InitializeIE();
    // The scene can be cleared during the wait; its list is then empty and there is nothing left
    // to sort.
    if (IsCleared()) co_return;
  }
  SortInstances();
}

void Scene::SortInstances() {
  auto lock = LockLists(project);
  std::stable_sort(instanceList.begin(), instanceList.end(),
                   [](const auto& a, const auto& b) { return a->CompareTo(*b) < 0; });
}

void Scene::SetName(const std::string& value) {
  Resource::SetName(value);
  if (gameObject) gameObject->SetName(value);
}

void Scene::Clear() {
  // Comes first, while the instances still exist: SetActive unregisters each registered one from
  // the project.
  SetActive(false);
  for (auto it = instanceList.rbegin(); it != instanceList.rend(); ++it) (*it)->Clear(true);
  {
    auto lock = LockLists(project);
    instanceList.clear();
    removedInstances.clear();
  }
  listReleased = true;
  if (gameObject) gameObject->Destroy();
  gameObject.reset();
  ClearSavedStates(true);
  Resource::Clear();
}

std::vector<Instance*> Scene::GetInstanceList(TAG mask) const {
  std::vector<Instance*> matching;
  for (const auto& instance : instanceList) {
    if (TagItem::Contains(instance->GetTag(), mask)) matching.push_back(instance.get());
  }
  return matching;
}

// Binary search, so the list must be sorted. With guids 3, 7, 9 a search for 7 stops at 7 and
// returns it; a search for 8 stops at 9, the guids differ, and the result is null.
Instance* Scene::FindInstanceByGuid(std::uint32_t guid) const {
  const auto found = std::lower_bound(instanceList.begin(), instanceList.end(), guid,
                                      [](const auto& instance, std::uint32_t g) { return instance->GetGUID() < g; });
  return found != instanceList.end() && (*found)->GetGUID() == guid ? found->get() : nullptr;
}

Instance* Scene::FindInstanceByName(const std::string& text) const {
  for (const auto& instance : instanceList) {
    const DataType::GameObject* object = instance->GetGameObject();
    // A part of the name is enough and case counts: the text Door matches an object named
    // TrapDoor. The first match in list order wins.
    if (object != nullptr && object->GetName().find(text) != std::string::npos) return instance.get();
  }
  return nullptr;
}

std::uint32_t Scene::GenerateGameObjectID() {
  return (project != nullptr ? *project : *madeFor).GenerateGameObjectID();
}

Instance* Scene::AddToInstanceList(std::unique_ptr<Instance> instance) {
  // The scene is set only once the instance is in the list. A refused instance is destroyed on
  // return because the parameter owns it, so the caller must not use an earlier pointer to it.
  if (instance->GetScene() != nullptr) {
    Debug::Log(Where("AddToInstanceList") + (instance->GetScene() == this
                                                 ? "Instance can not be added to a scene more than once."
                                                 : "Instance can not be added from other scenes."));
    return nullptr;
  }
  auto lock = LockLists(project);
  if (IsCollectable(*instance)) ++numberOfCollectables;
  Instance* added = instance.get();
  const std::uint32_t guid = instance->GetGUID();
  if (guid == Instance::unreadGuid) {
    instanceList.push_back(std::move(instance));
  } else {
    // Adding 5 to the guids 3, 7, 9 stops at 7 and gives 3, 5, 7, 9; adding 7 stops at the equal
    // guid and is refused.
    const auto place = std::lower_bound(instanceList.begin(), instanceList.end(), guid,
                                        [](const auto& held, std::uint32_t g) { return held->GetGUID() < g; });
    if (place != instanceList.end() && (*place)->GetGUID() == guid) {
      Debug::Log(Where("AddToInstanceList") + "Instance with same guid already exists.");
      instance->Clear(true);
      return nullptr;
    }
    instanceList.insert(place, std::move(instance));
  }
  added->SetScene(this);
  return added;
}

// An instance still attached to this scene is handed to its own Remove and nothing else happens
// here. Only one whose scene is already null gets past the checks, and it is found by address, so
// the order of the list does not matter.
void Scene::RemoveInstance(Instance& instance) {
  if (instance.GetScene() == this) {
    instance.Remove(false);
    return;
  }
  if (instance.GetScene() != nullptr) {
    Debug::Log("TambleEngine.Edit.Scene.RemoveInstance: Tried to remove instance not contained in scene.");
    return;
  }
  const auto found =
      std::find_if(instanceList.begin(), instanceList.end(), [&](const auto& held) { return held.get() == &instance; });
  if (found == instanceList.end()) {
    Debug::Log("TambleEngine.Edit.Scene.RemoveInstance: Tried to remove NULL instance not contained in scene.");
    return;
  }
  auto lock = LockLists(project);
  if (IsCollectable(instance)) --numberOfCollectables;
  // Kept allocated: a worker may still hold the pointer it looked up.
  removedInstances.push_back(std::move(*found));
  // The slot holds null after the move, so erase drops only the slot and the instance itself lives
  // on in removedInstances.
  instanceList.erase(found);
}

// --- Play ---

void Scene::SetActive(bool active) {
  // Does nothing when the state already matches or the root object is gone, so Clear and Remove
  // can call it without checking first.
  if (gameObject == nullptr || gameObject->IsActive() == active) return;
  if (active) {
    gameObject->SetActive(true);
    if (project == nullptr) return;
    project->AddActiveScene(*this);
    for (auto& instance : instanceList) {
      if (instance->GetGameObject() != nullptr && instance->GetGameObject()->IsActive() && !instance->IsRegistered()) {
        project->RegisterInstance(*instance);
      }
    }
    return;
  }
  if (project != nullptr) {
    for (auto& instance : instanceList) {
      // Goes by registration and not by activity, so an instance whose object went inactive in the
      // meantime is taken out too.
      if (instance->IsRegistered()) project->UnregisterInstance(*instance);
    }
    project->RemoveActiveScene(*this);
  }
  gameObject->SetActive(false);
}

bool Scene::Remove(bool removeReferencers, std::optional<Key> customKey) {
  const bool wasActive = IsActive();
  SetActive(false);
  if (Resource::Remove(removeReferencers, customKey)) return true;
  SetActive(wasActive);
  return false;
}

int Scene::GetMaximumNumberOfCollectables() const {
  return saveStateInit ? saveStateInit->collectableCount : numberOfCollectables;
}

void Scene::PrepareForPlay() {
  for (auto& instance : instanceList) instance->PrepareForPlay();
}

void Scene::HandleDestroyedInstances() {
  std::vector<Instance*> destroyed;
  for (auto& instance : instanceList) {
    if (instance->GetGameObject() != nullptr && instance->GetGameObject()->HandleDestroy()) {
      destroyed.push_back(instance.get());
    }
  }
  // Removal waits until the walk above is over, since taking an instance off instanceList there
  // would invalidate the loop's iterator.
  for (Instance* instance : destroyed) instance->Remove(true);
}

void Scene::ToggleCameras(bool active) {
  for (auto& instance : instanceList) {
    if (instance->GetGameObject() != nullptr) instance->GetGameObject()->ToggleCamera(active);
  }
}

Scene::SavedState::SavedState(Scene& scene) {
  collectableCount = scene.numberOfCollectables;
  // Made before Serialize, which is given it to write into; the JSON refers to this collection, so
  // the two must be kept together.
  bSavedState = std::make_unique<BinaryCollectionArray>();
  jSavedState = scene.Serialize(*bSavedState, Flag::Edit);
  Project* owner = scene.GetProject();
  Systems::ControllerSystem* controllers = owner != nullptr ? owner->GetControllerSystem() : nullptr;
  DataType::ControlScheme* player = controllers != nullptr ? controllers->GetPlayerControlScheme() : nullptr;
  playerHealth = player != nullptr ? player->GetHealth() : DataType::ControlScheme::STARTHEALTH;
  if (owner != nullptr && owner->GetScriptSystem() != nullptr) {
    broadcastList = owner->GetScriptSystem()->GetBroadcastList();
  }
  if (owner != nullptr && owner->GetGameSession() != nullptr) time = owner->GetGameSession()->GetTime();
  if (owner != nullptr && owner->GetPhysicsSystem() != nullptr) {
    ignoreCollisionDataList = owner->GetPhysicsSystem()->GetIgnoreCollisionData();
  }
}

void Scene::SaveState() {
  // The first save makes both pointers share one state, so IsInitialSaveState holds. A second save
  // replaces only the latest one, and the initial state stays until ClearSavedStates(true).
  saveStateCont = std::make_shared<SavedState>(*this);
  if (!saveStateInit) saveStateInit = saveStateCont;
}

void Scene::LoadState(bool initial) {
  // Held by shared ownership: the state outlives the instances it rebuilds.
  const std::shared_ptr<SavedState> state = initial ? saveStateInit : saveStateCont;
  if (!state) {
    Debug::LogError(Where("LoadState") + "There is no saved state to load.");
    return;
  }
  // Refused before anything is emptied: the scene then stays as it was.
  RequireRebuildable(*state);
  if (project != nullptr && project->GetScriptSystem() != nullptr) {
    project->GetScriptSystem()->SetBroadcastList(state->broadcastList);
  }
  if (project != nullptr && project->GetGameSession() != nullptr) project->GetGameSession()->SetTime(state->time);
  try {
    while (!instanceList.empty()) {
      Instance& last = *instanceList.back();
      last.Remove(true);
      // An instance that could not detach itself must not stall the loop.
      if (!instanceList.empty() && instanceList.back().get() == &last) RemoveInstance(last);
    }
    if (const auto instances = state->jSavedState.find("instances");
        instances != state->jSavedState.end() && instances->is_array()) {
      LoadInstances(*instances, *state->bSavedState);
    }
  } catch (...) {
    // Part of the scene is gone: a save must not store what is left over
    // the level as it was stored.
    lostInstances = true;
    throw;
  }
  for (std::size_t i = 0; i < instanceList.size(); ++i) instanceList[i]->Initialize();
  // The rebuilt instances were appended in stored order, so the list must be sorted before guid
  // lookups work again.
  SortInstances();
  Project* playing = Project::GetPlayingProject();
  if (playing == nullptr) playing = project;
  if (playing != nullptr && playing->GetPhysicsSystem() != nullptr) {
    for (const auto& entry : state->ignoreCollisionDataList) playing->GetPhysicsSystem()->Ignore(entry);
  }
  if (project != nullptr && project->GetControllerSystem() != nullptr) {
    if (DataType::ControlScheme* player = project->GetControllerSystem()->GetPlayerControlScheme()) {
      player->OnStateLoaded();
    }
  }
  // Set last, because taking off the old instances and reading the new ones both change the count
  // on the way.
  numberOfCollectables = state->collectableCount;
}

void Scene::RequireRebuildable(const SavedState& state) const {
  const auto instances = state.jSavedState.find("instances");
  if (instances == state.jSavedState.end() || !instances->is_array()) return;
  for (const Json& instance : *instances) {
    const auto object = instance.is_object() ? instance.find("gameObject") : instance.end();
    // An element is refused when it is not an object, or when its gameObject is an object with the
    // key "none". One such element refuses the whole state, and LoadState makes this check before
    // it changes anything.
    if (!instance.is_object() || (object != instance.end() && object->is_object() && object->contains("none"))) {
      std::uint32_t guid = 0;
      if (instance.is_object() && object != instance.end() && object->is_object()) {
        Utility::JUtility::Get(*object, "guid", guid);
      }
      throw LevelFormatError(Where("LoadState") + "The saved state's instance " + std::to_string(guid) +
                             " has no game object; the scene is kept as it was.");
    }
  }
}

void Scene::ClearSavedStates(bool full) {
  if (full) {
    saveStateInit.reset();
    saveStateCont.reset();
  } else {
    // Both pointers now name the same state, so loading the latest one gives the same result as
    // loading the initial one.
    saveStateCont = saveStateInit;
  }
  for (auto& instance : instanceList) {
    DataType::GameObject* object = instance->GetGameObject();
    if (object == nullptr) continue;
    object->ToggleColliders(false);
    object->ToggleListener(false);
    object->StopAnimation();
  }
}

}  // namespace TambleEngine::Play
