// Moving resources between projects and the standard-asset merge. A moved
// resource keeps its handles (they move with it) and gets a fresh number;
// references by number are rewritten through the map of old to new numbers.

#include <algorithm>
#include <unordered_map>

#include "editing/Project.h"
#include "editing/ReferenceValues.h"
#include "engine_objects/GameObject.h"
#include "engine_objects/ParticleEffect.h"
#include "foundation/Debug.h"
#include "foundation/Profiler.h"
#include "level/Blueprint.h"
#include "level/Instance.h"
#include "level/LevelFormatError.h"
#include "level/ParticleSystem.h"
#include "level/Scene.h"
#include "level/ScriptData.h"
#include "level/Scripting/VariableInstance.h"
#include "level/Scripting/VariableTypes.h"
#include "foundation/TypeName.h"

namespace TambleEngine::Edit {
namespace {

using DataType::Scripting::ScriptVariable;
using DataType::Scripting::VariableInstance;
using Reference = DataType::Scripting::VariableType::ReferenceVariable;
using ReferenceValues::ForEachDeclaredReference;
using ReferenceValues::ForEachOwnReference;
using ReferenceValues::ValueOf;
using NumberMap = std::unordered_map<std::uint32_t, std::uint32_t>;

constexpr std::string_view projectClassName = ::TambleEngine::Utility::TypeName<::TambleEngine::Edit::Project>();
// Looked for anywhere in a resource's name, not only at its start.
constexpr std::string_view standardAssetMark = "Standard_";

// The pulled value of a reference: its new number, or none for a number no
// pulled resource had.
std::uint32_t Mapped(const NumberMap& numbers, std::uint32_t value, const std::string& holder) {
  // A reference that names nothing stays so without a warning; only a real number missing from the
  // map is reported and cleared.
  if (value == Reference::noResource) return value;
  const auto found = numbers.find(value);
  if (found != numbers.end()) return found->second;
  Debug::LogWarning(std::string(projectClassName) + ".Pull: " + holder + " refers to resource " +
                    std::to_string(value) + ", which did not come along; the reference is cleared.");
  return Reference::noResource;
}

// Entries that share the script's variable are skipped by ForEachOwnReference; Pull rewrites those
// values through the script data's declarations.
void MapOwnReferences(const VariableInstance::List* list, const NumberMap& numbers, const std::string& holder) {
  ForEachOwnReference(list, [&](VariableInstance& entry) {
    const std::uint32_t value = ValueOf(*entry.GetVariable());
    // Each value goes through the map once. With 5 -> 12 and 12 -> 13 in the map, an entry holding
    // 5 ends at 12 and is not carried on to 13.
    const std::uint32_t mapped = Mapped(numbers, value, holder);
    if (mapped != value) entry.SetValue(mapped);
  });
}

void ChangeOwnReferences(const VariableInstance::List* list, std::uint32_t oldRef, std::uint32_t newRef) {
  ForEachOwnReference(list, [&](VariableInstance& entry) {
    if (ValueOf(*entry.GetVariable()) == oldRef) entry.SetValue(newRef);
  });
}

// The result points into the map, so it holds only while the map lives and is unchanged; null
// means the key has no list.
const std::vector<Play::Resource*>* ListIn(const Project::ResourceMap& map, Project::Key key) {
  for (const auto& [listKey, list] : map) {
    if (listKey == key) return &list;
  }
  return nullptr;
}

// Visits the resources filed under T's storage key that really are a T; placeholders are passed
// over.
template <class T, class Visit>
void ForEachIn(const Project::ResourceMap& map, Visit visit) {
  const auto* list = ListIn(map, Play::Resource::StorageKey(typeid(T)));
  if (list == nullptr) return;
  for (Play::Resource* resource : *list) {
    auto* typed = dynamic_cast<T*>(resource);
    if (typed != nullptr && !resource->IsDummy()) visit(*typed);
  }
}

// Groups the resources by storage key, keeping their order.
Project::ResourceMap MapOf(const std::vector<Play::Resource*>& resources) {
  Project::ResourceMap map;
  for (Play::Resource* resource : resources) {
    const Project::Key key = resource->GetStorageKey();
    auto entry = std::find_if(map.begin(), map.end(), [&](const auto& pair) { return pair.first == key; });
    if (entry == map.end()) entry = map.insert(map.end(), {key, {}});
    entry->second.push_back(resource);
  }
  return map;
}

}  // namespace

void Project::Pull(const std::vector<Play::Resource*>& resources) { Pull(MapOf(resources)); }

// Works in phases: all resources move first, so that the number map is complete; then script
// declarations are rewritten, the resources initialized, and the own values of blueprints and
// instances rewritten.
void Project::Pull(const ResourceMap& resources, bool mergedAssets) {
  Profiler::BeginSample("Pull");
  KeepCounterAboveNumbersInUse();
  // The caller's map may be one of the source's own views: walk a copy.
  const ResourceMap copy = resources;
  NumberMap numbers;
  std::vector<Play::Resource*> pulled;
  for (const auto& [key, list] : copy) {
    for (Play::Resource* resource : list) {
      // A placeholder stays behind and its number never enters the map, so pulled references to it
      // are cleared with a warning.
      if (resource->IsDummy()) continue;
      Play::Project* source = resource->GetProject();
      if (source == nullptr || source == this) {
        Debug::LogError(std::string(projectClassName) + ".Pull: " + resource->GetName() +
                        " is not held by another project.");
        continue;
      }
      // The handles are collected before the resource leaves its source, because they are detached
      // here and attached to this project further down.
      const HandleList handles = source->GetHandles(*resource);
      for (Play::ResourceHandle* handle : handles) {
        handle->SetProject(nullptr);
        source->RemoveHandle(*handle);
      }
      std::unique_ptr<Play::Resource> taken = source->RemoveResourceReference(*resource);
      taken->SetProject(nullptr);
      AddResource(taken);
      const std::uint32_t number = GenerateResourceNr();
      // The old number must be recorded before the next line overwrites it; it is the key by which
      // references are found again.
      numbers[resource->GetResourceNumber()] = number;
      resource->SetResourceNumber(number);
      for (Play::ResourceHandle* handle : handles) {
        AddHandle(*handle);
        handle->SetProject(this);
        // Expects the resource at the end of the handle's list: with four entries after the
        // addition the index is 3. The lookup below checks this, but a mismatch is only logged and
        // the pull goes on.
        handle->SetIndex(static_cast<int>(GetAllResources(handle->GetResourceKey()).size()) - 1);
        if (FindResource(*handle) != resource) {
          Debug::LogError(std::string(projectClassName) + ".Pull: Missmatch resource handle.");
        }
      }
      pulled.push_back(resource);
    }
  }
  // Merged assets draw their object identifiers from a counter of their own, other pulls from the
  // project's usual generator.
  for (DataType::GameObject* object : GetGameObjectsInResourceDict(copy)) {
    object->SetIdentifier(mergedAssets ? mergedObjectIDCounter++ : GenerateGameObjectID());
  }
  ForEachIn<Play::ScriptData>(copy, [&](Play::ScriptData& scriptData) {
    ForEachDeclaredReference(scriptData, [&](ScriptVariable& variable) {
      const std::uint32_t value = ValueOf(variable);
      const std::uint32_t mapped = Mapped(numbers, value, "Script data " + scriptData.GetName());
      if (mapped != value) variable.SetValue(mapped);
    });
  });
  for (Play::Resource* resource : pulled) resource->Initialize();
  ForEachIn<Play::Blueprint>(copy, [&](Play::Blueprint& blueprint) {
    MapOwnReferences(blueprint.GetVariableList(), numbers, "Blueprint " + blueprint.GetName());
  });
  ForEachIn<Play::Scene>(copy, [&](Play::Scene& scene) {
    for (const auto& instance : scene.GetInstanceList()) {
      const Play::Blueprint* blueprint = instance->GetBlueprint();
      VariableInstance::List* list = instance->GetVariableList();
      // The list is matched with the blueprint's before its references are mapped, so the mapping
      // sees the entries as they stand after loading.
      if (blueprint != nullptr && blueprint->GetVariableList() != nullptr && list != nullptr) {
        list->LoadVariableInstances(*blueprint->GetVariableList(), instance->GetGameObject());
      }
      const std::string holder =
          "Instance " + (instance->GetGameObject() != nullptr ? instance->GetGameObject()->GetName() : std::string());
      MapOwnReferences(list, numbers, holder);
    }
  });
  Profiler::EndSample();
  // Covers every tagged blueprint and particle system of this project, not just the ones pulled
  // now, and hangs their objects under this project's game object.
  for (Play::Blueprint* blueprint : GetResourcesByTag<Play::Blueprint>()) {
    if (blueprint->GetGameObject() != nullptr) blueprint->GetGameObject()->SetParent(GetGameObject());
  }
  for (Play::ParticleSystem* particles : GetResourcesByTag<Play::ParticleSystem>()) {
    if (auto* effect = dynamic_cast<DataType::ParticleEffect*>(particles->GetParticleEffect())) {
      effect->SetParent(*GetGameObject());
    }
  }
}

// With numbers 3 and 8 in use, a counter of 5 or 8 is raised to 9, while a counter of 9 is left
// alone.
void Project::KeepCounterAboveNumbersInUse() {
  // A document from another player may store a counter below the numbers
  // its resources carry; pulled resources would then share numbers with
  // them, and the merge would take a placeholder for the newer resource.
  std::uint32_t highest = 0;
  // Tells a project without numbered resources from one whose highest number is 0; the latter
  // still needs a counter of at least 1.
  bool any = false;
  for (const Play::Resource* resource : GetAllResources()) {
    if (resource->GetResourceNumber() == Reference::noResource) continue;
    highest = std::max(highest, resource->GetResourceNumber());
    any = true;
  }
  if (!any || GetResourceNrCounter() > highest) return;
  // The counter would become highest + 1, which at noResource - 1 is the mark for "no resource"
  // itself.
  if (highest >= Reference::noResource - 1) {
    throw Play::LevelFormatError(std::string(projectClassName) + ".Pull: No resource numbers are left.");
  }
  Debug::LogWarning(std::string(projectClassName) + ".Pull: The resource counter " +
                    std::to_string(GetResourceNrCounter()) + " lay below the numbers in use; it is now " +
                    std::to_string(highest + 1) + ".");
  SetResourceNrCounter(highest + 1);
}

// Puts the new resource in the old one's place: it takes over the handles, subscribers, number and
// list position. All refusals come before the first change, so false means nothing was touched.
bool Project::ReplaceResource(Play::Resource& oldResource, Play::Resource& newResource, Key key) {
  // A placeholder may give way to any type; a real resource only to one of exactly the same type.
  if (!oldResource.IsDummy() && typeid(oldResource) != typeid(newResource)) return false;
  const int oldIndex = GetIndexOfResource(oldResource, key);
  const int newIndex = GetIndexOfResource(newResource, key);
  if (oldIndex < 0 || newIndex < 0) return false;
  for (const auto& [handleKey, handles] : GetHandleDict()) {
    if (handleKey != key) continue;
    for (Play::ResourceHandle* handle : handles) {
      // Handles find their resource by position in the list of their key, so those at the old
      // position are pointed to the new one before the old resource goes.
      if (handle->GetIndex() == oldIndex) handle->SetIndex(newIndex);
    }
  }
  newResource.MergeSubscribers(oldResource);
  // Kept because the next line overwrites it. If the placeholder has 4 and the pulled asset 31,
  // the asset becomes 4 and variables holding 31 are changed to 4; those already holding 4 stay
  // right.
  const std::uint32_t fresh = newResource.GetResourceNumber();
  newResource.SetResourceNumber(oldResource.GetResourceNumber());
  ChangeVariableReference(fresh, oldResource.GetResourceNumber());
  RemoveResource(oldResource, false, key);
  // Stored lists keep their order across loads.
  if (GetIndexOfResource(oldResource, key) < 0) MoveResource(newResource, oldIndex, key);
  return true;
}

// Reference numbers live in three places: script declarations, blueprint lists and the lists of
// scene instances. Leaving one out would strand references on the old number.
void Project::ChangeVariableReference(std::uint32_t oldRef, std::uint32_t newRef) {
  for (Play::ScriptData* scriptData : GetResourcesByTag<Play::ScriptData>()) {
    ForEachDeclaredReference(*scriptData, [&](ScriptVariable& variable) {
      if (ValueOf(variable) == oldRef) variable.SetValue(newRef);
    });
  }
  for (Play::Blueprint* blueprint : GetResourcesByTag<Play::Blueprint>()) {
    ChangeOwnReferences(blueprint->GetVariableList(), oldRef, newRef);
  }
  for (Play::Scene* scene : GetAllResources<Play::Scene>()) {
    for (const auto& instance : scene->GetInstanceList()) {
      ChangeOwnReferences(instance->GetVariableList(), oldRef, newRef);
    }
  }
}

// Merges the standard assets over several frames, replacing same-named resources of this project.
// The shared pointer is taken by value, so the coroutine itself keeps the source project alive
// between frames until it lets go of it.
Platform::Engine::Routine Project::ReplaceAssetIE(std::shared_ptr<Project> assets, std::string) {
  Profiler::BeginSample("Remove irrelevant assets");
  std::vector<Play::Resource*> standard = assets->GetAllResources();
  std::vector<std::string> names;
  // Walks backwards, since erasing an element leaves the ones before it in place. The names are
  // therefore collected in reverse order.
  for (auto it = standard.end(); it != standard.begin();) {
    --it;
    Play::Resource& resource = **it;
    if (resource.GetName().find(standardAssetMark) == std::string::npos) {
      resource.Clear();
      it = standard.erase(it);
    } else if (resource.IsDummy()) {
      it = standard.erase(it);
    } else {
      names.push_back(resource.GetName());
    }
  }
  Profiler::EndSample();
  co_await Platform::Engine::NextFrame();

  // The pulled assets take fresh numbers only until they replace their
  // placeholders; the numbers they hand back are free again afterwards.
  KeepCounterAboveNumbersInUse();
  // Read after the counter has been raised and before the pull, so it marks the border between
  // numbers already here and those the pull hands out.
  const std::uint32_t storedCounter = GetResourceNrCounter();
  Pull(MapOf(standard), true);
  co_await Platform::Engine::NextFrame();

  // Must follow the pull: by now the wanted assets belong to this project, and only what stayed
  // behind goes with the source.
  assets->Destroy(false);
  assets.reset();
  std::vector<Play::Resource*> arrived;
  co_await Platform::Engine::NextFrame();

  // Each name is looked up afresh, as a frame passes between names and each replacement changes
  // the lists.
  for (const std::string& name : names) {
    Play::Resource* first = nullptr;
    Play::Resource* second = nullptr;
    Key key = typeid(void);
    for (const Key listKey : GetResourceKeys()) {
      for (Play::Resource* resource : GetAllResources(listKey)) {
        if (resource->GetName() != name) continue;
        if (first == nullptr) {
          first = resource;
          key = listKey;
        } else {
          second = resource;
          // Leaves only the inner loop. The check after it ends the search at the first list
          // holding the name, so both resources of a pair come from the same list.
          break;
        }
      }
      if (first != nullptr) break;
    }
    if (second != nullptr) {
      // The lower number marks the resource that was here before, because pulled ones got theirs
      // from a counter above all numbers in use: 4 is the placeholder, 31 the arrival.
      const bool secondOlder = second->GetResourceNumber() < first->GetResourceNumber();
      Play::Resource& older = secondOlder ? *second : *first;
      Play::Resource& newer = secondOlder ? *first : *second;
      if (ReplaceResource(older, newer, key)) arrived.push_back(&newer);
    } else if (first != nullptr) {
      // No counterpart exists, so the asset simply stays under the number it has.
      arrived.push_back(first);
    }
    co_await Platform::Engine::NextFrame();
  }

  const Key scriptDataKey = Play::Resource::StorageKey(typeid(Play::ScriptData));
  // Changes are reported once all names are settled, one resource per frame and without a wait
  // after the last. Script data are left out.
  for (std::size_t i = 0; i < arrived.size(); ++i) {
    if (arrived[i]->GetStorageKey() != scriptDataKey) arrived[i]->OnChange();
    if (i + 1 < arrived.size()) co_await Platform::Engine::NextFrame();
  }
  // The counter falls back as far as the remaining numbers allow. From a stored 30, an asset left
  // at 35 gives 36; if every number is below 30 it returns to 30.
  std::uint32_t next = storedCounter;
  for (const Play::Resource* resource : GetAllResources()) {
    if (resource->GetResourceNumber() != Reference::noResource)
      next = std::max(next, resource->GetResourceNumber() + 1);
  }
  SetResourceNrCounter(next);
}

}  // namespace TambleEngine::Edit
