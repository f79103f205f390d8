/*
 * Builds and edits the tree of scene objects. The owning pointer to an object sits in its parent's
 * children_ or, for a root, with the world, while parent_ is a plain pointer back, so a move has
 * to change both sides. SetParent and SetActive end in RefreshActivity, which caches the outcome
 * in activeInHierarchy_ and carries a change to the components first and then down the tree. Visit
 * reads that cache, so it never has to climb to the root.
 */
#include "platform/engine/SceneObject.h"

#include <algorithm>

#include "platform/engine/World.h"

namespace Platform::Engine {

SceneObject* SceneObject::Create(std::string name, SceneObject* parent) {
  std::unique_ptr<SceneObject> object(new SceneObject(std::move(name)));
  SceneObject* raw = object.get();
  if (parent) {
    raw->parent_ = parent;
    // A new object has activeSelf_ set and is not under construction, so its activity is simply
    // the parent's.
    raw->activeInHierarchy_ = parent->activeInHierarchy_;
    parent->children_.push_back(std::move(object));
  } else {
    World::AdoptRoot(std::move(object), World::RootCount());
    raw->activeInHierarchy_ = !raw->constructing_;  // no components yet: nothing to notify
  }
  return raw;
}

SceneObject::~SceneObject() {
  destroying_ = true;
  // Moved out first so that teardown never walks a half-cleared list.
  auto children = std::move(children_);
  // Children go before this object's own components, so a child's teardown runs while the
  // components above it still exist.
  children.clear();
  auto components = std::move(components_);
  components.clear();
}

SceneObject& SceneObject::Root() {
  SceneObject* object = this;
  while (object->parent_) object = object->parent_;
  return *object;
}

SceneObject* SceneObject::Child(std::size_t index) const {
  return index < children_.size() ? children_[index].get() : nullptr;
}

std::vector<std::unique_ptr<SceneObject>>& SceneObject::SiblingList() {
  return parent_ ? parent_->children_ : World::Roots();
}

bool SceneObject::SetParent(SceneObject* parent) {
  if (parent == parent_) return true;
  // IsChildOf also accepts the object itself, so this refuses both self and descendants. A cycle
  // would make the loops that climb parent_ run forever.
  if (parent && parent->IsChildOf(*this)) return false;
  std::unique_ptr<SceneObject> self;
  if (parent_) {
    auto& siblings = parent_->children_;
    const auto it = std::find_if(siblings.begin(), siblings.end(), [this](const auto& c) { return c.get() == this; });
    // Ownership is taken out before the erase, as erasing a filled entry would destroy this
    // object. The search result needs no check as long as an object with a parent_ is listed in
    // that parent's children_.
    self = std::move(*it);
    siblings.erase(it);
  } else {
    self = World::ReleaseRoot(*this);
  }
  if (parent) {
    parent_ = parent;
    parent->children_.push_back(std::move(self));
  } else {
    parent_ = nullptr;
    // Clears a flag left from an earlier time as a root, so the object has to be marked as kept
    // again.
    kept_ = false;
    World::AdoptRoot(std::move(self), World::RootCount());
  }
  RefreshActivity();
  return true;
}

int SceneObject::SiblingIndex() const {
  auto& siblings = const_cast<SceneObject*>(this)->SiblingList();
  for (std::size_t i = 0; i < siblings.size(); ++i) {
    if (siblings[i].get() == this) return static_cast<int>(i);
  }
  return -1;
}

void SceneObject::SetSiblingIndex(int index) {
  auto& siblings = SiblingList();
  const int current = SiblingIndex();
  if (current < 0) return;
  const int last = static_cast<int>(siblings.size()) - 1;
  // The target is the final position, because the object is removed before it is inserted again.
  // Moving A to 2 in A, B, C, D leaves B, C, D and then gives B, C, A, D.
  const int target = std::clamp(index, 0, last);
  if (target == current) return;
  auto self = std::move(siblings[static_cast<std::size_t>(current)]);
  siblings.erase(siblings.begin() + current);
  siblings.insert(siblings.begin() + target, std::move(self));
}

void SceneObject::SetAsLastSibling() { SetSiblingIndex(static_cast<int>(SiblingList().size()) - 1); }

// Takes the first child that matches at each level and never backtracks: with two children named
// "a", "a/b" searches only the first. An empty path gives null, and a trailing slash is ignored.
SceneObject* SceneObject::FindChild(std::string_view path) const {
  const SceneObject* object = this;
  while (!path.empty()) {
    const auto slash = path.find('/');
    const std::string_view name = path.substr(0, slash);
    const SceneObject* next = nullptr;
    for (const auto& child : object->children_) {
      if (child->name_ == name) {
        next = child.get();
        break;
      }
    }
    if (!next) return nullptr;
    object = next;
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  }
  return object == this ? nullptr : const_cast<SceneObject*>(object);
}

bool SceneObject::IsChildOf(const SceneObject& ancestor) const {
  for (const SceneObject* object = this; object; object = object->parent_) {
    if (object == &ancestor) return true;
  }
  return false;
}

void SceneObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  RefreshActivity();
}

void SceneObject::RefreshActivity() {
  const bool parentActive = parent_ ? parent_->activeInHierarchy_ : true;
  const bool now = activeSelf_ && !constructing_ && parentActive;
  // An unchanged result ends the walk here, since nothing below can differ. Toggling activeSelf_
  // under an inactive parent therefore notifies nobody.
  if (now == activeInHierarchy_) return;
  activeInHierarchy_ = now;
  // Hooks may change the tree under us: walk by index and stop if we vanish.
  const Handle<SceneObject> self(this);
  for (std::size_t i = 0; i < components_.size(); ++i) {
    components_[i]->Refresh();
    if (!self) return;
  }
  for (std::size_t i = 0; i < children_.size(); ++i) {
    children_[i]->RefreshActivity();
    if (!self) return;
  }
}

int SceneObject::SceneBuildIndex() const {
  const SceneObject& root = const_cast<SceneObject*>(this)->Root();
  return root.kept_ ? -1 : root.sceneIndex_;
}

void SceneObject::KeepAcrossSceneLoads() { Root().kept_ = true; }
bool SceneObject::IsKeptAcrossSceneLoads() const { return const_cast<SceneObject*>(this)->Root().kept_; }

Component* SceneObject::ComponentAt(std::size_t index) const {
  return index < components_.size() ? components_[index].get() : nullptr;
}

void SceneObject::Attach(std::unique_ptr<Component> component) {
  Component& added = *component;
  added.owner_ = this;
  components_.push_back(std::move(component));
  World::Register(added);
  added.Refresh();
}

bool SceneObject::Visit(const std::function<bool(SceneObject&)>& visitor, bool includeInactive) const {
  // Skipping an inactive subtree returns true so that the walk goes on with its siblings; false
  // would end the whole visit.
  if (!includeInactive && !activeInHierarchy_) return true;
  if (!visitor(*const_cast<SceneObject*>(this))) return false;
  for (std::size_t i = 0; i < children_.size(); ++i) {
    if (!children_[i]->Visit(visitor, includeInactive)) return false;
  }
  return true;
}

}  // namespace Platform::Engine
