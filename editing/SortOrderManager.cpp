/*
 * Divides the depth range in front of the world camera between map and content instances and
 * passes requests to the handler for an instance's tag. Registering, placing and updating first
 * fetch the manager through Instance, which finds or makes it. Init must have built and set the
 * two handlers before those requests can change an order. The handlers sit on child scene objects,
 * so Clear, which destroys the children, ends them too.
 */
#include "editing/SortOrderManager.h"

#include <string>
#include <vector>

#include "foundation/Debug.h"
#include "level/Instance.h"
#include "platform/engine/Object.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/World.h"
#include "platform/render/Camera.h"
#include "shell/input/InputHandler.h"
#include "shell/scenes/GraphicalInterfaceManager.h"

namespace TambleEngine::GraphicalInterface::Editor {
namespace {

using Platform::Engine::SceneObject;
using TAG = Play::TagItemFlags::TAG;

// The scene's manager once found or made.
Platform::Engine::Handle<SortOrderManager>& Singleton() {
  static Platform::Engine::Handle<SortOrderManager> singleton;
  return singleton;
}

}  // namespace

void SortOrderManager::LogError(std::string_view message) {
  Debug::LogError(std::string(fullClassName) + std::string(message));
}

SortOrderManager* SortOrderManager::Instance() {
  // Tried in turn are the cached handle, a manager in the world and a new one. Several managers
  // give null and nothing is cached, so callers must handle null and a later call searches again.
  if (SortOrderManager* cached = Singleton().Get()) return cached;
  const std::vector<SortOrderManager*> found = Platform::Engine::World::FindComponents<SortOrderManager>(true);
  if (found.size() > 1) {
    Debug::LogError("Found " + std::to_string(found.size()) + " :" + std::string(objectName) +
                    " , make sure there is only one!");
    return nullptr;
  }
  if (found.size() == 1) {
    Singleton() = found.front();
    return found.front();
  }
  const GraphicalInterfaceManager* interfaceManager = GraphicalInterfaceManager::Find();
  SceneObject* parent = interfaceManager != nullptr ? &interfaceManager->GetSceneObject() : nullptr;
  auto& made = SceneObject::Create(std::string(objectName), parent)->AddComponent<SortOrderManager>();
  Singleton() = &made;
  return &made;
}

void SortOrderManager::OnDestroy() {
  // The comparison keeps the destruction of another manager from dropping the handle to the cached
  // one.
  if (Singleton().Get() == this) Singleton() = nullptr;
}

void SortOrderManager::Init(Edit::Project* project, float nearClipPlane, float farClipPlane) {
  currentProject = project;
  currentCamera = InputHandler::CurrentWorldCamera();
  // The handlers are replaced before the planes are checked, so a refused Init leaves two new
  // handlers that are not set.
  Clear();
  sortMapObj = CreateSortOrder("MAP");
  sortContentObj = CreateSortOrder("CONTENT");
  if (currentCamera != nullptr && nearClipPlane < currentCamera->NearClipPlane()) {
    LogError(
        ": The near-clip-plane you tried assigning was outside of the cameras near-clip-plane, make sure it's inside.");
    return;
  }
  if (currentCamera != nullptr && farClipPlane > currentCamera->FarClipPlane()) {
    LogError(
        ": The far-clip-plane you tried assigning was outside of the cameras far-clip-plane, make sure it's inside.");
    return;
  }
  // Content gets the near part and map the far part, with a gap of 2 between them: planes 2 and 22
  // give middle 12, content 2 to 11 and map 13 to 22. Planes less than 2 apart put the near end of
  // both ranges beyond the far end, and Set refuses them.
  const float middle = (nearClipPlane + farClipPlane) * 0.5f;
  sortMapObj->Set(project, TAG::MapObject, {middle + 1, farClipPlane}, nearClipPlane);
  sortContentObj->Set(project, TAG::ContentObject, {nearClipPlane, middle - 1}, nearClipPlane);
}

void SortOrderManager::Clear() {
  // The loop ends because DestroyImmediate lowers the child count at once. It removes every child,
  // whether or not it carries a handler.
  SceneObject& own = GetSceneObject();
  while (own.ChildCount() > 0) Platform::Engine::World::DestroyImmediate(own.Child(own.ChildCount() - 1));
  // These pointed to components on the children just destroyed and would dangle.
  sortMapObj = nullptr;
  sortContentObj = nullptr;
}

SortOrderHandler* SortOrderManager::CreateSortOrder(const std::string& name) {
  return &SceneObject::Create("SortOrderHandler_" + name, &GetSceneObject())->AddComponent<SortOrderHandler>();
}

SortOrderHandler* SortOrderManager::HandlerFor(const Play::Instance& instance, std::string_view invalidTag) const {
  // Map is tested first, so an instance with both tags goes to the map handler. Before Init the
  // result is null without a log; the log is for an instance with neither tag.
  if (Play::TagItemFlags::Contains(instance.GetTag(), TAG::MapObject)) return sortMapObj;
  if (Play::TagItemFlags::Contains(instance.GetTag(), TAG::ContentObject)) return sortContentObj;
  LogError(invalidTag);
  return nullptr;
}

void SortOrderManager::RegisterInstance(Play::Instance* instance) {
  // The manager is fetched before the instance is tested, so even a call with null can create one.
  SortOrderManager* manager = Instance();
  if (manager == nullptr || instance == nullptr) return;
  if (SortOrderHandler* handler = manager->HandlerFor(*instance, ": Tried registering instance with invalid tag.")) {
    handler->RegisterInstance(instance);
  }
}

void SortOrderManager::UnRegisterInstance(Play::Instance* instance) {
  SortOrderManager* manager = Instance();
  if (manager == nullptr || instance == nullptr) return;
  if (SortOrderHandler* handler = manager->HandlerFor(*instance, ": Tried unregistering instance with invalid tag.")) {
    handler->UnRegisterInstance(instance);
  }
}

void SortOrderManager::PlaceFront(Play::Instance* instance, bool playEffect) {
  if (SortOrderManager* manager = Instance()) manager->Place(instance, playEffect, true);
}

void SortOrderManager::PlaceBack(Play::Instance* instance, bool playEffect) {
  if (SortOrderManager* manager = Instance()) manager->Place(instance, playEffect, false);
}

void SortOrderManager::Place(Play::Instance* instance, bool playEffect, bool front) {
  if (instance == nullptr) return;
  if (SortOrderHandler* handler = HandlerFor(*instance, ": Tried placing instance with invalid tag.")) {
    if (front) {
      handler->PlaceFront(instance);
    } else {
      handler->PlaceBack(instance);
    }
  }
  // Depends on the request and on an effect being present, not on whether the handler accepted the
  // placement.
  if (playEffect && zOrderEffect != nullptr) {
    zOrderEffect->PlayChangeZOrderInstanceEffect(
        *instance, front ? ZOrderEffect::ZOrderEffectType::FRONT : ZOrderEffect::ZOrderEffectType::BACK);
  }
}

float SortOrderManager::GetFrontZ() {
  SortOrderManager* manager = Instance();
  if (manager == nullptr || manager->sortContentObj == nullptr) return 0;
  // The content range is the nearer of the two, so its closest instance stands for the front.
  return manager->sortContentObj->GetFrontZ();
}

void SortOrderManager::UpdateInstanceLists(bool force) {
  SortOrderManager* manager = Instance();
  if (manager == nullptr) return;
  // Both handlers are required: if one is missing, as before Init, neither list is updated.
  if (manager->sortMapObj == nullptr || manager->sortContentObj == nullptr) {
    LogError(": Tried updating instances sortorder but the handler was null.");
    return;
  }
  manager->sortMapObj->UpdateCurrentInstanceList(force);
  manager->sortContentObj->UpdateCurrentInstanceList(force);
}

}  // namespace TambleEngine::GraphicalInterface::Editor
