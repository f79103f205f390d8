// The static front of the engine object pools for the engine object layer
// and the player's control scheme, and the one way to destroy engine objects
// that do not come from a pool. Main thread only.
#pragma once

#include <string>
#include <string_view>

#include "engine_objects/Native/Utility/ComponentKind.h"
#include "platform/engine/Object.h"

namespace TambleEngine::DataType::Native::Utility {

class GameObjectUtility {
public:
  using SceneObject = Platform::Engine::SceneObject;

  // A pooled object with exactly these components after its Transform,
  // named, and under parent (keeping its local place) when one is given.
  static SceneObject* CreateGameObject(const std::string& name, SceneObject* parent, const ComponentList& components);
  // The same from the template pool of the path.
  static SceneObject* CreateGameObject(const std::string& name, std::string_view path, SceneObject* parent);

  static bool RecycleGameObject(SceneObject& object, const ComponentList& components);
  static bool RecycleGameObject(SceneObject& object, std::string_view path);
  // The pool of the object's own components, in their order, after its Transform.
  static bool RecycleGameObject(SceneObject& object);
  static void RecycleGameObjects();

  // Detached at once and destroyed at the end of the frame; null is ignored.
  static void DestroyObject(Platform::Engine::Object* object);
};

}  // namespace TambleEngine::DataType::Native::Utility
