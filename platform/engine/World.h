// All live scene objects: the roots of the loaded scene and the roots kept
// across scene loads, the component lifecycle the frame driver runs, and
// destruction (deferred to the end of the frame, or immediate).
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "platform/engine/SceneObject.h"

namespace Platform::Engine {

class World {
public:
  // Destroys the object (a scene object with its subtree, or a component) at
  // the end of the current frame; until then it stays in place. Null is ignored.
  static void Destroy(Object* object);
  // Destroys it now: OnDisable and OnDestroy run (parents first), then it is
  // freed. Do not use it on the object whose hook is running; use Destroy there.
  static void DestroyImmediate(Object* object);

  static std::size_t RootCount();
  static SceneObject* Root(std::size_t index);
  static SceneObject* FindRoot(std::string_view name);

  // Components of type T under every root, in tree order.
  template <class T>
  static std::vector<T*> FindComponents(bool includeInactive = false) {
    std::vector<T*> found;
    for (std::size_t i = 0; i < RootCount(); ++i) {
      for (T* match : Root(i)->GetComponentsInChildren<T>(includeInactive)) found.push_back(match);
    }
    return found;
  }
  template <class T>
  static T* FindComponent(bool includeInactive = false) {
    for (std::size_t i = 0; i < RootCount(); ++i) {
      if (T* match = Root(i)->GetComponentInChildren<T>(includeInactive)) return match;
    }
    return nullptr;
  }

  // Destroys every object, kept ones included (shutdown, tests).
  static void DestroyAll();

  // --- Frame driver ---
  static void RunStart();
  static void RunUpdate();
  static void RunFixedUpdate();
  static void RunLateUpdate();
  static void ProcessDestroyQueue();
  static void BroadcastApplicationPause(bool paused);
  static void BroadcastApplicationFocus(bool focused);
  static void BroadcastApplicationQuit();

  // --- Construction of templates and scenes ---
  // Roots created while a scene is being built belong to it and wake up
  // (Awake, OnEnable) together at EndSceneConstruction.
  static void BeginSceneConstruction(int buildIndex);
  static void EndSceneConstruction();
  static void SetActiveSceneIndex(int buildIndex);
  static int ActiveSceneIndex();
  // Destroys every root that is not kept across scene loads.
  static void DestroySceneRoots();

private:
  friend class SceneObject;
  friend class Component;
  static void AdoptRoot(std::unique_ptr<SceneObject> root, std::size_t index);
  static std::unique_ptr<SceneObject> ReleaseRoot(SceneObject& root);
  static std::vector<std::unique_ptr<SceneObject>>& Roots();
  static void Register(Component& component);
  static void Unregister(Component& component);
  // Runs one hook; an exception is logged and goes no further.
  static void Invoke(Component& component, void (Component::*hook)());
  static void Invoke(Component& component, void (Component::*hook)(bool), bool value);
  static void Broadcast(void (Component::*hook)(bool), bool value);
  static void RunPhase(void (Component::*hook)());
  static void Compact();
  static void DestroySceneObjectNow(SceneObject& object);
  static void DestroyComponentNow(Component& component);
};

inline void Destroy(Object* object) { World::Destroy(object); }
inline void DestroyImmediate(Object* object) { World::DestroyImmediate(object); }

}  // namespace Platform::Engine
