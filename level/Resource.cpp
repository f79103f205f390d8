/*
 * Carries a project resource through its life: numbered on construction, filed by CreateResource,
 * written to and read from JSON, initialised, and finally removed and cleared. Reading stored data
 * marks the resource as uninitialised, and InitializeIE then does the work through the
 * OnInitializeIE hook. The project pointer ties the parts together: removal, copying and reference
 * queries go through it, and they refuse or give an empty answer while it is null. The static
 * functions at the end translate between classes, identifiers and storage keys with the
 * ResourceTypes table.
 */
#include "level/Resource.h"

#include <algorithm>

#include "foundation/BinaryCollectionArray.h"
#include "foundation/Debug.h"
#include "foundation/JUtility.h"
#include "level/Blueprint.h"
#include "level/Instance.h"
#include "level/LevelDocument.h"
#include "level/Project.h"
#include "level/ResourceTypes.h"
#include "level/RunToEnd.h"
#include "level/Scene.h"
#include "level/Scripting/VariableTypes.h"

namespace TambleEngine::Play {
using Utility::JUtility;

// The number is drawn from the project at once, but the project field stays null until the
// resource is filed; until then only madeFor names the owner.
Resource::Resource(Project& owner) : madeFor(&owner), resourceNumber(owner.GenerateResourceNr()) {}

// Only reports what was left behind. Clear empties both fields, so a resource should be cleared
// before it is destroyed.
Resource::~Resource() {
  if (project != nullptr) Debug::LogError(Where("~Finalizer") + "Project is not null.");
  if (!onChange.empty()) Debug::LogError(Where("~Finalizer") + "OnChangeDelegate is not null.");
}

std::string Resource::Context(std::string_view operation) const {
  return std::string(className) + "." + std::string(operation);
}

Json Resource::Serialize(BinaryCollection& collection, Flag flag) {
  Json object = TagItem::Serialize(collection, flag);
  object["name"] = name;
  object["resourceNumber"] = resourceNumber;
  if (SerializeAttribute::Contains(flag, Flag::Edit)) {
    object["description"] = description;
    object["displayName"] = displayName;
  }
  object["sortPrioIndex"] = sortPrioIndex;
  return object;
}

void Resource::Deserialize(const Json& token, BinaryCollection& collection, Flag flag) {
  LevelDocument::RequireObject(token, Context("Deserialize"), "The stored resource");
  TagItem::Deserialize(token, collection, flag);
  // A new resource counts as initialised; without this reset InitializeIE would skip the work for
  // loaded data.
  initialized = false;
  JUtility::Get(token, "name", name);
  JUtility::Get(token, "resourceNumber", resourceNumber);
  if (SerializeAttribute::Contains(flag, Flag::Edit)) {
    JUtility::Get(token, "description", description);
    JUtility::Get(token, "displayName", displayName);
  }
  JUtility::Get(token, "sortPrioIndex", sortPrioIndex);
}

Json Resource::SerializeToDummy(BinaryCollection&) {
  Json object = Json::object();
  object["name"] = name;
  object["resourceNumber"] = resourceNumber;
  object["sortPrioIndex"] = sortPrioIndex;
  object["dummy"] = "";
  return object;
}

Platform::Engine::Routine Resource::InitializeIE() {
  if (initialized || initializing) co_return;
  // Reset however the routine ends: finished, thrown out of or stopped.
  struct Running {
    bool& flag;
    ~Running() { flag = false; }
  };
  initializing = true;
  const Running running{initializing};
  co_await OnInitializeIE();
  initialized = true;
}

// For callers that cannot wait: the routine is driven to its end before this returns.
void Resource::Initialize() { RunToEnd(InitializeIE()); }

Platform::Engine::Routine Resource::OnInitializeIE() {
  OnInitialize();
  co_return;
}

bool Resource::Remove(bool removeReferencers, std::optional<Key> customKey) {
  // A second Remove counts as success, since the resource is already gone from its project.
  if (IsCleared()) return true;
  if (project == nullptr) {
    Debug::LogError("TambleEngine.Play.Resource.Remove: Resource is not contained in a project.");
    return false;
  }
  // The project hands a resource that still names it back to this operation,
  // so the field stays empty while it works.
  Project* owner = project;
  project = nullptr;
  const bool removed = owner->RemoveResource(*this, removeReferencers, customKey);
  // Put back in either case: after a refusal the resource still belongs to the project, and after
  // a success Clear empties the field.
  project = owner;
  if (!removed) return false;
  Clear();
  return true;
}

void Resource::Clear() {
  project = nullptr;
  onChange.clear();
  cleared = true;
  resourceNumber = clearedResourceNumber;
}

void Resource::SetTag(TAG value) {
  TagItem::SetTag(value);
  OnChange();
}

void Resource::OnChange() {
  if (onChange.empty()) return;
  // The key comes from the actual class of the object, so listeners of an edit-time resource get
  // the key of its play-time base.
  const Key key = GetStorageKey();
  // Listeners may subscribe or unsubscribe while they are told.
  const std::vector<OnChangeDelegate> listeners = onChange;
  for (const OnChangeDelegate& listener : listeners) listener(key);
}

void Resource::AddSubscriber(const OnChangeDelegate& listener) { onChange.push_back(listener); }

void Resource::RemoveSubscriber(const OnChangeDelegate& listener) {
  // Searches from the back to find the newest equal listener. A reverse iterator's base lies one
  // place further on, hence the step: with A, B, A the search for A stops at index 2, and
  // std::next(found).base() points at index 2 too.
  const auto found = std::find(onChange.rbegin(), onChange.rend(), listener);
  if (found != onChange.rend()) onChange.erase(std::next(found).base());
}

// Appends without looking for equal listeners, so one that is present in both is told twice.
void Resource::MergeSubscribers(const Resource& other) {
  onChange.insert(onChange.end(), other.onChange.begin(), other.onChange.end());
}

int Resource::GetResourceIndex(std::optional<Key> key) const {
  return project != nullptr ? project->GetIndexOfResource(*this, key) : -1;
}

int Resource::GetReferenceCount() const {
  return project != nullptr ? static_cast<int>(project->GetHandles(*this).size()) : 0;
}

Resource* Resource::Copy(Project* target) {
  BinaryCollectionArray collection;
  const Json stored = Serialize(collection, Flag::Edit);
  Project* destination = target != nullptr ? target : project;
  if (destination == nullptr) return nullptr;
  Resource* copy = CreateResource(*destination, typeid(*this));
  if (copy == nullptr) return nullptr;
  // Remembered because Deserialize overwrites it with the stored number. If the original has 12
  // and the copy was given 40, the copy holds 12 after reading and is set back to 40 below.
  const std::uint32_t freshNumber = copy->GetResourceNumber();
  copy->Deserialize(stored, collection, Flag::Edit);
  // Within one project two resources must not share a number: the copy keeps
  // the one it was given.
  if (destination == project) copy->SetResourceNumber(freshNumber);
  return copy;
}

bool Resource::HeldByReferenceVariable(const Instance& instance) const {
  const auto* list = instance.GetVariableList();
  if (list == nullptr) return false;
  for (const auto* value : list->GetList()) {
    const auto* variable = value->GetVariable();
    // The type is checked before the value is read, so a plain number that happens to equal
    // resourceNumber is not taken for a reference.
    if (variable == nullptr || variable->GetType() != typeid(DataType::Scripting::VariableType::ReferenceVariable)) continue;
    if (value->GetValue<std::uint32_t>().second == resourceNumber) return true;
  }
  return false;
}

bool Resource::ReferencedByInstance() const {
  if (GetStorageKey() == Key(typeid(Scene))) return true;
  if (project == nullptr) return false;
  for (Scene* scene : project->GetResourcesByTag<Scene>()) {
    for (const auto& instance : scene->GetInstanceList()) {
      // An instance without a blueprint gives null here, which never equals this.
      if (static_cast<const Resource*>(instance->GetBlueprint()) == this) return true;
      if (HeldByReferenceVariable(*instance)) return true;
    }
  }
  return false;
}

Resource* Resource::CreateResource(Project& project, Key type) {
  const ResourceTypes::Entry* entry = ResourceTypes::Find(type);
  if (entry == nullptr) {
    Debug::LogError(std::string("TambleEngine.Play.Resource.CreateResource: Unable to create instance of type: ") +
                    type.name());
    return nullptr;
  }
  std::unique_ptr<Resource> resource = entry->make(project);
  // Taken before the dummy branch moves the owning pointer away, so that the result can still be
  // returned.
  Resource* made = resource.get();
  if (made->IsDummy()) {
    project.AddDummy(std::unique_ptr<ISerializable>(std::move(resource)), type);
  } else {
    project.AddResource(resource);
  }
  return made;
}

// The first entry with this identifier wins within the chosen table. An unknown identifier is
// logged and gives no value, which the caller must test for.
std::optional<Resource::Key> Resource::IdentifierToType(const std::string& identifier, bool editType) {
  const auto types = editType ? ResourceTypes::EditTypes() : ResourceTypes::PlayTypes();
  for (const ResourceTypes::Entry& entry : types) {
    if (entry.identifier == identifier) return entry.type;
  }
  Debug::LogError("TambleEngine.Play.Resource.IdentifierToType: Unable to match " + identifier + " to type.");
  return std::nullopt;
}

std::string Resource::TypeToIdentifier(Key type) {
  const ResourceTypes::Entry* entry = ResourceTypes::Find(type);
  return entry != nullptr ? entry->identifier : std::string();
}

// A class missing from the table is its own key.
Resource::Key Resource::StorageKey(Key type) {
  const ResourceTypes::Entry* entry = ResourceTypes::Find(type);
  return entry != nullptr ? entry->key : type;
}

std::string Resource::TypeFullName(Key type) {
  const ResourceTypes::Entry* entry = ResourceTypes::Find(type);
  if (entry == nullptr) return type.name();
  // Only a play-time class is its own key, so comparing the two picks the prefix. The edit-time
  // Blueprint has the play-time class as key and becomes "TambleEngine.Edit.Blueprint".
  return std::string(entry->type == entry->key ? "TambleEngine.Play." : "TambleEngine.Edit.") + entry->className;
}

std::string Resource::GetResourceClassName() const {
  const ResourceTypes::Entry* entry = ResourceTypes::Find(typeid(*this));
  return entry != nullptr ? entry->className : std::string();
}

}  // namespace TambleEngine::Play
