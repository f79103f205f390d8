/*
 * Keeps ready-made template instances under an inactive manager object and hands them out again
 * instead of building new ones. PopulatePool fills a pool per template path, GetPrefabInstance
 * takes from it and records a link, and ReturnPrefabInstance uses that link to find the pool
 * again. All of them share one static state, which refers to scene objects through handles, so
 * objects destroyed elsewhere are noticed.
 */
#include "shell/PrefabInstancePool.h"

#include "foundation/Debug.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Templates.h"
#include "shell/ScenePersistent.h"

namespace TambleEngine::GraphicalInterface {
namespace {

using Platform::Engine::Handle;
using Platform::Engine::SceneObject;

constexpr Platform::UI::Vector3 templateScale{1.0f, 1.0f, 1.0f};

// Exists while an instance is out of its pool: it is made on taking the instance and erased on
// returning it.
struct Link {
  Handle<SceneObject> object;
  std::string templatePath;
  Platform::UI::Vector3 localScale = templateScale;
};

struct PoolState {
  Handle<PrefabInstancePool> instance;
  // Instances that came out of a pool and may go back.
  std::map<const SceneObject*, Link> linkMap;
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
  // The key is a bare address, which a new object may reuse after the old one is destroyed.
  // Comparing the handle's object with the instance keeps the new object from inheriting the old
  // link.
  if (found == links.end() || found->second.object.Get() != &instance) return nullptr;
  return &found->second;
}

std::string TemplateName(std::string_view templatePath) {
  const std::size_t slash = templatePath.find_last_of('/');
  // "Pages/Shop/Button" gives "Button"; a path without a slash is used whole.
  return std::string(slash == std::string_view::npos ? templatePath : templatePath.substr(slash + 1));
}

}  // namespace

PrefabInstancePool::PooledInstance PrefabInstancePool::PrefabPool::Pop() {
  // The pool must not be empty, as back() has no element to give then; GetPrefabInstance tests
  // Empty() first.
  PooledInstance last = std::move(pool.back());
  pool.pop_back();
  return last;
}

PrefabInstancePool* PrefabInstancePool::Instance() {
  PoolState& s = State();
  // Looks the manager up again whenever the handle is empty, which includes a manager that has
  // been destroyed.
  if (!s.instance) {
    if (ScenePersistent::Exists()) s.instance = ScenePersistent::GetSingletonComponent<PrefabInstancePool>();
    // With the manager inactive, the pooled instances parented to it are inactive in the hierarchy
    // as well.
    if (s.instance) s.instance->GetSceneObject().SetActive(false);
  }
  if (!s.instance) {
    Debug::LogError(
        "PrefabInstancePool: Instance wasn't found, please make sure there is an instance in the scene from start.");
  }
  return s.instance.Get();
}

// An instance built because the pool was missing or empty gets no link, so it cannot be returned.
// After populating a path with 2, three calls give two linked instances and one unlinked; handing
// them back yields true, true and false.
SceneObject* PrefabInstancePool::GetPrefabInstance(std::string_view templatePath, SceneObject* parent) {
  PoolState& s = State();
  const auto pool = s.prefabPools.find(templatePath);
  while (pool != s.prefabPools.end() && !pool->second.Empty()) {
    const PooledInstance pooled = pool->second.Pop();
    SceneObject* object = pooled.Get();
    // The object was destroyed while pooled; its handle is dropped and the next one tried.
    if (!object) continue;
    // Replaces any stale link at this address and resets the recorded scale to 1.
    s.linkMap[object] = Link{pooled, std::string(templatePath), templateScale};
    object->SetParent(parent);
    object->SetName(TemplateName(templatePath));
    return object;
  }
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
  PrefabInstancePool* manager = Instance();
  if (!manager) return false;
  // The link is invalid from here on, so its path was used before. Every check also comes earlier,
  // so a failed return leaves the instance linked and it can be tried again.
  s.linkMap.erase(&instance);
  instance.SetParent(&manager->GetSceneObject());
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
  // Creates the pool on first use and otherwise adds to it: 3 and then 2 successful instances make
  // 5.
  PrefabPool& pool = State().prefabPools[std::string(templatePath)];
  for (int i = 0; i < count; ++i) {
    if (SceneObject* made = Platform::Engine::Templates::Instantiate(templatePath, &manager->GetSceneObject())) {
      pool.Push(made->GetHandle());
    }
  }
}

const PrefabInstancePool::PrefabPool* PrefabInstancePool::Pool(std::string_view templatePath) {
  const auto& pools = State().prefabPools;
  const auto found = pools.find(templatePath);
  return found == pools.end() ? nullptr : &found->second;
}

Platform::UI::Vector3 PrefabInstancePool::LocalScale(const SceneObject& instance) {
  const Link* link = LinkOf(instance);
  return link ? link->localScale : templateScale;
}

void PrefabInstancePool::SetLocalScale(SceneObject& instance, Platform::UI::Vector3 scale) {
  // Without a live link the scale is dropped, and LocalScale reports 1 for such an instance.
  if (Link* link = LinkOf(instance)) link->localScale = scale;
}

void PrefabInstancePool::ResetForTests() { State() = PoolState(); }

void PrefabInstancePool::Init() {
  ScenePersistentObject::Init();
  // The pool's own scale becomes (0, 0, 0) once scene objects carry transforms.
  for (const InitialPrefab& initial : initialPrefabs) PopulatePool(initial.prefabOriginal, initial.initialCount);
}

}  // namespace TambleEngine::GraphicalInterface
