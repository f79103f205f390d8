/*
 * Holds an inactive template object together with handles to the resources it is built from, and
 * makes the level's objects from it. Reading a document fills the handles and rebuilds the
 * template for their types; initialisation then resolves each handle and gives the resource to the
 * template. Instances come from the pool or from the template and are set to the template's
 * properties either way. The handles, the template, the variable list and the idle animation's
 * handle are released together by Clear, which has to run before destruction.
 */
#include "level/Blueprint.h"

#include <algorithm>

#include "engine_objects/Creator.h"
#include "engine_objects/Native/GameObject.h"
#include "foundation/Debug.h"
#include "foundation/JUtility.h"
#include "level/Animation.h"
#include "level/AudioSource.h"
#include "level/Behavior.h"
#include "level/Camera.h"
#include "level/LevelDocument.h"
#include "level/LevelFormatError.h"
#include "level/Project.h"
#include "level/ResourceTypes.h"
#include "level/Scene.h"
#include "level/Systems/PoolingSystem.h"
#include "level/Tamble.h"

namespace TambleEngine::Play {
using Utility::JUtility;

namespace {

// Tells the object layer, once, which engine components the objects of each
// resource class need: a drawing's body, a camera's view and background, a
// sound emitter's source.
void RegisterResourceComponents() {
  // The initialiser of a static local runs on the first call only, so later blueprints pass
  // through without registering again.
  static const bool registered = [] {
    using Native = DataType::Native::GameObject;
    Native::RegisterResourceComponents(typeid(Tamble), Native::SheetComponents());
    Native::RegisterResourceComponents(typeid(Camera), Native::CameraComponents());
    Native::RegisterResourceComponents(typeid(AudioSource), Native::AudioSourceComponents());
    return true;
  }();
  (void)registered;
}

}  // namespace

// Makes no template; Deserialize creates it once the held types are known.
Blueprint::Blueprint(Project& initialProject) : Resource(initialProject) {}

// Makes the template at once for the listed types. These only choose its components: no handle
// exists until AddResource is called.
Blueprint::Blueprint(Project& initialProject, bool useDefaultResources, std::span<const Key> resourceClasses)
    : Resource(initialProject) {
  if (useDefaultResources) resourceTypes = {typeid(Tamble), typeid(Behavior)};
  resourceTypes.insert(resourceTypes.end(), resourceClasses.begin(), resourceClasses.end());
  CreateGameObject();
}

// Reports whatever Clear was not called for. A template still present is also destroyed here,
// since it is an engine object and not just memory.
Blueprint::~Blueprint() {
  const std::string where = Where("~Finalizer");
  if (!IsCleared()) Debug::LogError(where + "Dictionary<System.Type, ResourceHandle> was not destroyed.");
  if (gameObject) {
    Debug::LogError(where + "GameObject was not destroyed.");
    gameObject->Destroy();
  }
  if (variableInstanceList) Debug::LogError(where + "Variable instance list was not destroyed.");
}

// Builds the template for the current resourceTypes, which must be set beforehand. The variable
// list is given a raw pointer to the template, so the two are always replaced together.
void Blueprint::CreateGameObject() {
  // Before filing the project field is still empty.
  Project& owner = project != nullptr ? *project : *madeFor;
  // Must come before the object is created, which picks its components by resource type.
  RegisterResourceComponents();
  gameObject = DataType::Creator::GameObjectWithInternal(owner.GenerateGameObjectID(), resourceTypes);
  gameObject->SetActive(false);
  gameObject->SetName("Blueprint");
  gameObject->SetParent(owner.GetGameObject());
  gameObject->SetResourceID(resourceNumber);
  variableInstanceList = std::make_unique<VariableList>(gameObject.get());
}

Json Blueprint::Serialize(BinaryCollection& collection, Flag flag) {
  Json object = Resource::Serialize(collection, flag);
  Json resources = Json::array();
  for (auto& [key, handle] : resourceHandleDict) {
    Json entry = handle->Serialize(collection, Flag::Edit);
    entry["id"] = TypeToIdentifier(key);
    resources.push_back(std::move(entry));
  }
  object["resources"] = std::move(resources);
  object["gameObject"] = gameObject ? gameObject->Serialize(collection) : Json::object();
  // The template itself is kept inactive, so its own state would be the wrong one to save; the
  // flag read from the document is written instead.
  if (gameObject) object["gameObject"]["active"] = storedActive;
  // Until the held resources are handed over the template has no body.
  if (storedGameObject) LevelDocument::KeepStoredEnginePart(object["gameObject"], *storedGameObject);
  // Without a list an empty one of the same shape is written.
  object["variableInstanceList"] =
      variableInstanceList ? variableInstanceList->Serialize(collection, Flag::Edit) : Json{{"variableList", Json::array()}};
  if (idleAnimationHandle) object["animationHandle"] = idleAnimationHandle->Serialize(collection, Flag::Edit);
  object["sortZIndex"] = sortZIndex;
  return object;
}

// Needs the blueprint to be filed in a project, as the handles and the template's parent come from
// it. The order matters: held types first, then a template made for them, then the stored state
// that goes into it.
void Blueprint::Deserialize(const Json& token, BinaryCollection& collection, Flag flag) {
  Resource::Deserialize(token, collection, flag);
  const std::string where = Context("Deserialize");
  std::vector<Key> classes;
  if (const Json* resources = LevelDocument::OptionalArray(token, "resources", where)) {
    for (const Json& element : *resources) {
      LevelDocument::RequireObject(element, where, "A held resource");
      std::string id;
      JUtility::Get(element, "id", id);
      const std::optional<Key> type = IdentifierToType(id, false);
      // A held resource left out would be lost when the level is saved again.
      if (!type)
        throw LevelFormatError(where + ": The blueprint " + GetName() + " holds a resource of the unknown type \"" +
                               id + "\".");
      if (*type == typeid(Blueprint) || *type == typeid(Scene)) {
        throw LevelFormatError(where + ": A blueprint cannot hold a " + id + ".");
      }
      // The map holds one resource per type and FindHandle returns the first match, so a second of
      // the same type is refused.
      if (FindHandle(*type) != nullptr) {
        throw LevelFormatError(where + ": Two held resources of the type " + id + ".");
      }
      auto handle = std::make_unique<ResourceHandle>(project, *type, this, ResourceHandle::invalidIndex);
      handle->Deserialize(element, collection, Flag::Edit);
      classes.push_back(*type);
      // Reading the key beside the move is sound: std::move only casts, and the handle is emptied
      // inside emplace_back, after the key has been evaluated.
      resourceHandleDict.emplace_back(handle->GetResourceKey(), std::move(handle));
    }
  }
  resourceTypes = std::move(classes);
  // Components are chosen when the object is created, so a template made for other types has to be
  // replaced.
  if (gameObject) gameObject->Destroy();
  CreateGameObject();
  if (const Json* stored = LevelDocument::OptionalObject(token, "gameObject", where)) {
    gameObject->Deserialize(*stored, collection);
    gameObject->DeserializeInternalGameObject(*stored, collection);
    storedGameObject = *stored;
    // A document without "active" counts as active. The value is kept for Serialize, while the
    // template is switched off again below.
    storedActive = true;
    JUtility::Get(*stored, "active", storedActive);
    gameObject->SetActive(false);
  }
  gameObject->SetResourceID(resourceNumber);
  gameObject->SetParent(project->GetGameObject());
  // Read only now because CreateGameObject made a new list; anything read into the former one
  // would be lost.
  if (const Json* stored = LevelDocument::OptionalObject(token, "variableInstanceList", where)) {
    variableInstanceList->Deserialize(*stored, collection, Flag::Edit);
  }
  if (const Json* stored = LevelDocument::OptionalObject(token, "animationHandle", where)) {
    idleAnimationHandle = std::make_unique<ResourceHandle>(project, typeid(Animation), this, ResourceHandle::invalidIndex);
    idleAnimationHandle->Deserialize(*stored, collection, Flag::Edit);
  }
  JUtility::Get(token, "sortZIndex", sortZIndex);
}

// Resolves the held resources in turn and gives each to the template. The waits let other code run
// in between, which is why the project, the handles and the template are tested again on the way.
Platform::Engine::Routine Blueprint::OnInitializeIE() {
  // Indexed: the map may change while a held resource is being initialised.
  for (std::size_t i = 0; i < resourceHandleDict.size(); ++i) {
    if (project == nullptr) co_return;
    Resource* resource = project->GetResource(*resourceHandleDict[i].second);
    // A handle that resolves to nothing or to a dummy is passed over, and the template goes
    // without that resource.
    if (resource == nullptr || resource->IsDummy()) continue;
    co_await resource->InitializeIE();
    // The blueprint may have been cleared during the wait, which leaves no template to give the
    // resource to.
    if (IsCleared() || gameObject == nullptr) co_return;
    gameObject->SetResource(*resource);
    ResourceAdded(*resource);
  }
  if (idleAnimationHandle && project != nullptr) {
    gameObject->SetIdleAnimation(dynamic_cast<Animation*>(project->GetResource(*idleAnimationHandle)));
  }
  // From here on the template has its resources, so Serialize writes its own state without merging
  // the stored one.
  storedGameObject.reset();
}

// Returns null when there is no template, as after Clear. Otherwise the caller owns the result.
std::unique_ptr<DataType::GameObject> Blueprint::InstantiateGameObject(std::uint32_t guid) {
  if (gameObject == nullptr) return nullptr;
  std::unique_ptr<DataType::GameObject> made;
  Systems::PoolingSystem* pool = project != nullptr ? project->GetPoolingSystem() : nullptr;
  if (pool != nullptr && pool->GetInstance(resourceNumber, made)) {
    // A reused object takes the guid asked for: a level restarted from a
    // saved state must find each instance under the guid it was saved with.
    made->PrepareForReuse(guid);
  } else {
    made = gameObject->Instantiate(guid);
  }
  const DataType::GameObject& from = *gameObject;
  // Static is tested first, so a template marked both static and kinematic gives static objects;
  // with neither mark they are dynamic.
  if (from.GetStatic()) {
    made->SetStatic();
  } else if (from.IsKinematic()) {
    made->SetKinematic();
  } else {
    made->SetDynamic();
  }
  // Applied to pooled objects as well as new ones, so values changed during an earlier use do not
  // carry over. A property added to the template has to be copied here too.
  made->SetScaleMinMax(from.GetScaleMin(), from.GetScaleMax());
  made->SetAssetValue(from.GetAssetValue());
  made->SetOrthographicSize(from.GetOrthographicSize());
  made->SetCollisionFunction(from.HasCollisionFunction());
  // The tag is the blueprint's own, not the template's.
  made->SetTag(GetTag());
  made->SetPhysicsLayer(from.GetPhysicsLayer());
  made->SetMass(from.GetMass());
  if (from.HasColor()) made->SetColor(*from.GetColor());
  if (const DataType::Vector2* size = from.GetTambleLocalBoundSize()) made->SetTambleLocalBoundSize(size->X(), size->Y());
  // The template is inactive, so the instance is switched on here, after its properties are in
  // place.
  made->SetActive(true);
  if (idleAnimationHandle && project != nullptr) {
    made->SetIdleAnimation(dynamic_cast<Animation*>(project->GetResource(*idleAnimationHandle)));
  }
  return made;
}

void Blueprint::SetName(const std::string& value) {
  Resource::SetName(value);
  if (gameObject) gameObject->SetName(value);
  OnChange();
}

// The variable list goes before the template it points to, and each handle is taken out of its
// project before it is destroyed. The base class comes last; a second call is logged and does
// nothing.
void Blueprint::Clear() {
  if (IsCleared()) {
    Debug::Log(Where("Clear") + "Blueprint already cleared.");
    return;
  }
  if (variableInstanceList) variableInstanceList->Clear();
  variableInstanceList.reset();
  for (auto& [key, handle] : resourceHandleDict) {
    if (handle->GetProject() != nullptr) handle->GetProject()->RemoveHandle(*handle);
  }
  resourceHandleDict.clear();
  if (gameObject) gameObject->Destroy();
  gameObject.reset();
  if (idleAnimationHandle && idleAnimationHandle->GetProject() != nullptr) idleAnimationHandle->Remove();
  idleAnimationHandle.reset();
  Resource::Clear();
}

void Blueprint::OnRemove(ResourceHandle&) {
  Debug::LogError(Where("OnRemove") + "Method should not be triggered. Play.Resources should not ever be removed.");
}

// The type is mapped to its storage key first, the form in which AddResource files its entries.
ResourceHandle* Blueprint::FindHandle(Key key) const {
  const Key storageKey = StorageKey(key);
  const auto found = std::find_if(resourceHandleDict.begin(), resourceHandleDict.end(),
                                  [&](const auto& entry) { return entry.first == storageKey; });
  return found == resourceHandleDict.end() ? nullptr : found->second.get();
}

// Destroys the handle with its entry but does not tell the project, which Clear does before
// dropping its handles. An absent type is ignored.
void Blueprint::EraseHandle(Key key) {
  const Key storageKey = StorageKey(key);
  std::erase_if(resourceHandleDict, [&](const auto& entry) { return entry.first == storageKey; });
}

// A type that is no resource type is logged, yet the lookup still runs. Null means no handle of
// that type, no project, or nothing behind the handle.
Resource* Blueprint::GetResource(Key type) const {
  if (ResourceTypes::Find(type) == nullptr) Debug::Log(Where("GetResource") + "Not a resource type.");
  const ResourceHandle* handle = FindHandle(type);
  return handle != nullptr && project != nullptr ? project->GetResource(*handle) : nullptr;
}

// One resource per storage key: a second one is refused and the first stays. False means nothing
// was changed.
bool Blueprint::AddResource(Resource* resource) {
  if (resource == nullptr) {
    Debug::Log(Where("AddResource") + "Can not add null resource.");
    return false;
  }
  const Key key = resource->GetStorageKey();
  if (FindHandle(key) != nullptr) {
    Debug::Log(Where("AddResource") + "Can not add resource of existing type.");
    return false;
  }
  resourceHandleDict.emplace_back(key, std::make_unique<ResourceHandle>(resource, this));
  if (gameObject) gameObject->SetResource(*resource);
  ResourceAdded(*resource);
  return true;
}

// Called after the template has received the resource, both on initialisation and from
// AddResource. Anything but a behaviour is ignored.
void Blueprint::ResourceAdded(Resource& resource) {
  // The defaults of the behaviour's declared variables, with the stored
  // overrides that still match one, so that every instance made from this
  // blueprint hands its scripts their values (and SetVariable finds them).
  if (resource.GetStorageKey() != typeid(Behavior) || variableInstanceList == nullptr) return;
  variableInstanceList->LoadVariableInstances(dynamic_cast<Behavior*>(&resource), gameObject.get());
}

// The former handle leaves its project before it is replaced. The template's own animation is not
// touched here; InstantiateGameObject resolves the handle anew, so the next instance gets the new
// one.
void Blueprint::SetIdleAnimation(Resource* animation) {
  if (idleAnimationHandle && idleAnimationHandle->GetProject() != nullptr) idleAnimationHandle->Remove();
  idleAnimationHandle = std::make_unique<ResourceHandle>(animation, this);
}

}  // namespace TambleEngine::Play
