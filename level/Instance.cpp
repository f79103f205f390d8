/*
 * Ties a placed object in a scene to its blueprint and rebuilds its game object when the blueprint
 * changes. An instance is either made straight from a blueprint and finished by Place, or made
 * empty, filled by Deserialize and completed by InitializeIE, which normally ends in the same
 * Update that change messages run. Update reads the placed state off the old object, swaps in a
 * new one from the blueprint and puts the state back; FinishInstance then renews registration,
 * variables, colliders and camera. Remove and Clear undo these ties, and the cleared flag stops
 * late calls.
 */
#include "level/Instance.h"

#include <algorithm>
#include <mutex>

#include "engine_objects/Creator.h"
#include "foundation/Debug.h"
#include "foundation/JUtility.h"
#include "level/Blueprint.h"
#include "level/GameSession.h"
#include "level/LevelDocument.h"
#include "level/LevelFormatError.h"
#include "level/Project.h"
#include "level/RunToEnd.h"
#include "level/Scene.h"
#include "level/Scripting/ScriptStateHolder.h"
#include "level/Systems/PlaySystems.h"
#include "level/Systems/PoolingSystem.h"

namespace TambleEngine::Play {
using Utility::JUtility;

namespace {

using ScriptDictionary = DataType::GameObject::ScriptDictionary;

// A template named Crate and a guid of 42 give "Crate_Instance_42"; without a template object the
// name begins with "_Instance_".
std::string InstanceName(const Blueprint& blueprint, const DataType::GameObject& object) {
  const DataType::GameObject* templateObject = blueprint.GetGameObject();
  return (templateObject != nullptr ? templateObject->GetName() : std::string()) + "_Instance_" +
         std::to_string(object.GetIdentifier());
}

// Stored states are carried over only when the old table holds them: its
// first non-empty layer decides by its first script.
bool HoldsStoredStates(ScriptDictionary& table) {
  for (auto& layer : table) {
    if (layer.scripts.empty()) continue;
    return dynamic_cast<DataType::Scripting::ScriptStateHolder*>(layer.scripts.front().get()) != nullptr;
  }
  return false;
}

// Each script of the new table loads the state of the old script at the
// same layer and position; scripts or layers only one side has get nothing.
void CarryStates(ScriptDictionary& from, ScriptDictionary& to) {
  for (auto& layer : to) {
    auto* old = from.Find(layer.layerIndex);
    if (old == nullptr) continue;
    // With three old scripts and two new ones in a layer, shared is 2 and the third old state is
    // dropped.
    const std::size_t shared = std::min(old->size(), layer.scripts.size());
    for (std::size_t i = 0; i < shared; ++i) {
      auto* target = dynamic_cast<DataType::Scripting::Script*>(layer.scripts[i].get());
      auto* source = dynamic_cast<DataType::Scripting::Script*>((*old)[i].get());
      if (target != nullptr && source != nullptr) target->LoadState(source->GetScriptState().get());
    }
  }
}

}  // namespace

// The real guid is known only once Deserialize has read it, and the engine part is made later by
// InitializeIE.
Instance::Instance(Scene&)
    : gameObject(DataType::Creator::GameObjectWithoutInternal(unreadGuid)),
      variableInstanceList(std::make_unique<VariableList>(gameObject.get())) {}

Instance::Instance(Scene& initialScene, Blueprint& blueprint)
    : blueprintHandle(std::make_unique<ResourceHandle>(&blueprint, this)) {
  Subscribe();
  gameObject = blueprint.InstantiateGameObject(initialScene.GenerateGameObjectID());
  // A cleared blueprint gives no object, but the naming and the variable list below need one, so a
  // bare object is used.
  if (gameObject == nullptr) gameObject = DataType::Creator::GameObjectWithoutInternal(unreadGuid);
  gameObject->SetName(InstanceName(blueprint, *gameObject));
  variableInstanceList = std::make_unique<VariableList>(gameObject.get());
  // InitializeIE returns at once for an instance made this way. FinishInstance must still run
  // after the scene has taken the instance, which Place sees to.
  initialized = true;
}

namespace {

Instance::Maker& EditMaker() {
  // A local static is built at its first use, so a maker can be registered even during the static
  // initialisation of another source file.
  static Instance::Maker make;
  return make;
}

}  // namespace

void Instance::RegisterEditType(Maker make) { EditMaker() = std::move(make); }

std::unique_ptr<Instance> Instance::CreateInstance(Scene& scene, bool editType) {
  if (!editType) return std::make_unique<Instance>(scene);
  if (EditMaker()) return EditMaker()(scene);
  Debug::LogError("TambleEngine.Play.Instance.CreateInstance: Unable to create object of type: TambleEngine.Edit.Instance");
  return nullptr;
}

Instance* Instance::Place(Scene& scene, Blueprint& blueprint) {
  return Place(scene, std::make_unique<Instance>(scene, blueprint));
}

Instance* Instance::Place(Scene& scene, std::unique_ptr<Instance> made) {
  if (!made) return nullptr;
  // The scene takes the instance first, because FinishInstance reaches the project through the
  // scene to register the instance.
  Instance* placed = scene.AddToInstanceList(std::move(made));
  if (placed != nullptr) placed->FinishInstance();
  return placed;
}

// Clear empties all four members tested here, so a message means the instance was dropped without
// it. Only the game object still gets an explicit Destroy.
Instance::~Instance() {
  const std::string where = std::string(FullClassName()) + ".~Finalizer: ";
  if (scene) Debug::LogError(where + "Scene was not destroyed.");
  if (blueprintHandle) Debug::LogError(where + "Blueprint was not destroyed.");
  if (gameObject) {
    Debug::LogError(where + "GameObject was not destroyed.");
    gameObject->Destroy();
  }
  if (variableInstanceList) Debug::LogError(where + "Variable instance list was not destroyed.");
}

Project* Instance::GetProject() const { return scene != nullptr ? scene->GetProject() : nullptr; }

// --- Stored form ---

Json Instance::StoredGameObject(BinaryCollection& collection) {
  Json stored = gameObject->Serialize(collection);
  // Until it is initialised the instance has no engine object.
  if (token) LevelDocument::KeepStoredEnginePart(stored, *token);
  return stored;
}

Json Instance::Serialize(BinaryCollection& collection, Flag flag) {
  Json object = TagItem::Serialize(collection, flag);
  object["blueprint"] = blueprintHandle ? blueprintHandle->Serialize(collection, Flag::Edit)
                                        : Json{{"index", ResourceHandle::invalidIndex}};
  object["gameObject"] = StoredGameObject(collection);
  object["variableInstanceList"] = variableInstanceList->Serialize(collection, Flag::Edit);
  object["cameraTarget"] = cameraTarget;
  object["overloadProperties"] = overloadProperties;
  object["color"] = gameObject->GetColor()->Serialize(collection);
  if (editorObjectKeys && !EditorObjects().empty()) {
    Json keys = Json::array();
    for (const auto& [name, guid] : *editorObjectKeys) keys.push_back(Json{{"name", name}, {"guid", guid}});
    object["editorObjects"] = std::move(keys);
  }
  return object;
}

void Instance::Deserialize(const Json& stored, BinaryCollection& collection, Flag flag) {
  const std::string where = std::string(FullClassName()) + ".Deserialize";
  LevelDocument::RequireObject(stored, where, "The stored instance");
  TagItem::Deserialize(stored, collection, flag);
  blueprintHandle = std::make_unique<ResourceHandle>(GetProject(), typeid(Blueprint), this, ResourceHandle::invalidIndex);
  if (const Json* handle = LevelDocument::OptionalObject(stored, "blueprint", where)) {
    blueprintHandle->Deserialize(*handle, collection, Flag::Edit);
  }
  if (const Json* object = LevelDocument::OptionalObject(stored, "gameObject", where)) {
    {
      // The guid is read into an instance its scene lists already.
      const auto lock = LockLists();
      gameObject->Deserialize(*object, collection);
    }
    // The object is read before this test so that the message can name the instance by its guid.
    if (object->contains("none")) {
      throw LevelFormatError(where + ": The instance " + std::to_string(gameObject->GetIdentifier()) +
                             " has no game object.");
    }
    // Kept because the engine part can be filled in only after InitializeIE has created it. Until
    // then StoredGameObject copies that part back from here.
    token = *object;
  } else {
    token = Json::object();
  }
  if (const Json* list = LevelDocument::OptionalObject(stored, "variableInstanceList", where)) {
    variableInstanceList->Deserialize(*list, collection, Flag::Edit);
  }
  // Only the address is kept, so the collection must stay alive until InitializeIE has used it and
  // reset the pointer.
  binaryCollection = &collection;
  JUtility::Get(stored, "cameraTarget", cameraTarget);
  JUtility::Get(stored, "overloadProperties", overloadProperties);
  if (cameraTarget) SetCameraFollow(true);
  const Json* keys = LevelDocument::OptionalArray(stored, "editorObjects", where);
  if (keys != nullptr && !EditorObjects().empty()) {
    if (!editorObjectKeys) editorObjectKeys.emplace();
    for (const Json& key : *keys) {
      std::string name;
      std::uint32_t guid = 0;
      // An entry lacking a name or a guid is passed over, and the remaining entries are still
      // read.
      if (!key.is_object() || !JUtility::Get(key, "name", name) || !JUtility::Get(key, "guid", guid)) continue;
      editorObjectKeys->emplace_back(std::move(name), guid);
    }
  }
}

// --- Initialisation and rebuilding ---

Platform::Engine::Routine Instance::InitializeIE() {
  if (initialized || cleared) co_return;
  Blueprint* blueprint = GetBlueprint();
  if (blueprint != nullptr) co_await blueprint->InitializeIE();
  // The blueprint's routine may have waited: the instance may be gone since.
  if (initialized || cleared) co_return;
  // Looked up afresh, because the blueprint may have left the project during the wait and the
  // earlier pointer would then dangle.
  blueprint = GetBlueprint();
  if (blueprint == nullptr) {
    Debug::LogError(std::string(FullClassName()) + ".InitializeIE: The instance " +
                    std::to_string(gameObject->GetIdentifier()) + " names no blueprint.");
    gameObject->CreateInternalGameObject({});
  } else {
    gameObject->CreateInternalGameObject(blueprint->GetResourceTypes());
    gameObject->SetName(InstanceName(*blueprint, *gameObject));
  }
  if (scene != nullptr) gameObject->SetParent(scene->GetGameObject());
  // The stored engine part needs the engine object made above to be read into. Dropping the token
  // afterwards makes StoredGameObject rely on the live object alone.
  if (token && binaryCollection != nullptr) gameObject->DeserializeInternalGameObject(*token, *binaryCollection);
  token.reset();
  binaryCollection = nullptr;
  if (blueprint != nullptr) Subscribe();
  if (blueprint != nullptr && blueprint->GetGameObject() != nullptr) {
    // Update replaces the object just filled, but first reads its position, velocity and other
    // placed values, which is how the stored placement reaches the new object. It would return
    // early without a template object, so the other branch calls FinishInstance directly.
    Update(blueprint->GetStorageKey());
  } else {
    FinishInstance();
  }
  initialized = true;
}

void Instance::Initialize() { RunToEnd(InitializeIE()); }

// The key passed with the change message is ignored: whichever resource changed, the whole object
// is rebuilt. What belongs to the placed instance is read first, since the old object is destroyed
// further down.
void Instance::Update(std::type_index) {
  Blueprint* blueprint = GetBlueprint();
  if (cleared || blueprint == nullptr || gameObject == nullptr || blueprint->GetGameObject() == nullptr) return;
  const DataType::GameObject& templateObject = *blueprint->GetGameObject();
  DataType::GameObject& current = *gameObject;
  const std::string name = current.GetName();
  float px = 0, py = 0, pz = 0, rx = 0, ry = 0, rz = 0, sx = 1, sy = 1, sz = 1, vx = 0, vy = 0;
  // Position is taken from the instance whatever its tag. A tag holding LockScale but not
  // LockRotation keeps the placed rotation and takes the template's scale.
  current.GetPosition(px, py, pz);
  // ALL is no particular tag, not every lock: such an instance keeps the
  // rotation and scale it was placed with.
  const bool tagged = tag != TAG::ALL;
  (tagged && Contains(tag, TAG::LockRotation) ? templateObject : current).GetRotation(rx, ry, rz);
  (tagged && Contains(tag, TAG::LockScale) ? templateObject : current).GetScale(sx, sy, sz);
  current.GetVelocity(vx, vy);
  const float angularVelocity = current.GetAngularVelocity();
  DataType::GameObject* parent = current.GetParent();
  // The new object is made under the same guid, so the instance still compares and is stored as
  // the same one.
  const std::uint32_t guid = current.GetIdentifier();
  // A copy, because the old object no longer exists when the properties are written back.
  const DataType::GameObject::Properties properties = current.GetProperties();

  Project* project = GetProject();
  if (registered && project != nullptr) project->UnregisterInstance(*this);
  // SetCameraFollow(false) also clears cameraTarget, so the value is saved here and restored
  // before FinishInstance reads it.
  const bool wasCameraTarget = cameraTarget;
  if (cameraTarget) SetCameraFollow(false);
  const bool carryStates = HoldsStoredStates(current.GetScriptDictionary());

  std::unique_ptr<DataType::GameObject> made = blueprint->InstantiateGameObject(guid);
  // Without a new object the old one stays in use, and FinishInstance renews the registration and
  // camera target taken off above.
  if (made == nullptr) {
    cameraTarget = wasCameraTarget;
    FinishInstance();
    return;
  }
  made->SetName(name);
  // States are carried over while both script tables still exist, before the old object releases
  // its scripts.
  if (carryStates) CarryStates(current.GetScriptDictionary(), made->GetScriptDictionary());
  std::unique_ptr<DataType::GameObject> old = SwapGameObject(std::move(made));
  old->ReleaseScripts();
  old->Destroy();

  DataType::GameObject& rebuilt = *gameObject;
  // The parent is set before the position, rotation and scale, so these are applied under the same
  // parent they were read under.
  rebuilt.SetParent(parent);
  rebuilt.SetPosition(px, py, pz);
  rebuilt.SetRotation(rx, ry, rz);
  rebuilt.SetScale(sx, sy, sz);
  if (!rebuilt.GetStatic()) {
    rebuilt.SetVelocity(vx, vy, 0);
    rebuilt.SetAngularVelocity(angularVelocity);
  }
  // Without overloadProperties the values from the blueprint stand, so a change to them reaches
  // this instance.
  if (overloadProperties) rebuilt.GetProperties() = properties;
  cameraTarget = wasCameraTarget;
  FinishInstance();
}

// Outside a project the result is an empty lock that holds no mutex, so callers can keep it in
// scope either way.
std::unique_lock<std::shared_mutex> Instance::LockLists() const {
  Project* project = GetProject();
  return project != nullptr ? project->LockInstanceLists() : std::unique_lock<std::shared_mutex>();
}

// Destroys nothing: the caller owns the returned object. Remove passes null to take the object out
// for the pool. The lock covers only the exchange, so tearing down the old object does not hold up
// the lists.
std::unique_ptr<DataType::GameObject> Instance::SwapGameObject(std::unique_ptr<DataType::GameObject> replacement) {
  const auto lock = LockLists();
  std::swap(gameObject, replacement);
  return replacement;
}

void Instance::FinishInstance() {
  Blueprint* blueprint = GetBlueprint();
  if (blueprint != nullptr) tag = blueprint->GetTag();
  Project* project = GetProject();
  // A project is found only through a scene, so the scene pointer is not null once the first test
  // has passed.
  if (project != nullptr && scene->IsActive() && !registered && gameObject->IsActive()) project->RegisterInstance(*this);
  if (blueprint != nullptr && blueprint->GetVariableList() != nullptr) {
    variableInstanceList->LoadVariableInstances(*blueprint->GetVariableList(), gameObject.get());
  }
  // Needed even when the blueprint has no variable list: after a rebuild the instance's list would
  // otherwise keep pointing at the destroyed object.
  variableInstanceList->SetGameObject(gameObject.get());
  const bool running = project != nullptr && project->GetGameSession() != nullptr && project->GetGameSession()->Running();
  if (running) gameObject->ToggleColliders(true);
  SetCameraFollow(cameraTarget);
  if (editorObjectKeys && !EditorObjects().empty()) {
    for (const auto& [name, guid] : *editorObjectKeys) {
      // After a rebuild the editor objects must move from the old game object to the new one.
      if (DataType::GameObject* object = GetEditorObject(name)) object->SetParent(gameObject.get());
    }
    ShowEditorObjects(!running);
  }
}

// --- Play ---

void Instance::SetActive(bool active) {
  if (gameObject == nullptr || gameObject->IsActive() == active) return;
  Project* project = GetProject();
  if (project != nullptr && scene->IsActive()) {
    if (active && !registered) project->RegisterInstance(*this);
    if (!active && registered) project->UnregisterInstance(*this);
  }
  gameObject->SetActive(active);
}

void Instance::SetCameraFollow(bool follow) {
  Project* project = GetProject();
  if (project != nullptr && project->GetCameraSystem() != nullptr) {
    if (follow) {
      project->GetCameraSystem()->AddTarget(*this);
    } else {
      project->GetCameraSystem()->RemoveTarget(*this);
    }
  }
  // Recorded even when there is no camera system yet, so that a later FinishInstance can add the
  // target.
  cameraTarget = follow;
}

void Instance::PrepareForPlay() {
  if (gameObject == nullptr) return;
  gameObject->ToggleColliders(true);
  gameObject->ToggleListener(true);
  gameObject->PlayIdleAnimation();
  if (editorObjectKeys && !EditorObjects().empty()) ShowEditorObjects(false);
}

// --- Editor objects ---

Instance::EditorObjectTable& Instance::EditorObjects() {
  // One table serves all instances and owns the objects by guid; an instance holds only pairs of
  // name and guid.
  static EditorObjectTable editorObjects;
  return editorObjects;
}

void Instance::ShowEditorObjects(bool visible) {
  // Callers must have checked that editorObjectKeys is set, since it is dereferenced here without
  // a test.
  for (const auto& [name, guid] : *editorObjectKeys) {
    if (DataType::GameObject* object = GetEditorObject(name)) object->SetActive(visible);
  }
}

void Instance::AddEditorObject(const std::string& name, std::unique_ptr<DataType::GameObject> editorObject) {
  if (editorObject == nullptr) return;
  if (!editorObjectKeys) editorObjectKeys.emplace();
  const std::uint32_t guid = editorObject->GetIdentifier();
  editorObject->SetParent(gameObject.get());
  editorObjectKeys->emplace_back(name, guid);
  std::unique_ptr<DataType::GameObject>& slot = EditorObjects()[guid];
  // A guid given twice: the object that held it goes.
  if (slot != nullptr) slot->Destroy();
  slot = std::move(editorObject);
}

const std::uint32_t* Instance::FindEditorKey(const std::string& name) const {
  if (!editorObjectKeys) return nullptr;
  const auto key = std::find_if(editorObjectKeys->begin(), editorObjectKeys->end(),
                                [&](const auto& entry) { return entry.first == name; });
  // The pointer leads into editorObjectKeys and is valid only until that list changes.
  return key != editorObjectKeys->end() ? &key->second : nullptr;
}

DataType::GameObject* Instance::GetEditorObject(const std::string& name) const {
  const std::uint32_t* guid = FindEditorKey(name);
  if (guid == nullptr) return nullptr;
  const auto found = EditorObjects().find(*guid);
  return found != EditorObjects().end() ? found->second.get() : nullptr;
}

std::unique_ptr<DataType::GameObject> Instance::RemoveEditorObject(const std::string& name, bool destroy) {
  const std::uint32_t* guid = FindEditorKey(name);
  if (guid == nullptr) {
    Debug::Log(std::string(FullClassName()) + ": Tried removing editor object (" + name + "), but it couldn't be found.");
    return nullptr;
  }
  std::unique_ptr<DataType::GameObject> object;
  // The table is handled before the key list, because guid points into the list that is erased
  // from below.
  if (const auto found = EditorObjects().find(*guid); found != EditorObjects().end()) {
    object = std::move(found->second);
    EditorObjects().erase(found);
  }
  std::erase_if(*editorObjectKeys, [&](const auto& entry) { return entry.first == name; });
  if (object == nullptr) return nullptr;
  object->SetParent(nullptr);
  // With destroy false the caller becomes the owner. A null result means either that nothing was
  // found or that the object was destroyed.
  if (!destroy) return object;
  object->Destroy();
  return nullptr;
}

void Instance::ClearEditorObjects() {
  EditorObjectTable& table = EditorObjects();
  // This destroys the editor objects of all instances. Their name and guid pairs remain, and
  // GetEditorObject then returns null for them.
  for (auto& [guid, object] : table) {
    if (object != nullptr) object->Destroy();
  }
  table.clear();
}

std::size_t Instance::EditorObjectCount() { return EditorObjects().size(); }

// --- End of life ---

void Instance::OnRemove(ResourceHandle& handle) {
  if (&handle != blueprintHandle.get()) Debug::Log(std::string(FullClassName()) + ".OnRemove: Handles do not match.");
  // The blueprint is going away, so the game object is destroyed and not pooled for reuse.
  Remove(false);
}

void Instance::Remove(bool recycleGameObject) {
  Unsubscribe();
  Project* project = GetProject();
  if (project != nullptr && registered) project->UnregisterInstance(*this);
  if (project != nullptr && cameraTarget) SetCameraFollow(false);
  Systems::PoolingSystem* pool = project != nullptr ? project->GetPoolingSystem() : nullptr;
  const Blueprint* blueprint = GetBlueprint();
  // The pool files objects under the blueprint's resource number, so without a blueprint the
  // object cannot be recycled.
  const bool recycle = recycleGameObject && gameObject && pool != nullptr && blueprint != nullptr;
  if (recycle) {
    gameObject->StopParticleSystem(*project);
    pool->RecycleInstance(blueprint->GetResourceNumber(), SwapGameObject(nullptr));
  } else if (gameObject) {
    gameObject->ReleaseScripts();
  }
  Scene* former = scene;
  // Emptied only now, because unregistering and the camera and pool lookups above all reach the
  // project through the scene.
  scene = nullptr;
  // The scene keeps the released instance until it is cleared itself.
  if (former != nullptr) former->RemoveInstance(*this);
  Clear(!recycle);
}

void Instance::Subscribe() {
  if (Blueprint* blueprint = GetBlueprint()) {
    // Once only, however often the instance is initialised.
    const auto listener = Resource::OnChangeDelegate::Of<&Instance::Update>(*this);
    blueprint->RemoveSubscriber(listener);
    blueprint->AddSubscriber(listener);
  }
}

void Instance::Unsubscribe() {
  if (cleared) return;
  if (Blueprint* blueprint = GetBlueprint()) {
    blueprint->RemoveSubscriber(Resource::OnChangeDelegate::Of<&Instance::Update>(*this));
  }
}

void Instance::Clear(bool destroyGameObject) {
  // A cleared instance must not be told of its blueprint's changes again.
  Unsubscribe();
  if (variableInstanceList) variableInstanceList->Clear();
  variableInstanceList.reset();
  if (blueprintHandle && blueprintHandle->GetProject() != nullptr) blueprintHandle->Remove();
  blueprintHandle.reset();
  if (gameObject && destroyGameObject) gameObject->Destroy();
  gameObject.reset();
  scene = nullptr;
  cleared = true;
}

int Instance::CompareTo(const Instance& other) const {
  const std::uint32_t own = GetGUID();
  const std::uint32_t theirs = other.GetGUID();
  // Compared and not subtracted: guids 3000000000 and 1 differ by 2999999999, which turns negative
  // as a 32-bit int and would reverse the order.
  return own == theirs ? 0 : (own > theirs ? 1 : -1);
}

// Asks the project on each call and keeps no pointer. The result is null without a handle or
// project, or when the resource found is not a blueprint, so callers must test it.
Blueprint* Instance::GetBlueprint() const {
  if (!blueprintHandle || blueprintHandle->GetProject() == nullptr) return nullptr;
  return dynamic_cast<Blueprint*>(blueprintHandle->GetProject()->FindResource(*blueprintHandle));
}

}  // namespace TambleEngine::Play
