// Finding and calling event handlers on scene objects. A handler counts when
// its component is enabled and its object active in the hierarchy. Handlers
// are collected before any is called, and each is checked to be alive just
// before its call, so a handler may destroy objects.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/SceneObject.h"

#include <cstddef>
#include <utility>
#include <vector>

namespace Platform::UI {

class ExecuteEvents {
public:
  // Whether the object has a handler of type H.
  template <class H>
  static bool HasHandler(const Engine::SceneObject& object) {
    if (!object.ActiveInHierarchy()) return false;
    for (std::size_t i = 0; i < object.ComponentCount(); ++i) {
      Engine::Component* component = object.ComponentAt(i);
      if (component->Enabled() && dynamic_cast<H*>(component)) return true;
    }
    return false;
  }

  // The object itself or its nearest ancestor with a handler of type H.
  template <class H>
  static Engine::SceneObject* GetEventHandler(Engine::SceneObject* start) {
    for (Engine::SceneObject* object = start; object; object = object->Parent()) {
      if (HasHandler<H>(*object)) return object;
    }
    return nullptr;
  }

  // Calls `call(handler)` on every handler of type H on the object; false when it has none.
  template <class H, class Call>
  static bool Execute(Engine::SceneObject* target, Call&& call) {
    if (!target || !target->ActiveInHierarchy()) return false;
    std::vector<std::pair<Engine::Handle<Engine::Component>, H*>> handlers;
    for (std::size_t i = 0; i < target->ComponentCount(); ++i) {
      Engine::Component* component = target->ComponentAt(i);
      if (!component->Enabled()) continue;
      if (H* handler = dynamic_cast<H*>(component)) handlers.emplace_back(component, handler);
    }
    for (auto& [alive, handler] : handlers) {
      if (alive && alive->Enabled()) call(*handler);
    }
    return !handlers.empty();
  }

  // Executes on the nearest object from `start` upwards that has a handler;
  // returns that object, or null.
  template <class H, class Call>
  static Engine::SceneObject* ExecuteHierarchy(Engine::SceneObject* start, Call&& call) {
    Engine::SceneObject* target = GetEventHandler<H>(start);
    if (target) Execute<H>(target, std::forward<Call>(call));
    return target;
  }

  // Calls `call(handler)` on every handler of type H on the object's
  // ancestors (not the object itself), nearest first, in component order.
  template <class H, class Call>
  static void ForEachInAncestors(Engine::SceneObject& object, Call&& call) {
    std::vector<std::pair<Engine::Handle<Engine::Component>, H*>> handlers;
    for (Engine::SceneObject* ancestor = object.Parent(); ancestor; ancestor = ancestor->Parent()) {
      for (std::size_t i = 0; i < ancestor->ComponentCount(); ++i) {
        Engine::Component* component = ancestor->ComponentAt(i);
        if (H* handler = dynamic_cast<H*>(component)) handlers.emplace_back(component, handler);
      }
    }
    for (auto& [alive, handler] : handlers) {
      if (alive) call(*handler);
    }
  }
};

}  // namespace Platform::UI
