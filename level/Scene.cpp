#include "level/Scene.h"

#include <algorithm>

#include "engine_objects/Creator.h"
#include "foundation/Debug.h"
#include "level/LevelDocument.h"
#include "level/LevelFormatError.h"
#include "level/LevelLimits.h"
#include "level/Project.h"

namespace TambleEngine::Play {

Scene::Scene(Project& owner) : Resource(owner) {
  gameObject = DataType::Creator::GameObjectWithInternal(owner.GenerateGameObjectID(), {});
  gameObject->SetName("Scene");
  gameObject->SetParent(owner.GetGameObject());
  gameObject->SetActive(false);
}

Scene::~Scene() {
  const std::string where = Where("~Finalizer");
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
    if (instanceList.size() + instances->size() > LevelLimits::maxInstances) {
      throw LevelFormatError(where + ": The scene holds more than " + std::to_string(LevelLimits::maxInstances) +
                             " instances.");
    }
    for (const Json& element : *instances) {
      Instance* instance = AddToInstanceList(std::make_unique<Instance>(*this));
      instance->Deserialize(element, collection, Flag::Edit);
      if (IsCollectable(*instance)) ++numberOfCollectables;
    }
  }
  if (const Json* stored = LevelDocument::OptionalObject(token, "gameObject", where)) {
    gameObject->Deserialize(*stored, collection);
    gameObject->DeserializeInternalGameObject(*stored, collection);
  }
  gameObject->SetParent(project->GetGameObject());
  gameObject->SetActive(false);
}

void Scene::OnInitialize() {
  for (auto& instance : instanceList) instance->InitializeIE();
  SortInstances();
}

void Scene::SortInstances() {
  std::stable_sort(instanceList.begin(), instanceList.end(),
                   [](const auto& a, const auto& b) { return a->CompareTo(*b) < 0; });
}

void Scene::SetName(const std::string& value) {
  Resource::SetName(value);
  if (gameObject) gameObject->SetName(value);
}

void Scene::Clear() {
  for (auto it = instanceList.rbegin(); it != instanceList.rend(); ++it) (*it)->Clear(true);
  instanceList.clear();
  removedInstances.clear();
  listReleased = true;
  if (gameObject) gameObject->Destroy();
  gameObject.reset();
  Resource::Clear();
}

std::vector<Instance*> Scene::GetInstanceList(TAG mask) const {
  std::vector<Instance*> matching;
  for (const auto& instance : instanceList) {
    if (TagItem::Contains(instance->GetTag(), mask)) matching.push_back(instance.get());
  }
  return matching;
}

Instance* Scene::FindInstanceByGuid(std::uint32_t guid) const {
  const auto found = std::lower_bound(instanceList.begin(), instanceList.end(), guid,
                                      [](const auto& instance, std::uint32_t g) { return instance->GetGUID() < g; });
  return found != instanceList.end() && (*found)->GetGUID() == guid ? found->get() : nullptr;
}

Instance* Scene::FindInstanceByName(const std::string& text) const {
  for (const auto& instance : instanceList) {
    const DataType::GameObject* object = instance->GetGameObject();
    if (object != nullptr && object->GetName().find(text) != std::string::npos) return instance.get();
  }
  return nullptr;
}

std::uint32_t Scene::GenerateGameObjectID() { return (project != nullptr ? *project : *madeFor).GenerateGameObjectID(); }

Instance* Scene::AddToInstanceList(std::unique_ptr<Instance> instance) {
  if (instance->GetScene() != nullptr) {
    Debug::Log(Where("AddToInstanceList") + (instance->GetScene() == this
                                                 ? "Instance can not be added to a scene more than once."
                                                 : "Instance can not be added from other scenes."));
    return nullptr;
  }
  if (IsCollectable(*instance)) ++numberOfCollectables;
  Instance* added = instance.get();
  const std::uint32_t guid = instance->GetGUID();
  if (guid == Instance::unreadGuid) {
    instanceList.push_back(std::move(instance));
  } else {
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

void Scene::RemoveInstance(Instance& instance) {
  if (instance.GetScene() == this) {
    instance.Remove(false);
    return;
  }
  if (instance.GetScene() != nullptr) {
    Debug::Log("TambleEngine.Edit.Scene.RemoveInstance: Tried to remove instance not contained in scene.");
    return;
  }
  const auto found = std::find_if(instanceList.begin(), instanceList.end(),
                                  [&](const auto& held) { return held.get() == &instance; });
  if (found == instanceList.end()) {
    Debug::Log("TambleEngine.Edit.Scene.RemoveInstance: Tried to remove NULL instance not contained in scene.");
    return;
  }
  if (IsCollectable(instance)) --numberOfCollectables;
  removedInstances.push_back(std::move(*found));
  instanceList.erase(found);
}

}  // namespace TambleEngine::Play
