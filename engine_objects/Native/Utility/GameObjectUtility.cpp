/*
 * Forwards creation and recycling to GameObjectManager's pools, keyed by component list or by
 * template path, and finishes a pooled object with its name and parent. An object has to go back
 * under the key it was taken with. DestroyObject bypasses the pools.
 */
#include "engine_objects/Native/Utility/GameObjectUtility.h"

#include <typeinfo>

#include "engine_objects/GameObjectManager.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/World.h"
#include "platform/physics/Collider2D.h"

namespace TambleEngine::DataType::Native::Utility {

using GraphicalInterface::GameObjectManager;

namespace {

// A null from the pool is passed on to the caller. Without a parent the object's current parent is
// left as it is.
GameObjectUtility::SceneObject* Named(GameObjectUtility::SceneObject* object, const std::string& name,
                                      GameObjectUtility::SceneObject* parent) {
  if (!object) return nullptr;
  object->SetName(name);
  if (parent) object->SetParent(parent);
  return object;
}

}  // namespace

GameObjectUtility::SceneObject* GameObjectUtility::CreateGameObject(const std::string& name, SceneObject* parent,
                                                                    const ComponentList& components) {
  return Named(GameObjectManager::Get(components), name, parent);
}

GameObjectUtility::SceneObject* GameObjectUtility::CreateGameObject(const std::string& name, std::string_view path,
                                                                    SceneObject* parent) {
  return Named(GameObjectManager::Get(path), name, parent);
}

bool GameObjectUtility::RecycleGameObject(SceneObject& object, const ComponentList& components) {
  return GameObjectManager::Recycle(object, TypesOf(components));
}

bool GameObjectUtility::RecycleGameObject(SceneObject& object, std::string_view path) {
  return GameObjectManager::Recycle(object, path);
}

bool GameObjectUtility::RecycleGameObject(SceneObject& object) {
  std::vector<std::type_index> types;
  // Starts at 1 because the Transform comes first and is not part of the key: Transform,
  // MeshFilter, MeshRenderer gives the key MeshFilter, MeshRenderer. Components added since
  // creation change the key.
  for (std::size_t i = 1; i < object.ComponentCount(); ++i) {
    const auto& component = *object.ComponentAt(i);
    types.emplace_back(typeid(component));
  }
  return GameObjectManager::Recycle(object, types);
}

void GameObjectUtility::RecycleGameObjects() { GameObjectManager::Recycle(); }

void GameObjectUtility::DestroyObject(Platform::Engine::Object* object) {
  if (!object) return;
  // Only a whole scene object is detached; a single component goes straight to Destroy. Detaching
  // comes before the refresh, since the colliders can leave the body above only once they are no
  // longer under it.
  if (auto* sceneObject = dynamic_cast<SceneObject*>(object)) {
    sceneObject->SetParent(nullptr);
    // Its colliders leave the body above at once, not at the end of the frame.
    for (auto* collider : sceneObject->GetComponentsInChildren<Platform::Physics::Collider2D>(true)) collider->Refresh();
  }
  Platform::Engine::World::Destroy(object);
}

}  // namespace TambleEngine::DataType::Native::Utility
