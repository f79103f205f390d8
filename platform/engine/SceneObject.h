// Scene objects: a tree of named objects with ordered children. Each carries
// components and an active flag; an object is active in the hierarchy when it
// and all its ancestors are active. Roots belong to a scene (the active one,
// or the one being built) unless kept across scene loads.
//
// Objects are owned by the engine: by their parent, or by the world for
// roots. Keep Handle<SceneObject> (GetHandle) across frames, not pointers.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/engine/Object.h"

namespace Platform::Engine {

class Component;

class SceneObject final : public Object {
public:
  // A new active object under `parent`, or a new root when parent is null.
  static SceneObject* Create(std::string name, SceneObject* parent = nullptr);
  ~SceneObject() override;

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  Handle<SceneObject> GetHandle() { return Handle<SceneObject>(this); }

  // Engine layer 0..31 (physics filtering, camera culling); other values are refused.
  int Layer() const { return layer_; }
  void SetLayer(int layer) {
    if (layer >= 0 && layer < 32) layer_ = layer;
  }

  // --- Tree ---
  SceneObject* Parent() const { return parent_; }
  SceneObject& Root();
  std::size_t ChildCount() const { return children_.size(); }
  SceneObject* Child(std::size_t index) const;
  // Moves this object and its subtree under `parent` as the last child, or
  // makes it a root of the active scene when null. Refuses (false) a move
  // under itself or one of its descendants.
  bool SetParent(SceneObject* parent);
  // Position among its siblings (roots: among all roots).
  int SiblingIndex() const;
  void SetSiblingIndex(int index);  // clamped to the valid range
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  // A descendant by its path of names, "a/b/c" (first match at each level).
  SceneObject* FindChild(std::string_view path) const;
  // True when `ancestor` is this object or above it.
  bool IsChildOf(const SceneObject& ancestor) const;

  // --- Activity ---
  bool ActiveSelf() const { return activeSelf_; }
  bool ActiveInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  // --- Scenes ---
  // Build index of the scene its root belongs to; -1 when kept across loads.
  int SceneBuildIndex() const;
  // Keeps this object's root (and so this object) across scene loads.
  void KeepAcrossSceneLoads();
  bool IsKeptAcrossSceneLoads() const;

  // --- Components ---
  template <class T, class... Args>
  T& AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "components derive from Component");
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T& added = *component;
    Attach(std::move(component));
    return added;
  }
  std::size_t ComponentCount() const { return components_.size(); }
  Component* ComponentAt(std::size_t index) const;

  // On this object, in the order added.
  template <class T>
  T* GetComponent() const;
  template <class T>
  std::vector<T*> GetComponents() const;
  // On this object and its descendants, depth first; objects not active in
  // the hierarchy are skipped unless includeInactive.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  // The same into the caller's list, which is emptied first: a list kept
  // between calls allocates nothing once it is large enough.
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& found, bool includeInactive = false) const;
  // On this object and then its ancestors.
  template <class T>
  T* GetComponentInParent(bool includeInactive = false) const;

  // Visits this object and its descendants depth first, parents first.
  // Stops when the visitor returns false.
  bool Visit(const std::function<bool(SceneObject&)>& visitor, bool includeInactive) const;

private:
  friend class World;
  friend class Templates;
  friend class SceneManager;
  friend class Component;

  explicit SceneObject(std::string name) : name_(std::move(name)) {}
  void Attach(std::unique_ptr<Component> component);
  // Recomputes active-in-hierarchy below a change and notifies components.
  void RefreshActivity();
  std::vector<std::unique_ptr<SceneObject>>& SiblingList();

  std::string name_;
  SceneObject* parent_ = nullptr;
  std::vector<std::unique_ptr<SceneObject>> children_;
  std::vector<std::unique_ptr<Component>> components_;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool constructing_ = false;  // a template or scene being built: no hooks yet
  bool destroyRequested_ = false;
  bool destroying_ = false;
  bool kept_ = false;  // roots only
  int sceneIndex_ = -1;  // roots only
  int layer_ = 0;
};

template <class T>
T* SceneObject::GetComponent() const {
  for (const auto& component : components_) {
    if (auto* match = dynamic_cast<T*>(component.get())) return match;
  }
  return nullptr;
}

template <class T>
std::vector<T*> SceneObject::GetComponents() const {
  std::vector<T*> found;
  for (const auto& component : components_) {
    if (auto* match = dynamic_cast<T*>(component.get())) found.push_back(match);
  }
  return found;
}

template <class T>
T* SceneObject::GetComponentInChildren(bool includeInactive) const {
  T* found = nullptr;
  Visit([&](SceneObject& object) {
    found = object.GetComponent<T>();
    return found == nullptr;
  }, includeInactive);
  return found;
}

template <class T>
std::vector<T*> SceneObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> found;
  GetComponentsInChildren(found, includeInactive);
  return found;
}

template <class T>
void SceneObject::GetComponentsInChildren(std::vector<T*>& found, bool includeInactive) const {
  found.clear();
  Visit(
      [&found](SceneObject& object) {
        for (const auto& component : object.components_) {
          if (auto* match = dynamic_cast<T*>(component.get())) found.push_back(match);
        }
        return true;
      },
      includeInactive);
}

template <class T>
T* SceneObject::GetComponentInParent(bool includeInactive) const {
  for (const SceneObject* object = this; object; object = object->parent_) {
    if (!includeInactive && !object->activeInHierarchy_) continue;
    if (T* match = object->GetComponent<T>()) return match;
  }
  return nullptr;
}

}  // namespace Platform::Engine

#include "platform/engine/Component.h"
