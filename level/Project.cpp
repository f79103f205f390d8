/*
 * Holds a level's resources in lists by type and keeps the handles that point into them correct. A
 * handle names its resource by storage key and position, so taking an entry out or moving it also
 * shifts the indices of the handles behind it. Loading goes from the parsed JSON through the
 * tables and the project's own keys to a check and then initialisation; LoadDocument clears what
 * was read when a step fails. Resources dropped by RemoveResource or Clear are parked in
 * removedResources, which ReleaseTables empties at the end.
 */
#include "level/Project.h"

#include <algorithm>
#include <atomic>
#include <string>

#include "engine_objects/Creator.h"
#include "foundation/BehaviourExtensions.h"
#include "foundation/BinaryCollectionArray.h"
#include "foundation/Debug.h"
#include "foundation/JUtility.h"
#include "foundation/SafeText.h"
#include "level/Dummy.h"
#include "level/IResourceReferencer.h"
#include "level/Instance.h"
#include "level/LevelBinary.h"
#include "level/LevelCheck.h"
#include "level/LevelDocument.h"
#include "level/LevelFormatError.h"
#include "level/LevelLimits.h"
#include "level/ResourceTypes.h"
#include "level/RunToEnd.h"

namespace TambleEngine::Play {
using Utility::JUtility;

namespace {

// Function-local, so the counter exists even for a project built during static initialisation.
std::atomic<std::uint32_t>& Counter() {
  static std::atomic<std::uint32_t> projectCounter{0};
  return projectCounter;
}

// The tables are sequences of key and list pairs searched from the front, so they keep the order
// in which types were first filed. Use the returned pointer at once: adding a key may move the
// entries.
template <class Table>
auto* FindIn(Table& table, std::type_index key) {
  const auto found = std::find_if(table.begin(), table.end(), [&](const auto& entry) { return entry.first == key; });
  return found == table.end() ? nullptr : &found->second;
}

}  // namespace

std::uint32_t Project::ProjectCounter() { return Counter().load(); }

// throwError only adds a log entry; the caller gets null either way and has to test for it.
std::shared_ptr<ProjectMetaData> Project::GetProjectMetaData(bool throwError) const {
  if (!projectMetaData && throwError) {
    Debug::LogError(std::string(className) +
                    ": You tried getting the project meta data of this project, but it was never assigned. Remember "
                    "that this is a local variable only and that it needs to be set when loading.");
  }
  return projectMetaData;
}

Project::Project(bool initializeSystems) {
  // The play tick finds the playing level through the shell's hook.
  static const bool lookupInstalled = [] {
    // Runs once per process, with the first project built.
    GraphicalInterface::PlayingProject::SetLookup(
        []() -> GraphicalInterface::PlayingProject* { return Project::GetPlayingProject(); });
    return true;
  }();
  (void)lookupInstalled;
  if (initializeSystems) InitializeSystems();
  boundsMin = DataType::Creator::Vector2(-1000, -1000);
  boundsMax = DataType::Creator::Vector2(1000, 1000);
  // The destructor takes a non-null gameObject as the sign that the project was not destroyed yet;
  // Destroy without recycling and RefuseDocument reset it.
  gameObject = DataType::Creator::GameObjectWithInternal(DataType::GameObject::noIdentifier, {});
  gameObject->SetName("Project");
}

Project::~Project() {
  // Releasing runs the systems' own ends (a script step still on the
  // workers among them); whatever fails there is logged, it must not end
  // the program.
  try {
    if (gameObject != nullptr) {
      const std::string where = std::string(className) + ".~Finalizer: ";
      Debug::LogError(where + "Dictionary<System.Type, List<Resource>> was not destroyed.");
      Debug::LogError(where + "Dictionary<System.Type, List<ResourceHandle>> was not destroyed.");
      Debug::LogError(where + "GameObject was not destroyed.");
      Destroy();
    }
    // After a completed Destroy this is a second call, so DestroySystems has to tolerate being
    // repeated.
    DestroySystems();
  } catch (const std::exception& error) {
    Debug::LogError(std::string(className) +
                    ".~Finalizer: The project could not be released: " + Utility::SafeText(error.what()));
  } catch (...) {
    Debug::LogError(std::string(className) + ".~Finalizer: The project could not be released.");
  }
  // The playing project is a plain pointer and must not outlive the object it names.
  if (GetPlayingProject() == this) SetPlayingProject(nullptr);
  ReleaseTables();
}

// counted records that this project holds one count, so Destroy gives back exactly that one. A
// third living project is reported, not refused.
void Project::CountProject() {
  counted = true;
  const std::uint32_t alive = ++Counter();
  if (alive > 2) {
    Debug::LogError("You have " + std::to_string(alive) + " projects alive at the same time, only allowed to have 2!");
  }
}

void Project::LoadDocument(std::string_view json, std::span<const std::uint8_t> bytes, Flag flag,
                           bool initializeResources) {
  try {
    // Tested before anything is parsed. Exactly maxBinaryBytes still passes.
    if (bytes.size() > LevelLimits::maxBinaryBytes) {
      throw LevelFormatError("The binary part has " + std::to_string(bytes.size()) + " bytes, more than the " +
                             std::to_string(LevelLimits::maxBinaryBytes) + " allowed.");
    }
    const Json document = LevelDocument::Parse(json);
    // Kept as a member because initialisation, which may come later than this call, can still need
    // the binary half; InitializeResourcesFinalize lets it go.
    documentCollection = std::make_unique<LevelBinary>(bytes);
    Deserialize(document, *documentCollection, flag);
    // The check comes between reading and initialising, so no resource is initialised from a level
    // that fails it.
    LevelCheck::Check(*this, !initializeResources);
    if (initializeResources) InitializeResources();
  } catch (const std::exception& error) {
    RefuseDocument(error.what());
  } catch (...) {
    RefuseDocument("Unknown exception.");
  }
}

void Project::RefuseDocument(std::string_view reason) {
  // Whatever was read goes again: the caller gets no half-read level.
  Clear(false);
  documentCollection.reset();
  // With gameObject gone the destructor does not report the project as left undestroyed.
  gameObject->Destroy();
  gameObject.reset();
  // Whatever type was thrown on the way, the caller catches a LevelFormatError.
  const LevelFormatError refused(std::string(className) + ".Load: The level could not be read: " + std::string(reason));
  Debug::LogError(refused.what());
  throw refused;
}

// --- Document ---

Json Project::SerializeResources(BinaryCollection& collection, Flag flag) {
  Json tables = Json::object();
  for (auto& [key, list] : resourceDict) {
    // A type whose last resource was removed keeps its empty list in the table; it leaves no key
    // in the document.
    if (list.empty()) continue;
    Json entries = Json::array();
    for (auto& resource : list) {
      // An entry that is not to be serialised is still written, as a dummy, because handles count
      // positions. With A, B and C in the list and B left out, C must stay at position 2 when the
      // level is read again.
      entries.push_back(resource->GetSerialize() ? resource->Serialize(collection, flag)
                                                 : resource->SerializeToDummy(collection));
    }
    tables[Resource::TypeToIdentifier(key)] = std::move(entries);
  }
  return tables;
}

Json Project::Serialize(BinaryCollection& collection, Flag flag) {
  Json document = Json::object();
  document["resourceDict"] = SerializeResources(collection, flag);
  document["referenceName"] = referenceName;
  document["gameObjectIDCounter"] = gameObjectIDCounter;
  document["resourceNrCounter"] = resourceNrCounter;
  document["themeType"] = themeType;
  document["boundsMin"] = boundsMin->Serialize(collection);
  document["boundsMax"] = boundsMax->Serialize(collection);
  return document;
}

void Project::Save(std::string& json, std::vector<std::uint8_t>& bytes, Flag flag) {
  BinaryCollectionArray collection;
  Save(json, collection, flag);
  // Taken after the JSON is made, since serialising is what fills the collection.
  bytes = collection.GetBytes();
}

void Project::Save(std::string& json, BinaryCollection& collection, Flag flag) { json = Serialize(collection, flag).dump(2); }

void Project::Deserialize(const Json& token, BinaryCollection& collection, Flag) {
  LevelDocument::RequireObject(token, std::string(className) + ".Deserialize", "The level document");
  // A document without the key is accepted and gives a project without resources.
  const auto tables = token.find("resourceDict");
  if (tables != token.end()) {
    if (!tables->is_object()) {
      // An array or value in its place holds no named tables.
      const std::string message = std::string(className) + ".LoadResource: Token is not a property.";
      Debug::LogError(message);
      throw LevelFormatError(message);
    }
    for (const auto& [id, list] : tables->items()) LoadResource(id, list, collection, Flag::Edit);
  }
  // Read after the tables, so the stored counters have the last word over anything that creating
  // resources did to them.
  ReadProjectKeys(token, collection);
}

void Project::LoadResource(const std::string& id, const Json& list, BinaryCollection& collection, Flag flag) {
  LevelDocument::RequireArray(list, std::string(className) + ".LoadResource", "\"" + id + "\"");
  // An empty resourcesToLoad means no selection was made, and the table is read in full.
  const bool read = resourcesToLoad.empty()
                        ? JUtility::JsonToResource(list, *this, collection, id, flag)
                        : JUtility::JsonToResource(list, *this, collection, id, resourcesToLoad, flag);
  // A table left out would be lost when the level is saved again.
  if (!read) throw LevelFormatError(std::string(className) + ".FromJson: ID(" + id + ") do not match.");
}

void Project::ReadProjectKeys(const Json& document, BinaryCollection& collection) {
  const std::string where = std::string(className) + ".FinalizeDeserialization";
  JUtility::Get(document, "referenceName", referenceName);
  JUtility::Get(document, "gameObjectIDCounter", gameObjectIDCounter);
  JUtility::Get(document, "resourceNrCounter", resourceNrCounter);
  if (!JUtility::Get(document, "themeType", themeType)) themeType = 0;
  // An absent bound leaves the current one in place, which for a new project is (-1000, -1000)
  // here and (1000, 1000) for the maximum.
  if (const Json* bounds = LevelDocument::OptionalObject(document, "boundsMin", where)) {
    boundsMin->Deserialize(*bounds, collection);
  }
  if (const Json* bounds = LevelDocument::OptionalObject(document, "boundsMax", where)) {
    boundsMax->Deserialize(*bounds, collection);
  }
}

// The closing step for tables read in batches by DeserializeResources. document and collection are
// held by reference, so both must live until the routine has read them. An exception goes to
// whoever runs the routine; the tables are not cleared here.
Platform::Engine::Routine Project::FinalizeDeserializationIE(const Json& document, BinaryCollection& collection,
                                                             bool initializeResources, ProgressCallback progress) {
  ReadProjectKeys(document, collection);
  LevelCheck::Check(*this, !initializeResources);
  if (!initializeResources) co_return;
  if (progress) {
    // Named first: a temporary callback inside co_await is destroyed twice
    // by GCC 12.
    Platform::Engine::Routine initializing = InitializeResourcesIE(std::move(progress));
    co_await std::move(initializing);
  } else {
    InitializeResources();
  }
}

bool Project::DeserializeResources(const Json& resources, BinaryCollection& collection, int amount) {
  LevelDocument::RequireObject(resources, std::string(className) + ".DeserializeResources", "\"resourceDict\"");
  // Names and shapes of the tables are checked before the reader starts, so an unknown ID in the
  // last table fails the call before it creates a resource from the first.
  for (const auto& [id, list] : resources.items()) {
    LevelDocument::RequireArray(list, std::string(className) + ".LoadResources", "\"" + id + "\"");
    if (!Resource::IdentifierToType(id, IsEditProject())) {
      throw LevelFormatError(std::string(className) + ".FromJson: ID(" + id + ") do not match.");
    }
  }
  return batchReader.Read(resources, *this, collection, amount, Flag::Edit);
}

// Null leaves the selection as it is, and an empty list selects everything. It must be called
// before the first table is read, because a later choice could not undo what is already there.
void Project::SetResourcesToLoad(const std::vector<std::string>* names) {
  if (names == nullptr) return;
  if (!resourceDict.empty()) {
    Debug::LogError("Setting resources to load after the resources has already been loaded.");
    return;
  }
  resourcesToLoad = *names;
}

void Project::SetBoundsMin(float x, float y) { boundsMin = DataType::Creator::Vector2(x, y); }

void Project::SetBoundsMax(float x, float y) { boundsMax = DataType::Creator::Vector2(x, y); }

// --- Initialisation ---

void Project::InitializeResources() { RunToEnd(InitializeResourcesIE()); }

Platform::Engine::Routine Project::InitializeResourcesIE() {
  // The list is a snapshot: a resource added while another initialises does not disturb the loop,
  // and is not initialised by it. Entries cleared in the meantime are skipped.
  for (Resource* resource : GetAllResources()) {
    if (!resource->IsCleared()) co_await resource->InitializeIE();
  }
  InitializeResourcesFinalize();
}

// Initialises the same resources as the plain overload but in strides of 20, so neighbours in a
// list are not handled one after the other. Resources must therefore not rely on list order during
// initialisation.
Platform::Engine::Routine Project::InitializeResourcesIE(ProgressCallback progress) {
  const std::vector<Resource*> resources = GetAllResources();
  const std::size_t count = resources.size();
  constexpr std::size_t stride = 20;
  std::size_t counter = 0;
  std::size_t index = 0;
  for (std::size_t i = 0; i < count; ++i) {
    // Past the end, the walk restarts one place after its previous start. With 45 resources it
    // visits 0, 20, 40, then 1, 21, 41, up to 4, 24, 44, then 5, 25 and finally 19, 39: 45 visits,
    // each index once.
    if (index >= count) {
      index = counter + 1;
      counter = index;
    }
    Resource* resource = resources[index];
    if (!resource->IsCleared()) co_await resource->InitializeIE();
    index += stride;
    // Counts finished resources, not the index: with 4 resources it reports 0.25, 0.5, 0.75 and 1.
    if (progress) progress(static_cast<float>(i + 1) / static_cast<float>(count));
    // Within the frame's time budget the next one follows at once; past it
    // the loading screen gets a frame to show the progress.
    if (i + 1 < count && BehaviourExtensions::YieldTime()) co_await Platform::Engine::NextFrame();
  }
  InitializeResourcesFinalize();
}

void Project::InitializeResourcesFinalize() {
  // Set before the callbacks run, so one that registers another callback has it run at once
  // instead of waiting for a second finalisation.
  loadedAndPlayable = true;
  // By now the resources have been initialised and the binary half has no further use.
  documentCollection.reset();
  // Moved into a local list, because a callback may register more and change the member while the
  // loop runs. The clear afterwards gives the moved-from vector a definite empty state.
  std::vector<std::function<void()>> callbacks = std::move(onLoadedAndPlayable);
  onLoadedAndPlayable.clear();
  for (auto& callback : callbacks) callback();
}

void Project::RegisterOnLoadedAndPlayable(std::function<void()> callback) {
  // Queued first even when the level is already playable, so both cases share one list; it is then
  // emptied and run within this call.
  onLoadedAndPlayable.push_back(std::move(callback));
  if (!loadedAndPlayable) return;
  std::vector<std::function<void()>> callbacks = std::move(onLoadedAndPlayable);
  onLoadedAndPlayable.clear();
  for (auto& run : callbacks) run();
}

// --- End of life ---

void Project::Clear(bool onlyDummies) {
  for (auto& [key, list] : resourceDict) {
    // Back to front, so later entries are cleared before the earlier ones of their list.
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
      Resource& resource = **it;
      if ((!onlyDummies || resource.IsDummy()) && !resource.IsCleared()) resource.Clear();
    }
  }
  for (auto& [key, list] : resourceDict) {
    // Parked instead of deleted, so Resource pointers held elsewhere stay valid until
    // ReleaseTables.
    for (auto& resource : list) removedResources.push_back(std::move(resource));
  }
  resourceDict.clear();
  // Handles whose owners outlive the table must not name it any more.
  for (auto& [key, handles] : handleDict) {
    for (ResourceHandle* handle : handles) handle->SetProject(nullptr);
  }
  handleDict.clear();
  gameObjectIDCounter = 0;
  resourceNrCounter = 0;
}

void Project::Destroy(bool recycleProject) {
  if (IsDestroyed()) {
    Debug::LogError(std::string(className) + ".Destroy: Project is already destroyed.");
    return;
  }
  // A recycled project may still be destroyed for good later, but not recycled a second time.
  if (recyclable && recycleProject) {
    Debug::LogError(std::string(className) + ".Destroy: Trying to recycle a project that is already recyclable.");
    return;
  }
  Instance::ClearEditorObjects();
  // Systems end before the tables go, since a script step may still be running on the workers.
  DestroySystems();
  if (recycleProject) {
    // Recycling keeps the tables, the game object and the project's place in the count.
    RecycleStandardAssets();
    recyclable = true;
  } else {
    Clear(false);
    gameObject->Destroy();
    gameObject.reset();
    if (counted) {
      --Counter();
      counted = false;
    }
  }
  if (GetPlayingProject() == this) SetPlayingProject(nullptr);
}

void Project::ReleaseTables() {
  Clear(false);
  // Resources another caller left uncleared go with the project.
  for (auto& resource : removedResources) {
    if (!resource->IsCleared()) resource->Clear();
  }
  // The parked resources are deleted here; pointers to them are dead from now on.
  removedResources.clear();
}

// --- Tables ---

Project::ResourceList* Project::FindList(Key key) { return FindIn(resourceDict, key); }
const Project::ResourceList* Project::FindList(Key key) const { return FindIn(resourceDict, key); }
Project::HandleList* Project::FindHandles(Key key) { return FindIn(handleDict, key); }
const Project::HandleList* Project::FindHandles(Key key) const { return FindIn(handleDict, key); }

// Finds the list or appends an empty one. Do not hold the reference across another call, as
// appending may move the lists.
Project::ResourceList& Project::ListFor(Key key) {
  if (ResourceList* list = FindList(key)) return *list;
  resourceDict.emplace_back(key, ResourceList{});
  return resourceDict.back().second;
}

std::vector<Resource*> Project::ListOf(Key type) const {
  std::vector<Resource*> entries;
  // The type is mapped to its storage key first, so the result is whatever is filed under that
  // key, placeholders included.
  if (const ResourceList* list = FindList(Resource::StorageKey(type))) {
    entries.reserve(list->size());
    for (const auto& resource : *list) entries.push_back(resource.get());
  }
  return entries;
}

// Keys of emptied lists are included; having a key does not mean having a resource.
std::vector<Project::Key> Project::GetResourceKeys() const {
  std::vector<Key> keys;
  for (const auto& [key, list] : resourceDict) keys.push_back(key);
  return keys;
}

// Ownership passes only on success; after false the caller's pointer is untouched. The resource
// must not belong to a project yet, and dummies have to go through AddDummy.
bool Project::AddResource(std::unique_ptr<Resource>& resource) {
  if (resource == nullptr || resource->IsDummy()) return false;
  if (resource->GetProject() != nullptr) {
    Debug::Log(resource->GetProject() == this
                   ? "TambleEngine.Play.Project.AddResource: Resources can not be added to a project more than once."
                   : "TambleEngine.Play.Project.AddResource: Resources can not be added from other projects.");
    return false;
  }
  // The reference is taken before the move empties the caller's pointer.
  Resource& filed = *resource;
  ListFor(filed.GetStorageKey()).push_back(std::move(resource));
  filed.SetProject(this);
  return true;
}

// The reverse of AddResource: the dummy must already belong to this project, and it is consumed
// even when refused.
bool Project::AddDummy(std::unique_ptr<Dummy> dummy, Key type) {
  if (dummy == nullptr || dummy->GetProject() != this) {
    Debug::LogError("Tried to add dummy object which belongs to another project!");
    if (dummy != nullptr) dummy->Clear();
    return false;
  }
  // Filed under the type it stands in for, so it holds that resource's position in the list.
  ListFor(Resource::StorageKey(type)).push_back(std::move(dummy));
  return true;
}

bool Project::RemoveResource(Resource& resource, bool removeReferencers, std::optional<Key> customKey) {
  const Key key = customKey.value_or(resource.GetStorageKey());
  // Only a detached resource, one whose project is null, is taken out below. One still attached is
  // handed to its own Remove, and false then says just that this call did not do the work itself.
  if (resource.GetProject() == this) {
    resource.Remove(removeReferencers, customKey);
    return false;
  }
  ResourceList* list = FindList(key);
  const int index = GetIndexOfResource(resource, key);
  if (resource.GetProject() != nullptr || list == nullptr || index < 0) {
    Debug::Log("TambleEngine.Play.Project.RemoveResource: The resource was not found.");
    return false;
  }
  // A copy, because OnRemove may take handles out of the table while the loop runs.
  const HandleList handles = GetHandles(resource, key);
  // Without removeReferencers a referenced resource stays where it is and nothing has changed.
  if (!handles.empty() && !removeReferencers) {
    Debug::Log("TambleEngine.Play.Project.RemoveResource: Resource is being referenced. Therefore handle can not be "
               "removed." +
               Resource::TypeFullName(typeid(resource)));
    return false;
  }
  for (ResourceHandle* handle : handles) {
    // An earlier referencer may already have dropped (and released) it.
    const HandleList* current = FindHandles(key);
    // The pointer is compared before it is used, since the handle behind it may no longer exist.
    if (current == nullptr || std::find(current->begin(), current->end(), handle) == current->end()) continue;
    if (IResourceReferencer* referencer = handle->GetReferencer()) referencer->OnRemove(*handle);
  }
  // Looked up again, as the callbacks may have changed the handle tables.
  HandleList* table = FindHandles(key);
  if (removeReferencers && table != nullptr) {
    const HandleList left = GetHandles(resource, key);
    if (!left.empty()) {
      Debug::LogError(std::string(className) + ".RemoveResource: There still exists referencers.");
      // Left alone they would name the next resource of the list.
      for (ResourceHandle* handle : left) handle->SetIndex(ResourceHandle::invalidIndex);
    }
  }
  auto entry = list->begin() + index;
  // Ownership moves to the parked list, so the caller's reference stays valid after the removal.
  removedResources.push_back(std::move(*entry));
  list->erase(entry);
  if (table != nullptr) {
    for (ResourceHandle* handle : *table) {
      // Entries behind the gap moved up by one: after removing index 2, handles at 3 and 5 become
      // 2 and 4, and one at 1 stays. invalidIndex is a marker, not a position, and must not be
      // shifted.
      if (handle->GetIndex() > index && handle->GetIndex() != ResourceHandle::invalidIndex) {
        handle->SetIndex(handle->GetIndex() - 1);
      }
    }
  }
  return true;
}

// Hands the resource to the caller instead of parking it. Handles that name it leave the table
// without their referencers being told. Null means it was not filed here.
std::unique_ptr<Resource> Project::RemoveResourceReference(Resource& resource) {
  const Key key = resource.GetStorageKey();
  ResourceList* list = FindList(key);
  const int index = GetIndexOfResource(resource, key);
  if (list == nullptr || index < 0) return nullptr;
  if (HandleList* handles = FindHandles(key)) {
    // Walks backwards because erase returns the place after the removed handle, which has already
    // been visited; the next decrement then reaches the one before it.
    for (auto it = handles->end(); it != handles->begin();) {
      --it;
      ResourceHandle* handle = *it;
      if (handle->GetIndex() == index) {
        it = handles->erase(it);
      } else if (handle->GetIndex() > index && handle->GetIndex() != ResourceHandle::invalidIndex) {
        handle->SetIndex(handle->GetIndex() - 1);
      }
    }
  }
  std::unique_ptr<Resource> taken = std::move((*list)[static_cast<std::size_t>(index)]);
  list->erase(list->begin() + index);
  return taken;
}

void Project::MoveResource(Resource& resource, int index, Key key) {
  ResourceList* list = FindList(key);
  const int from = GetIndexOfResource(resource, key);
  if (list == nullptr || from < 0) return;
  // Out-of-range targets are pulled in: in a list of 5, index 9 becomes 4 and -1 becomes 0. The
  // list holds at least the resource itself, so the upper bound is never negative.
  const int to = std::clamp(index, 0, static_cast<int>(list->size()) - 1);
  if (to == from) return;
  std::unique_ptr<Resource> entry = std::move((*list)[static_cast<std::size_t>(from)]);
  list->erase(list->begin() + from);
  // to is the position after the erase, so it needs no correction when moving towards the end.
  list->insert(list->begin() + to, std::move(entry));
  if (HandleList* handles = FindHandles(key)) {
    for (ResourceHandle* handle : *handles) {
      const int at = handle->GetIndex();
      if (at == ResourceHandle::invalidIndex) continue;
      // Handles follow their resources. Moving 1 to 3 turns B of A B C D E into A C D B E: 1
      // becomes 3, 2 becomes 1, 3 becomes 2. Moving 3 to 1 instead turns 3 into 1, 1 into 2 and 2
      // into 3. Positions outside that span keep their index.
      if (at == from) {
        handle->SetIndex(to);
      } else if (from < to && at > from && at <= to) {
        handle->SetIndex(at - 1);
      } else if (to < from && at >= to && at < from) {
        handle->SetIndex(at + 1);
      }
    }
  }
}

// Compares addresses, not contents; -1 means not filed under that key.
int Project::GetIndexOfResource(const Resource& resource, std::optional<Key> customKey) const {
  const ResourceList* list = FindList(customKey.value_or(resource.GetStorageKey()));
  if (list == nullptr) return -1;
  const auto found =
      std::find_if(list->begin(), list->end(), [&](const auto& entry) { return entry.get() == &resource; });
  return found == list->end() ? -1 : static_cast<int>(found - list->begin());
}

// Stores the bare pointer without owning it, so a handle has to be removed before it is released.
// Its project must be null on entry and is not set here.
bool Project::AddHandle(ResourceHandle& handle) {
  if (handle.GetProject() != nullptr) {
    Debug::Log(std::string(className) + (handle.GetProject() == this
                                             ? ".AddHandle: Handles can not be added to a project more than once."
                                             : ".AddHandle: Handles can not be added from other projects."));
    return false;
  }
  if (HandleList* handles = FindHandles(handle.GetResourceKey())) {
    handles->push_back(&handle);
  } else {
    handleDict.emplace_back(handle.GetResourceKey(), HandleList{&handle});
  }
  return true;
}

bool Project::RemoveHandle(ResourceHandle& handle) {
  // The same two steps as in RemoveResource: an attached handle goes to its own Remove and the
  // call returns false; a detached one is erased below.
  if (handle.GetProject() == this) {
    handle.Remove();
    return false;
  }
  if (handle.GetProject() != nullptr) {
    Debug::Log(std::string(className) + ".RemoveHandle: The handle was not found.");
    return false;
  }
  HandleList* handles = FindHandles(handle.GetResourceKey());
  const auto found = handles != nullptr ? std::find(handles->begin(), handles->end(), &handle) : HandleList::iterator{};
  // The null test comes first, since found is an empty iterator when the key has no handle list.
  if (handles == nullptr || found == handles->end()) {
    Debug::Log(std::string(className) + ".RemoveHandle: Handle not found.");
    return false;
  }
  handles->erase(found);
  return true;
}

// Matches by position, which is why each change to a list must renumber its handles. The result is
// a copy, so callers may alter the table while going through it.
Project::HandleList Project::GetHandles(const Resource& resource, std::optional<Key> customKey) const {
  const Key key = customKey.value_or(resource.GetStorageKey());
  const int index = GetIndexOfResource(resource, key);
  HandleList result;
  const HandleList* handles = FindHandles(key);
  if (index < 0 || handles == nullptr) return result;
  for (ResourceHandle* handle : *handles) {
    if (handle->GetIndex() == index) result.push_back(handle);
  }
  return result;
}

// --- Lookups ---

Resource* Project::FindResource(const ResourceHandle& handle) const {
  const ResourceList* list = FindList(handle.GetResourceKey());
  const int index = handle.GetIndex();
  // No list or an index outside it gives null without a log entry; GetResource adds the message.
  if (list == nullptr || index < 0 || index >= static_cast<int>(list->size())) return nullptr;
  return (*list)[static_cast<std::size_t>(index)].get();
}

Resource* Project::GetResource(const ResourceHandle& handle) const {
  Resource* resource = FindResource(handle);
  if (resource == nullptr) Debug::Log("TambleEngine.Play.Project.GetResource(handle): Invalid handle.");
  return resource;
}

Resource* Project::GetResource(int index, Key type) const {
  if (ResourceTypes::Find(type) == nullptr) {
    Debug::LogError(std::string(className) + ".GetResource: Type parameter is not type of resource.");
  }
  const std::vector<Resource*> entries = ListOf(type);
  if (index < 0 || index >= static_cast<int>(entries.size())) {
    Debug::Log("TambleEngine.Play.Project.GetResource(type, index): Index(" + std::to_string(index) +
               ") out of range. Count = " + std::to_string(entries.size()));
    return nullptr;
  }
  return entries[static_cast<std::size_t>(index)];
}

Resource* Project::GetResource(std::uint32_t id) const {
  Resource* found = GetResourceFromResourceNr(id);
  if (found == nullptr) Debug::LogError(std::to_string(id) + " is not a valid resource number!");
  return found;
}

Resource* Project::GetResourceFromResourceNr(std::uint32_t number) const {
  for (const auto& [key, list] : resourceDict) {
    for (const auto& resource : list) {
      // Searches the tables in filing order and returns the first match.
      if (resource->GetResourceNumber() == number) return resource.get();
    }
  }
  return nullptr;
}

// Names need not be unique here: the first match in list order wins.
Resource* Project::FindResourceByName(Key type, const std::string& name) const {
  for (Resource* resource : ListOf(type)) {
    if (resource->GetName() == name) return resource;
  }
  return nullptr;
}

// Table by table in filing order, with placeholders and cleared resources included, so callers
// filter for themselves.
std::vector<Resource*> Project::GetAllResources() const {
  std::vector<Resource*> all;
  for (const auto& [key, list] : resourceDict) {
    for (const auto& resource : list) all.push_back(resource.get());
  }
  return all;
}

// Dependencies are not stored on the resource; they are found by going through the handles and
// picking those whose referencer is this one. Two handles to the same resource list it twice, and
// a handle that resolves to nothing is skipped.
std::vector<Resource*> Project::GetDependencies(const Resource& resource) const {
  std::vector<Resource*> dependencies;
  const auto* referencer = dynamic_cast<const IResourceReferencer*>(&resource);
  if (referencer == nullptr) return dependencies;
  for (const auto& [key, handles] : handleDict) {
    for (const ResourceHandle* handle : handles) {
      if (handle->GetReferencer() != referencer) continue;
      if (Resource* found = FindResource(*handle)) dependencies.push_back(found);
    }
  }
  return dependencies;
}

// Widens the search by one level per round until a round finds nothing new. With A using B and B
// using C, the result starts as B, round 0 adds C and round 1 ends it. If B uses A instead, A
// itself joins the result and the search still stops.
std::vector<Resource*> Project::GetDependenciesRecursive(const Resource& resource) const {
  std::vector<Resource*> result = GetDependencies(resource);
  std::vector<Resource*> frontier = result;
  constexpr int rounds = 100;
  int round = 0;
  for (; round < rounds; ++round) {
    const std::size_t before = result.size();
    std::vector<Resource*> next;
    for (Resource* item : frontier) {
      const std::vector<Resource*> more = GetDependencies(*item);
      next.insert(next.end(), more.begin(), more.end());
    }
    for (Resource* item : next) {
      if (std::find(result.begin(), result.end(), item) == result.end()) result.push_back(item);
    }
    frontier = std::move(next);
    if (result.size() == before) break;
  }
  // Reaching the last round is reported, but what was found so far is still returned.
  if (round >= rounds - 1) Debug::LogError("Stuck in infinity loop looking up dependencies!");
  return result;
}

// --- Reading the tables ---

void Project::CountOneMore() {
  // Counts across tables and before anything is built: resource 65536 passes, and the next one
  // throws without being created.
  if (++resourcesRead > LevelLimits::maxResources) {
    throw LevelFormatError(std::string(className) + ".LoadResource: The level holds more than " +
                           std::to_string(LevelLimits::maxResources) + " resources.");
  }
}

// Adds up over the calls, so the cap holds for the scenes together. At the default of 4096, 4000
// and then 96 pass, while 4000 and then 97 throw.
void Project::CountStoredInstances(std::size_t count) {
  instancesRead += count;
  const std::size_t cap = LevelLimits::Current().instancesPerLevel;
  if (instancesRead > cap) {
    throw LevelFormatError(std::string(className) + ".LoadResource: The level holds more than " + std::to_string(cap) +
                           " instances, the most a level may hold.");
  }
}

std::optional<std::type_index> Project::IdentifierToType(const std::string& identifier, bool edit) const {
  return Resource::IdentifierToType(identifier, edit);
}

ISerializable* Project::CreateResource(std::type_index type) {
  CountOneMore();
  return Resource::CreateResource(*this, type);
}

// Placeholders count towards the same cap as real resources. The caller owns the result until
// AddDummy takes it.
std::unique_ptr<ISerializable> Project::CreateDummy() {
  CountOneMore();
  return Resource::Construct<Dummy>(*this);
}

bool Project::AddDummy(std::unique_ptr<ISerializable> dummy, std::type_index type) {
  auto* placeholder = dynamic_cast<Dummy*>(dummy.get());
  // Tested before release, so an object of another type is still owned by the parameter and is
  // deleted on return.
  if (placeholder == nullptr) return false;
  dummy.release();
  return AddDummy(std::unique_ptr<Dummy>(placeholder), type);
}

}  // namespace TambleEngine::Play
