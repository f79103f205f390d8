/*
 * Owns the root objects and drives the lifecycle hooks of their components. Frame passes walk a
 * flat registry of component pointers by index rather than the object tree. Unregistering during a
 * pass leaves a null hole instead of shifting entries, and Compact closes the holes once no pass
 * is running. Destroy only queues a handle; ProcessDestroyQueue later hands it to the same
 * immediate path that DestroyImmediate uses. Hooks may create or destroy objects at any point, so
 * the code holds handles across hook calls and checks them again afterwards.
 */
#include "platform/engine/World.h"

#include <algorithm>

#include "platform/engine/Log.h"

namespace Platform::Engine {
namespace {

// Rounds of destruction per frame: destroying may queue more destruction
// (OnDestroy hooks); anything beyond waits for the next frame.
constexpr int maxDestroyRounds = 16;

struct WorldState {
  std::vector<std::unique_ptr<SceneObject>> roots;
  // Every live component in the order it was added; holes are compacted at
  // the end of a frame.
  std::vector<Component*> registry;
  // Number of null entries in the registry; at zero, Compact has nothing to do.
  std::size_t holes = 0;
  int passDepth = 0;
  std::vector<Handle<Object>> destroyQueue;
  int activeScene = -1;
  int constructingScene = -1;
  // Handles, because a root may be destroyed before the construction of its scene ends.
  std::vector<Handle<SceneObject>> constructionRoots;
};

WorldState& State() {
  static WorldState state;
  return state;
}

// Marks a running pass, nested ones included. While the depth is above zero Compact does nothing,
// so no entry moves under a loop's index.
struct PassScope {
  explicit PassScope(WorldState& s) : state(s) { ++state.passDepth; }
  ~PassScope() { --state.passDepth; }
  WorldState& state;
};

void LogUnknownException() { Log::Write(Log::Type::Exception, "unknown exception"); }

}  // namespace

// Closes the holes in order and renumbers the rest: [A, null, B, null, C] becomes [A, B, C], and
// C's index goes from 4 to 2. With a stale index Unregister would not find its component.
void World::Compact() {
  WorldState& s = State();
  if (s.holes == 0 || s.passDepth > 0) return;
  std::erase(s.registry, nullptr);
  for (std::size_t i = 0; i < s.registry.size(); ++i) s.registry[i]->registryIndex_ = i;
  s.holes = 0;
}

void World::Destroy(Object* object) {
  if (!object) return;
  if (auto* sceneObject = dynamic_cast<SceneObject*>(object)) {
    // A repeated request, or one made while destruction is already running, ends here, so the
    // queue gets the object only once.
    if (sceneObject->destroyRequested_ || sceneObject->destroying_) return;
    sceneObject->destroyRequested_ = true;
  } else if (auto* component = dynamic_cast<Component*>(object)) {
    if (component->destroyRequested_ || component->destroying_) return;
    component->destroyRequested_ = true;
  }
  State().destroyQueue.emplace_back(object);
}

// Null is ignored, since both casts then give null.
void World::DestroyImmediate(Object* object) {
  if (auto* sceneObject = dynamic_cast<SceneObject*>(object)) {
    DestroySceneObjectNow(*sceneObject);
  } else if (auto* component = dynamic_cast<Component*>(object)) {
    DestroyComponentNow(*component);
  }
}

void World::DestroySceneObjectNow(SceneObject& object) {
  if (object.destroying_) return;
  const Handle<SceneObject> target(&object);
  std::vector<Handle<SceneObject>> subtree;
  object.Visit([&](SceneObject& o) {
    // The whole subtree is marked before the first hook runs, so a hook that destroys one of these
    // scene objects again has no effect.
    o.destroying_ = true;
    subtree.emplace_back(&o);
    return true;
  }, true);
  // Hooks run while the subtree is still in place, parents first.
  for (const auto& o : subtree) {
    // The handle and the size are read again at each step, because a hook may free the object or
    // change its component list.
    for (std::size_t i = 0; o && i < o->components_.size(); ++i) {
      Component& c = *o->components_[i];
      c.destroying_ = true;
      if (c.enableNotified_) {
        // Cleared before the call, so that passes no longer treat the component as enabled while
        // OnDisable runs.
        c.enableNotified_ = false;
        Invoke(c, &Component::OnDisable);
      }
    }
  }
  for (const auto& o : subtree) {
    for (std::size_t i = 0; o && i < o->components_.size(); ++i) {
      Component& c = *o->components_[i];
      // Only components that were awoken get OnDestroy, and only after OnDisable has run through
      // the entire subtree.
      if (c.awoken_) Invoke(c, &Component::OnDestroy);
    }
  }
  // A hook may have destroyed the parent, and this object with it.
  if (!target) return;
  std::unique_ptr<SceneObject> owned;
  if (SceneObject* parent = object.parent_) {
    auto& siblings = parent->children_;
    const auto it = std::find_if(siblings.begin(), siblings.end(), [&](const auto& c) { return c.get() == &object; });
    // Ownership leaves the list before the object is freed, so destructors that look at the
    // siblings meet a consistent list.
    owned = std::move(*it);
    siblings.erase(it);
  } else {
    owned = ReleaseRoot(object);
  }
  owned.reset();
}

void World::DestroyComponentNow(Component& component) {
  if (component.destroying_) return;
  const Handle<Component> target(&component);
  component.destroying_ = true;
  if (component.enableNotified_) {
    component.enableNotified_ = false;
    Invoke(component, &Component::OnDisable);
  }
  // OnDisable may already have freed the component, for instance by destroying its owner, so the
  // handle is tested before each further use.
  if (target && component.awoken_) Invoke(component, &Component::OnDestroy);
  if (!target) return;
  auto& list = component.owner_->components_;
  const auto it = std::find_if(list.begin(), list.end(), [&](const auto& c) { return c.get() == &component; });
  std::unique_ptr<Component> owned = std::move(*it);
  list.erase(it);
  owned.reset();
}

std::size_t World::RootCount() { return State().roots.size(); }

SceneObject* World::Root(std::size_t index) {
  auto& roots = State().roots;
  return index < roots.size() ? roots[index].get() : nullptr;
}

SceneObject* World::FindRoot(std::string_view name) {
  for (const auto& root : State().roots) {
    if (root->Name() == name) return root.get();
  }
  return nullptr;
}

std::vector<std::unique_ptr<SceneObject>>& World::Roots() { return State().roots; }

void World::AdoptRoot(std::unique_ptr<SceneObject> root, std::size_t index) {
  WorldState& s = State();
  SceneObject& object = *root;
  object.parent_ = nullptr;
  if (s.constructingScene >= 0) {
    object.sceneIndex_ = s.constructingScene;
    object.constructing_ = true;
    s.constructionRoots.emplace_back(&object);
  } else {
    object.sceneIndex_ = s.activeScene;
  }
  // An index past the end appends: with 3 roots, 10 becomes 3.
  s.roots.insert(s.roots.begin() + static_cast<std::ptrdiff_t>(std::min(index, s.roots.size())), std::move(root));
}

std::unique_ptr<SceneObject> World::ReleaseRoot(SceneObject& root) {
  auto& roots = State().roots;
  const auto it = std::find_if(roots.begin(), roots.end(), [&](const auto& r) { return r.get() == &root; });
  if (it == roots.end()) return nullptr;
  std::unique_ptr<SceneObject> owned = std::move(*it);
  roots.erase(it);
  return owned;
}

void World::Register(Component& component) {
  WorldState& s = State();
  component.registryIndex_ = s.registry.size();
  s.registry.push_back(&component);
}

void World::Unregister(Component& component) {
  WorldState& s = State();
  // The slot must still hold this very component, so a second call neither clears another's entry
  // nor counts a hole twice.
  if (component.registryIndex_ < s.registry.size() && s.registry[component.registryIndex_] == &component) {
    s.registry[component.registryIndex_] = nullptr;
    ++s.holes;
  }
}

void World::Invoke(Component& component, void (Component::*hook)()) {
  try {
    (component.*hook)();
  } catch (const std::exception& e) {
    Log::WriteException(e);
  } catch (...) {
    LogUnknownException();
  }
}

void World::Invoke(Component& component, void (Component::*hook)(bool), bool value) {
  try {
    (component.*hook)(value);
  } catch (const std::exception& e) {
    Log::WriteException(e);
  } catch (...) {
    LogUnknownException();
  }
}

// Looks up the last root afresh each time, so roots that hooks add meanwhile are destroyed too.
void World::DestroyAll() {
  WorldState& s = State();
  while (!s.roots.empty()) DestroyImmediate(s.roots.back().get());
  s.destroyQueue.clear();
  s.constructionRoots.clear();
  Compact();
}

void World::RunStart() {
  WorldState& s = State();
  PassScope scope(s);
  // Components enabled by another Start in this pass start in it too.
  for (std::size_t i = 0; i < s.registry.size(); ++i) {
    Component* c = s.registry[i];
    if (c && !c->started_ && c->enableNotified_) {
      // Set before the call, so Start runs once even if it throws.
      c->started_ = true;
      Invoke(*c, &Component::Start);
    }
  }
}

void World::RunPhase(void (Component::*hook)()) {
  WorldState& s = State();
  PassScope scope(s);
  // Components added during the pass wait for their Start next frame.
  const std::size_t count = s.registry.size();
  // The registry cannot shrink during a pass, so indexes below count stay valid; a component
  // unregistered meanwhile reads as null.
  for (std::size_t i = 0; i < count; ++i) {
    Component* c = s.registry[i];
    if (c && c->started_ && c->enableNotified_) Invoke(*c, hook);
  }
}

void World::RunUpdate() { RunPhase(&Component::Update); }
void World::RunFixedUpdate() { RunPhase(&Component::FixedUpdate); }
void World::RunLateUpdate() { RunPhase(&Component::LateUpdate); }

// Unlike RunPhase, this does not require started_, so an enabled component still waiting for its
// Start is notified as well.
void World::Broadcast(void (Component::*hook)(bool), bool value) {
  WorldState& s = State();
  PassScope scope(s);
  const std::size_t count = s.registry.size();
  for (std::size_t i = 0; i < count; ++i) {
    Component* c = s.registry[i];
    if (c && c->enableNotified_) Invoke(*c, hook, value);
  }
}

void World::BroadcastApplicationPause(bool paused) { Broadcast(&Component::OnApplicationPause, paused); }
void World::BroadcastApplicationFocus(bool focused) { Broadcast(&Component::OnApplicationFocus, focused); }

void World::BroadcastApplicationQuit() {
  WorldState& s = State();
  PassScope scope(s);
  const std::size_t count = s.registry.size();
  for (std::size_t i = 0; i < count; ++i) {
    Component* c = s.registry[i];
    if (c && c->enableNotified_) Invoke(*c, &Component::OnApplicationQuit);
  }
}

void World::ProcessDestroyQueue() {
  WorldState& s = State();
  for (int round = 0; round < maxDestroyRounds && !s.destroyQueue.empty(); ++round) {
    std::vector<Handle<Object>> batch;
    // Hooks add to the emptied queue, never to the batch being walked. If each of 20 objects
    // queues the next from OnDestroy, 16 go in this call and the other 4 in the next.
    batch.swap(s.destroyQueue);
    for (const auto& handle : batch) {
      // The handle is empty if an earlier entry already freed the object, such as its parent.
      if (Object* object = handle.Get()) DestroyImmediate(object);
    }
  }
  Compact();
}

void World::BeginSceneConstruction(int buildIndex) { State().constructingScene = buildIndex; }

void World::EndSceneConstruction() {
  WorldState& s = State();
  // Reset before anything wakes up, so roots created by those hooks are adopted as ordinary ones
  // instead of waiting for another end of construction.
  s.constructingScene = -1;
  auto roots = std::move(s.constructionRoots);
  s.constructionRoots.clear();
  for (const auto& root : roots) {
    if (SceneObject* object = root.Get()) {
      object->constructing_ = false;
      object->RefreshActivity();
    }
  }
}

void World::SetActiveSceneIndex(int buildIndex) { State().activeScene = buildIndex; }
int World::ActiveSceneIndex() { return State().activeScene; }

void World::DestroySceneRoots() {
  // Collected first, because destroying a root changes the list being walked, and its hooks may
  // free other roots.
  std::vector<Handle<SceneObject>> doomed;
  for (const auto& root : State().roots) {
    if (!root->kept_) doomed.emplace_back(root.get());
  }
  for (const auto& root : doomed) {
    if (SceneObject* object = root.Get()) DestroyImmediate(object);
  }
}

}  // namespace Platform::Engine
