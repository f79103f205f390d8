// The abstract project resource: everything a level keeps by name in its
// project (scenes, blueprints, behaviours, drawings, scripts, media and the
// placeholders of resources that were not loaded). A resource belongs to one
// project, which owns it and files it under its storage key; it is written as
// one JSON object of the level document, told to initialise after loading,
// and released with Remove or Clear.
//
// Make resources through Project::Create<T> (or CreateResource by class):
// that names, numbers and files them in one go.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine_objects/IGameObjectResource.h"
#include "level/TagItem.h"
#include "platform/engine/Routine.h"

namespace TambleEngine::Play {

class Instance;
class Project;

class Resource : public TagItem, public DataType::IGameObjectResource {
public:
  using Key = std::type_index;
  using Flag = SerializeAttribute::Flag;

  static constexpr std::uint32_t clearedResourceNumber = 0xFFFFFFFFu;

  // A change listener, called with the storage key of the resource that
  // changed. Two listeners are equal when they name the same target object
  // and the same operation.
  class OnChangeDelegate {
  public:
    using Function = std::function<void(Key)>;

    template <auto Method, class Target>
    static OnChangeDelegate Of(Target& target) {
      return OnChangeDelegate(&target, &methodTag<Method>, [&target](Key key) { (target.*Method)(key); });
    }
    OnChangeDelegate(const void* initialTarget, const void* initialOperation, Function initialCall)
        : target(initialTarget), operation(initialOperation), call(std::move(initialCall)) {}

    void operator()(Key key) const { call(key); }
    bool operator==(const OnChangeDelegate& other) const {
      return target == other.target && operation == other.operation;
    }

  private:
    template <auto>
    static constexpr char methodTag = 0;

    const void* target;
    const void* operation;
    Function call;
  };

  ~Resource() override;
  Resource(const Resource&) = delete;
  Resource& operator=(const Resource&) = delete;

  // Builds a resource of class T for the project, named after its class; the
  // caller files it (Project::Create does both).
  template <class T, class... Args>
  static std::unique_ptr<T> Construct(Project& project, Args&&... args) {
    std::unique_ptr<T> resource(new T(project, std::forward<Args>(args)...));
    resource->className = resource->FullClassName();
    resource->name = std::string(resource->className);
    return resource;
  }

  // The class's full dotted name ("TambleEngine.Edit.Blueprint").
  virtual std::string_view FullClassName() const = 0;

  // Tag item keys, then "name", "resourceNumber", with Edit "description" and
  // "displayName", then "sortPrioIndex".
  Json Serialize(BinaryCollection& collection, Flag flag) override;
  // The same keys; each present key replaces its field. Marks the resource as
  // not initialised.
  void Deserialize(const Json& token, BinaryCollection& collection, Flag flag) override;
  // {"name", "resourceNumber", "sortPrioIndex", "dummy": ""}.
  Json SerializeToDummy(BinaryCollection& collection);

  virtual bool IsDummy() const { return false; }

  // The initialisation as a step routine: what the resource depends on
  // first, then its own steps. An initialised resource skips the work; so
  // does one whose initialisation is already running, which within one
  // chain of routines only a cycle of a hostile level asks for. A routine
  // stopped half-way leaves the resource uninitialised, to be tried again.
  Platform::Engine::Routine InitializeIE();
  // Runs InitializeIE to its end at once.
  void Initialize();
  bool IsInitialized() const { return initialized; }

  // Takes the resource out of its project and clears it. Refused (false)
  // while handles point at it, unless removeReferencers.
  virtual bool Remove(bool removeReferencers, std::optional<Key> customKey = std::nullopt);
  // Releases what the resource holds: no project, no listeners, number
  // clearedResourceNumber afterwards.
  virtual void Clear();
  bool IsCleared() const { return cleared; }

  const std::string& GetName() const { return name; }
  virtual void SetName(const std::string& value) { name = value; }
  // The display name when it is set, else the name.
  const std::string& GetDisplayName() const { return displayName.empty() ? name : displayName; }
  bool HasDisplayName() const { return !displayName.empty(); }
  void SetDisplayName(const std::string& value) { displayName = value; }
  const std::string& GetDescription() const { return description; }
  void SetDescription(const std::string& value) { description = value; }
  std::uint32_t GetResourceNumber() const { return resourceNumber; }
  void SetResourceNumber(std::uint32_t value) { resourceNumber = value; }
  int SortPrioIndex() const { return sortPrioIndex; }
  void SortPrioIndex(int value) { sortPrioIndex = value; }
  Project* GetProject() const { return project; }
  // Does not refile the resource.
  void SetProject(Project* value) { project = value; }
  bool GetSerialize() const { return serialize; }
  void SetSerialize(bool value) { serialize = value; }

  // Stores the tag, then tells the listeners.
  void SetTag(TAG value);
  void OnChange();
  void AddSubscriber(const OnChangeDelegate& listener);
  // Removes the last added equal listener; an absent one changes nothing.
  void RemoveSubscriber(const OnChangeDelegate& listener);
  void MergeSubscribers(const Resource& other);
  std::size_t SubscriberCount() const { return onChange.size(); }

  int GetResourceIndex(std::optional<Key> key = std::nullopt) const;
  // Handles of the project that point at this resource.
  int GetReferenceCount() const;
  // A new resource of the same class for the target (this one's project
  // when none), holding this one's stored form; not initialised.
  Resource* Copy(Project* target = nullptr);
  // Scenes always; else whether a placed instance uses it as its blueprint
  // or names it in the value of a reference variable.
  bool ReferencedByInstance() const;

  Key GetStorageKey() const { return StorageKey(typeid(*this)); }

  // The resource type tables (see ResourceTypes).
  static Resource* CreateResource(Project& project, Key type);
  static std::optional<Key> IdentifierToType(const std::string& identifier, bool editType);
  static std::string TypeToIdentifier(Key type);
  // The class itself for a play-time class, its base for an edit-time one.
  static Key StorageKey(Key type);
  // "TambleEngine.Play." and the short name of a resource class.
  static std::string TypeFullName(Key type);

  // What a game object sees of the resource.
  std::string GetResourceClassName() const override;
  std::string GetResourceName() const override { return name; }
  bool ApplyTo(DataType::GameObject&) override { return false; }

protected:
  explicit Resource(Project& project);

  // The resource's own initialisation steps as a routine; the base runs
  // OnInitialize, for resources whose steps never wait.
  virtual Platform::Engine::Routine OnInitializeIE();
  virtual void OnInitialize() {}
  // "<full class name>.<operation>" for messages and errors, also valid while
  // the object is being destroyed; Where adds ": ".
  std::string Context(std::string_view operation) const;
  std::string Where(std::string_view operation) const { return Context(operation) + ": "; }

  std::string description;
  bool serialize = true;
  Project* project = nullptr;
  // The project the resource was made for: its owner until it is filed, so
  // that constructors can make objects under the project's root.
  Project* madeFor;
  std::vector<OnChangeDelegate> onChange;
  bool initialized = true;
  bool initializing = false;
  bool cleared = false;
  std::string name;
  std::string displayName;
  std::uint32_t resourceNumber;
  int sortPrioIndex = 0;

private:
  // A reference variable of the instance holds this resource's number.
  bool HeldByReferenceVariable(const Instance& instance) const;

  std::string_view className;
};

}  // namespace TambleEngine::Play
