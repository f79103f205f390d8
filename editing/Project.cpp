#include "editing/Project.h"

#include <unordered_map>
#include <unordered_set>

#include "editing/ProjectHandler.h"
#include "foundation/JUtility.h"
#include "level/Blueprint.h"
#include "level/IResourceReferencer.h"
#include "level/Instance.h"
#include "level/LevelFormatError.h"
#include "level/Scene.h"
#include "level/Scripting/VariableInstance.h"
#include "level/Scripting/VariableTypes.h"
#include "foundation/TypeName.h"

namespace TambleEngine::Edit {
namespace {

constexpr std::string_view projectClassName = ::TambleEngine::Utility::TypeName<::TambleEngine::Edit::Project>();

using Flag = SerializeAttribute::Flag;
using TAG = Play::TagItem::TAG;

// A standard asset with NoStandardAssets, a developer-only one with
// NoDeveloperAssets. The default tag holds every bit, DevExclusive too, and
// does not make a resource developer-only.
bool LeftOutAsset(const Play::Resource& resource, Flag flag) {
  if (SerializeAttribute::Contains(flag, Flag::NoStandardAssets) &&
      resource.GetName().find("Standard_") != std::string::npos) {
    return true;
  }
  return SerializeAttribute::Contains(flag, Flag::NoDeveloperAssets) && resource.GetTag() != TAG::ALL &&
         Play::TagItem::Contains(resource.GetTag(), TAG::DevExclusive);
}

// What the placed instances of the level use, gathered in one walk over
// the instances: the blueprints they are made of and the resource numbers
// their reference variables hold. Asking each resource on its own
// (Resource::ReferencedByInstance) walks every instance per resource.
class PlacedUse {
public:
  explicit PlacedUse(const Play::Project& project) {
    for (const Play::Scene* scene : project.GetResourcesByTag<Play::Scene>()) {
      for (const auto& instance : scene->GetInstanceList()) Gather(*instance);
    }
  }

  // The answer of Resource::ReferencedByInstance.
  bool Reaches(const Play::Resource& resource) const {
    return resource.GetStorageKey() == Play::Resource::Key(typeid(Play::Scene)) || blueprints.contains(&resource) ||
           numbers.contains(resource.GetResourceNumber());
  }

private:
  void Gather(const Play::Instance& instance) {
    if (const Play::Blueprint* blueprint = instance.GetBlueprint()) blueprints.insert(blueprint);
    const auto* list = instance.GetVariableList();
    if (list == nullptr) return;
    for (const auto* value : list->GetList()) {
      const auto* variable = value->GetVariable();
      if (variable != nullptr && variable->GetType() == typeid(DataType::Scripting::VariableType::ReferenceVariable)) {
        numbers.insert(value->GetValue<std::uint32_t>().second);
      }
    }
  }

  std::unordered_set<const Play::Resource*> blueprints;
  std::unordered_set<std::uint32_t> numbers;
};

// Each referencer's handles in handle-table order (keys in table order,
// each list in order), so that following one resource's handles costs
// only those handles.
class HandlesByReferencer {
public:
  explicit HandlesByReferencer(const Play::Project& project) {
    for (const auto& [key, handles] : project.GetHandleDict()) {
      for (const Play::ResourceHandle* handle : handles) owned[handle->GetReferencer()].push_back(handle);
    }
  }

  const std::vector<const Play::ResourceHandle*>& Of(const IResourceReferencer& referencer) const {
    static const std::vector<const Play::ResourceHandle*> none;
    const auto found = owned.find(&referencer);
    return found == owned.end() ? none : found->second;
  }

private:
  std::unordered_map<const IResourceReferencer*, std::vector<const Play::ResourceHandle*>> owned;
};

// Gives every resource its full form back when the save ends, also when a
// resource's own serialisation throws half-way: a flag left false would
// turn that resource into a placeholder in every later save.
class SerializeAllAgain {
public:
  explicit SerializeAllAgain(const UsageDictionary& resources) : usage(resources) {}
  ~SerializeAllAgain() {
    for (const auto& [resource, used] : usage) resource->SetSerialize(true);
  }
  SerializeAllAgain(const SerializeAllAgain&) = delete;
  SerializeAllAgain& operator=(const SerializeAllAgain&) = delete;

private:
  const UsageDictionary& usage;
};

}  // namespace

Project::Project(std::string_view json, std::span<const std::uint8_t> bytes, Flag flag, bool initializeResources)
    : Play::Project(true) {
  RegisterResourceTypes();
  SetClassName(projectClassName);
  LoadDocument(json, bytes, flag, initializeResources);
  CountProject();
}

Project::Project(bool initializeSystems) : Play::Project(initializeSystems) {
  RegisterResourceTypes();
  SetClassName(projectClassName);
  CountProject();
}

std::unique_ptr<Project> Project::TryLoad(std::string_view json, std::span<const std::uint8_t> bytes, Flag flag,
                                          bool initializeResources, std::string& error) {
  try {
    return std::make_unique<Project>(json, bytes, flag, initializeResources);
  } catch (const Play::LevelFormatError& refused) {
    error = refused.what();
    return nullptr;
  }
}

UsageDictionary Project::GenerateUsageDictionary() const {
  UsageDictionary usage;
  std::vector<Play::Resource*> frontier;
  {
    const PlacedUse placed(*this);
    for (Play::Resource* resource : GetAllResources()) {
      const bool used = placed.Reaches(*resource);
      usage.Enter(*resource, used);
      if (used) frontier.push_back(resource);
    }
  }
  // One pass per step along the handles; a resource already in use is not
  // reached again, which ends cycles. A resource reached twice is followed
  // once: following it again could only reach what the first time reached,
  // and repeats would multiply pass by pass where handles fan out and meet.
  const HandlesByReferencer handles(*this);
  std::unordered_set<const Play::Resource*> followed;
  std::vector<Play::Resource*> next;
  while (!frontier.empty()) {
    next.clear();
    for (Play::Resource* resource : frontier) {
      if (!followed.insert(resource).second) continue;
      if (const auto* referencer = dynamic_cast<const IResourceReferencer*>(resource)) {
        for (const Play::ResourceHandle* handle : handles.Of(*referencer)) {
          // A handle past the end of its list is logged and names nothing.
          Play::Resource* target = GetResource(*handle);
          if (target != nullptr && !usage.IsUsed(*target)) next.push_back(target);
        }
      }
      usage.Enter(*resource, true);
    }
    frontier.swap(next);
  }
  return usage;
}

Json Project::Serialize(BinaryCollection& collection, Flag flag) {
  const UsageDictionary usage = GenerateUsageDictionary();
  const SerializeAllAgain restore(usage);
  const bool onlyUsed = SerializeAttribute::Contains(flag, Flag::OnlyUsed);
  std::vector<std::string> names;
  for (const auto& [resource, used] : usage) {
    if (onlyUsed) resource->SetSerialize(used);
    if (used) names.push_back(resource->GetName());
  }
  for (const auto& [resource, used] : usage) {
    if (LeftOutAsset(*resource, flag)) resource->SetSerialize(false);
  }
  Json document = Play::Project::Serialize(collection, flag);
  document["usedResources"] = Utility::JUtility::ListToToken(names, collection, Flag::Edit);
  return document;
}

void Project::Deserialize(const Json& token, BinaryCollection& collection, Flag flag) {
  Play::Project::Deserialize(token, collection, flag);
}

std::unique_ptr<Project> Project::Copy(Flag flag) {
  std::string json;
  std::vector<std::uint8_t> bytes;
  Save(json, bytes, flag);
  return std::make_unique<Project>(json, bytes, flag, true);
}

std::vector<DataType::GameObject*> Project::GetGameObjectsInResourceDict(const ResourceMap& resources) {
  std::vector<DataType::GameObject*> objects;
  const auto listOf = [&](Key key) -> const std::vector<Play::Resource*>* {
    for (const auto& [listKey, list] : resources) {
      if (listKey == key) return &list;
    }
    return nullptr;
  };
  if (const auto* scenes = listOf(typeid(Play::Scene))) {
    for (Play::Resource* resource : *scenes) {
      const auto* scene = dynamic_cast<const Play::Scene*>(resource);
      if (scene == nullptr) continue;
      objects.push_back(scene->GetGameObject());
      for (const auto& instance : scene->GetInstanceList()) objects.push_back(instance->GetGameObject());
    }
  }
  if (const auto* blueprints = listOf(typeid(Play::Blueprint))) {
    for (Play::Resource* resource : *blueprints) {
      if (const auto* blueprint = dynamic_cast<const Play::Blueprint*>(resource)) {
        objects.push_back(blueprint->GetGameObject());
      }
    }
  }
  std::erase(objects, nullptr);
  return objects;
}

void Project::RecycleStandardAssets() { GraphicalInterface::Editor::ProjectHandler::RecycleStandardAssets(*this); }

std::vector<std::string> Project::GetResourceNames() const {
  std::vector<std::string> names;
  for (const Play::Resource* resource : GetAllResources()) {
    if (!resource->GetName().empty()) names.push_back(resource->GetName());
  }
  return names;
}

}  // namespace TambleEngine::Edit
