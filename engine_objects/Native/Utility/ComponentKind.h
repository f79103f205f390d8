// A kind of engine component as the object pools see it: the component's
// runtime type, its full name for pool descriptions, and how to add one to
// an engine object. Two kinds are the same when their types are.
#pragma once

#include <span>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "platform/engine/SceneObject.h"

namespace TambleEngine::DataType::Native::Utility {

struct ComponentKind {
  std::type_index type;
  std::string_view fullName;
  Platform::Engine::Component& (*add)(Platform::Engine::SceneObject& object);

  template <class T>
  static ComponentKind Of(std::string_view fullName) {
    return {typeid(T), fullName, [](Platform::Engine::SceneObject& object) -> Platform::Engine::Component& {
              return object.AddComponent<T>();
            }};
  }

  friend bool operator==(const ComponentKind& a, const ComponentKind& b) { return a.type == b.type; }
};

using ComponentList = std::vector<ComponentKind>;

// The engine components of the game world's objects.
namespace Kinds {
ComponentKind GameObjectLink();
ComponentKind Rigidbody2D();
ComponentKind Rigidbody2DClient();
ComponentKind Collider2DClient();
ComponentKind PolygonCollider();
ComponentKind BoxCollider();
ComponentKind CircleCollider();
ComponentKind CapsuleCollider();
ComponentKind PlatformEffector();
ComponentKind EffectorObserver();
ComponentKind MeshFilter();
ComponentKind MeshRenderer();
ComponentKind Animation();
ComponentKind Camera();
ComponentKind AudioListener();
ComponentKind AudioSource();
ComponentKind CameraMeshController();
ComponentKind LightCamera();
ComponentKind LightEmitter();
}  // namespace Kinds

// The runtime types of the kinds, in order.
std::vector<std::type_index> TypesOf(std::span<const ComponentKind> kinds);

}  // namespace TambleEngine::DataType::Native::Utility
