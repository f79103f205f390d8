#include "level/Instance.h"

#include "engine_objects/Creator.h"
#include "foundation/Debug.h"
#include "foundation/JUtility.h"
#include "level/Blueprint.h"
#include "level/GameSession.h"
#include "level/Systems/PlaySystems.h"
#include "level/Systems/PoolingSystem.h"
#include "level/LevelDocument.h"
#include "level/Project.h"
#include "level/Scene.h"

namespace TambleEngine::Play {
using Utility::JUtility;

Instance::Instance(Scene&)
    : gameObject(DataType::Creator::GameObjectWithoutInternal(unreadGuid)),
      variableInstanceList(std::make_unique<VariableList>(gameObject.get())) {}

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

Json Instance::Serialize(BinaryCollection& collection, Flag flag) {
  Json object = TagItem::Serialize(collection, flag);
  object["blueprint"] = blueprintHandle ? blueprintHandle->Serialize(collection, Flag::Edit)
                                        : Json{{"index", ResourceHandle::invalidIndex}};
  object["gameObject"] = gameObject->Serialize(collection);
  object["variableInstanceList"] = variableInstanceList->Serialize(collection, Flag::Edit);
  object["cameraTarget"] = cameraTarget;
  object["overloadProperties"] = overloadProperties;
  object["color"] = gameObject->GetColor()->Serialize(collection);
  return object;
}

void Instance::Deserialize(const Json& stored, BinaryCollection& collection, Flag flag) {
  const std::string where = std::string(FullClassName()) + ".Deserialize";
  LevelDocument::RequireObject(stored, where, "The stored instance");
  TagItem::Deserialize(stored, collection, flag);
  Project* project = scene != nullptr ? scene->GetProject() : nullptr;
  blueprintHandle = std::make_unique<ResourceHandle>(project, typeid(Blueprint), this, ResourceHandle::invalidIndex);
  if (const Json* handle = LevelDocument::OptionalObject(stored, "blueprint", where)) {
    blueprintHandle->Deserialize(*handle, collection, Flag::Edit);
  }
  if (const Json* object = LevelDocument::OptionalObject(stored, "gameObject", where)) {
    gameObject->Deserialize(*object, collection);
    token = *object;
  } else {
    token = Json::object();
  }
  if (const Json* list = LevelDocument::OptionalObject(stored, "variableInstanceList", where)) {
    variableInstanceList->Deserialize(*list, collection, Flag::Edit);
  }
  binaryCollection = &collection;
  JUtility::Get(stored, "cameraTarget", cameraTarget);
  JUtility::Get(stored, "overloadProperties", overloadProperties);
  if (cameraTarget) SetCameraFollow(true);
}

void Instance::InitializeIE() {
  if (initialized || cleared) return;
  Blueprint* blueprint = GetBlueprint();
  if (blueprint != nullptr) {
    blueprint->InitializeIE();
    gameObject->CreateInternalGameObject(blueprint->GetResourceTypes());
    if (DataType::GameObject* templateObject = blueprint->GetGameObject()) {
      gameObject->SetName(templateObject->GetName() + "_Instance_" + std::to_string(gameObject->GetIdentifier()));
    }
    blueprint->AddSubscriber(Resource::OnChangeDelegate::Of<&Instance::Update>(*this));
  } else {
    Debug::LogError(std::string(FullClassName()) + ".InitializeIE: The instance " +
                    std::to_string(gameObject->GetIdentifier()) + " names no blueprint.");
    gameObject->CreateInternalGameObject({});
  }
  if (scene != nullptr) gameObject->SetParent(scene->GetGameObject());
  if (token && binaryCollection != nullptr) gameObject->DeserializeInternalGameObject(*token, *binaryCollection);
  token.reset();
  binaryCollection = nullptr;
  initialized = true;
  Finish();
}

void Instance::Finish() {
  Project* project = scene != nullptr ? scene->GetProject() : nullptr;
  if (project == nullptr) return;
  if (scene->IsActive() && !registered && gameObject->IsActive()) project->RegisterInstance(*this);
  if (project->GetGameSession() != nullptr && project->GetGameSession()->Running()) gameObject->ToggleColliders(true);
  SetCameraFollow(cameraTarget);
}

void Instance::SetActive(bool active) {
  if (gameObject == nullptr || gameObject->IsActive() == active) return;
  Project* project = scene != nullptr ? scene->GetProject() : nullptr;
  if (project != nullptr && scene->IsActive()) {
    if (active && !registered) project->RegisterInstance(*this);
    if (!active && registered) project->UnregisterInstance(*this);
  }
  gameObject->SetActive(active);
}

void Instance::SetCameraFollow(bool follow) {
  Project* project = scene != nullptr ? scene->GetProject() : nullptr;
  if (project != nullptr && project->GetCameraSystem() != nullptr) {
    if (follow) {
      project->GetCameraSystem()->AddTarget(*this);
    } else {
      project->GetCameraSystem()->RemoveTarget(*this);
    }
  }
  cameraTarget = follow;
}

void Instance::PrepareForPlay() {
  if (gameObject == nullptr) return;
  gameObject->ToggleColliders(true);
  gameObject->ToggleListener(true);
  gameObject->PlayIdleAnimation();
}

void Instance::Update(std::type_index) {}

void Instance::OnRemove(ResourceHandle& handle) {
  if (&handle != blueprintHandle.get()) Debug::Log(std::string(FullClassName()) + ".OnRemove: Handles do not match.");
  Remove(false);
}

void Instance::Remove(bool recycleGameObject) {
  Unsubscribe();
  Project* project = scene != nullptr ? scene->GetProject() : nullptr;
  if (project != nullptr && registered) project->UnregisterInstance(*this);
  if (project != nullptr && cameraTarget) {
    SetCameraFollow(false);
  }
  Systems::PoolingSystem* pool = project != nullptr ? project->GetPoolingSystem() : nullptr;
  const Blueprint* blueprint = GetBlueprint();
  const bool recycle = recycleGameObject && gameObject && pool != nullptr && blueprint != nullptr;
  if (recycle) {
    gameObject->StopParticleSystem(*project);
    pool->RecycleInstance(blueprint->GetResourceNumber(), std::move(gameObject));
  } else if (gameObject) {
    gameObject->ReleaseScripts();
  }
  Scene* former = scene;
  scene = nullptr;
  // The scene keeps the released instance until it is cleared itself.
  if (former != nullptr) former->RemoveInstance(*this);
  Clear(!recycle);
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
  return own == theirs ? 0 : (own > theirs ? 1 : -1);
}

Blueprint* Instance::GetBlueprint() const {
  if (!blueprintHandle || blueprintHandle->GetProject() == nullptr) return nullptr;
  return dynamic_cast<Blueprint*>(blueprintHandle->GetProject()->FindResource(*blueprintHandle));
}

}  // namespace TambleEngine::Play
