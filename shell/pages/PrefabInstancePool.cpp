/*
 * Lends out pre-built template instances and takes them back. PopulatePool builds them under the
 * switched-off manager object; GetPrefabInstance pops one, records a link from the object to its
 * template path and moves it to the caller's parent; ReturnPrefabInstance needs that link to find
 * the pool again and removes it. An instance is thus either in a pool or linked, not both. Pools
 * and links sit in one static state shared by the static methods, while the component itself adds
 * only the list of initial templates.
 */
#include "shell/pages/PrefabInstancePool.h"

#include "foundation/Debug.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Templates.h"
#include "platform/ui/RectTransform.h"
#include "shell/scenes/ScenePersistent.h"

namespace TambleEngine::GraphicalInterface {
namespace {

using Platform::Engine::Handle;
using Platform::Engine::SceneObject;

using Platform::UI::RectTransform;

// Keyed by address in the map, so the handle is kept too: a new object may get the address of a
// destroyed one, and only the handle tells them apart.
struct Link {
  Handle<SceneObject> object;
  std::string templatePath;
};

struct PoolState {
  Handle<PrefabInstancePool> instance;
  // Instances that came out of a pool and may go back.
  std::map<const SceneObject*, Link> linkMap;
  // The transparent comparison lets a string_view be looked up without building a string.
  std::map<std::string, PrefabInstancePool::PrefabPool, std::less<>> prefabPools;
};

PoolState& State() {
  static PoolState state;
  return state;
}

// The link of a live instance; a key whose object is gone is no match.
Link* LinkOf(const SceneObject& instance) {
  auto& links = State().linkMap;
  const auto found = links.find(&instance);
  if (found == links.end() || found->second.object.Get() != &instance) return nullptr;
  return &found->second;
}

// Moves the instance under `parent` where it is on the screen now.
void MoveKeepingWorldPosition(SceneObject& instance, SceneObject* parent) {
  // Without a rect transform the instance is only reparented, with no position to restore.
  RectTransform* rect = instance.GetComponent<RectTransform>();
  const Platform::UI::Vector3 world = rect ? rect->Position() : Platform::UI::Vector3{};
  instance.SetParent(parent);
  if (rect) rect->SetPosition(world);
}

std::string TemplateName(std::string_view templatePath) {
  // "cards/level/Small" gives "Small"; a path without a slash is used whole.
  const std::size_t slash = templatePath.find_last_of('/');
  return std::string(slash == std::string_view::npos ? templatePath : templatePath.substr(slash + 1));
}

}  // namespace

// The pool must not be empty: back() on an empty vector is undefined, so callers test Empty()
// first.
PrefabInstancePool::PooledInstance PrefabInstancePool::PrefabPool::Pop() {
  PooledInstance last = std::move(pool.back());
  pool.pop_back();
  return last;
}

PrefabInstancePool* PrefabInstancePool::Instance() {
  PoolState& s = State();
  // The handle is looked up again once its object is gone, so a new persistent host supplies a new
  // manager.
  if (!s.instance) {
    if (ScenePersistent::Exists()) s.instance = ScenePersistent::GetSingletonComponent<PrefabInstancePool>();
    if (s.instance) s.instance->GetSceneObject().SetActive(false);
  }
  if (!s.instance) {
    Debug::LogError(
        "PrefabInstancePool: Instance wasn't found, please make sure there is an instance in the scene from start.");
  }
  return s.instance.Get();
}

SceneObject* PrefabInstancePool::GetPrefabInstance(std::string_view templatePath, SceneObject* parent) {
  PoolState& s = State();
  const auto pool = s.prefabPools.find(templatePath);
  // A pooled object may have been destroyed while it waited; its handle is then dropped and the
  // next one tried. With two dead handles on top of a live one, the third pop succeeds.
  while (pool != s.prefabPools.end() && !pool->second.Empty()) {
    const PooledInstance pooled = pool->second.Pop();
    SceneObject* object = pooled.Get();
    if (!object) continue;
    s.linkMap[object] = Link{pooled, std::string(templatePath)};
    MoveKeepingWorldPosition(*object, parent);
    // Puts back the scale seen when the pool was filled, whatever the instance had while in use or
    // under the manager.
    if (auto* rect = object->GetComponent<RectTransform>()) rect->SetLocalScale(pool->second.templateScale);
    object->SetName(TemplateName(templatePath));
    return object;
  }
  // Gets no link, so ReturnPrefabInstance answers false for it and its owner has to destroy it.
  SceneObject* made = Platform::Engine::Templates::Instantiate(templatePath, parent);
  if (made) made->SetName(TemplateName(templatePath));
  return made;
}

bool PrefabInstancePool::ReturnPrefabInstance(SceneObject& instance) {
  PoolState& s = State();
  Link* link = LinkOf(instance);
  if (!link) return false;
  const auto pool = s.prefabPools.find(link->templatePath);
  if (pool == s.prefabPools.end()) return false;
  // Fetched before the link is erased: without a manager the instance stays linked and can still
  // be returned later.
  PrefabInstancePool* manager = Instance();
  if (!manager) return false;
  // Ends the life of `link`, so its path must not be read after this; the pool iterator belongs to
  // another map and stays valid. It also makes a second return of the same instance answer false
  // instead of pooling it twice.
  s.linkMap.erase(&instance);
  MoveKeepingWorldPosition(instance, &manager->GetSceneObject());
  pool->second.Push(instance.GetHandle());
  return true;
}

void PrefabInstancePool::PopulatePool(std::string_view templatePath, int count) {
  if (count < 1 || !Platform::Engine::Templates::Exists(templatePath)) {
    Platform::Engine::Log::Write(Platform::Engine::Log::Type::Error,
                                 "TambleEngine.GraphicalInterface.PrefabInstancePool.PopulatePool: Unable to pool: " +
                                     std::string(templatePath) + " with count: " + std::to_string(count));
    return;
  }
  PrefabInstancePool* manager = Instance();
  if (!manager) return;
  PrefabPool& pool = State().prefabPools[std::string(templatePath)];
  for (int i = 0; i < count; ++i) {
    SceneObject* made = Platform::Engine::Templates::Instantiate(templatePath, &manager->GetSceneObject());
    if (!made) continue;
    // Read from the fresh instance before anyone can rescale it; without a rect transform the pool
    // keeps its scale of 1.
    if (const auto* rect = made->GetComponent<RectTransform>()) pool.templateScale = rect->LocalScale();
    pool.Push(made->GetHandle());
  }
}

const PrefabInstancePool::PrefabPool* PrefabInstancePool::Pool(std::string_view templatePath) {
  const auto& pools = State().prefabPools;
  const auto found = pools.find(templatePath);
  return found == pools.end() ? nullptr : &found->second;
}

void PrefabInstancePool::ResetForTests() { State() = PoolState(); }

void PrefabInstancePool::Init() {
  ScenePersistentObject::Init();
  // Two entries with the same path fill one pool: counts of 3 and 2 give 5 instances.
  for (const InitialPrefab& initial : initialPrefabs) PopulatePool(initial.prefabOriginal, initial.initialCount);
  if (auto* rect = GetSceneObject().GetComponent<RectTransform>()) rect->SetLocalScale({0.0f, 0.0f, 0.0f});
}

}  // namespace TambleEngine::GraphicalInterface
