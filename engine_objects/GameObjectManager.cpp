/*
 * Hands out reusable scene objects and takes them back, so that callers get an idle object instead
 * of building a new one each time. The static calls find a pool by exact component list or by
 * template path; getting or filling makes a missing pool, recycling does not. Each pool moves weak
 * handles between a free stack and a used list, and creation always goes through the free stack.
 * All pools and the current manager share one static record. Idle objects sit under the object
 * that Root returns, and the fills are routines that spread creation over frames.
 */
#include "engine_objects/GameObjectManager.h"

#include <algorithm>
#include <cmath>

#include "engine_objects/Native/Utility/Physics2DClient.h"
#include "foundation/Debug.h"
#include "platform/engine/Clock.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Templates.h"
#include "platform/engine/Transform.h"
#include "platform/physics/Collider2D.h"

namespace TambleEngine::GraphicalInterface {

using Platform::Engine::Routine;
using Platform::Engine::SceneObject;
using Platform::Engine::Transform;

namespace {

constexpr const char* poolObjectName = "Pool Object";

// Pools are held by pointer, so a reference from PoolFor stays good when the vector grows, even
// while a Fill on that pool is suspended.
struct Pools {
  std::vector<std::unique_ptr<GameObjectManager::ComponentGameObjectPool>> componentPools;
  std::vector<std::unique_ptr<GameObjectManager::PrefabGameObjectPool>> prefabPools;
  // A handle, so that Root can tell when the manager has been destroyed and make another.
  Platform::Engine::Handle<GameObjectManager> instance;
};

Pools& ThePools() {
  static Pools pools;
  return pools;
}

// The objects the pre-fill makes, one copy each.
constexpr const char* defaultTemplates[] = {
    "ParticleEffects/FX_Checkpoint_Save", "ParticleEffects/FX_Goal", "ParticleEffects/FX_Ghost",
    "ParticleEffects/FX_Slime_Face", "ParticleEffects/FX_Sniff", "ParticleEffects/FX_Heart",
    "ParticleEffects/FX_Bouncy", "ParticleEffects/FX_Exclamation", "ParticleEffects/FX_Tracker_Cannon_Fire",
    "ParticleEffects/FX_Tracker_Cannon_Explosion", "ParticleEffects/FX_Cannon_Fire",
    "ParticleEffects/FX_CannonExplosion", "ParticleEffects/FX_Thwomp", "ParticleEffects/FX_Falling_Dust",
    "ParticleEffects/FX_Bouncy_Splash1", "ParticleEffects/FX_Dust_Burst", "ParticleEffects/FX_Breakable_Respawning",
    "ParticleEffects/FX_Breakable", "ParticleEffects/FX_Falling_Tamble", "ParticleEffects/FX_Collectible",
    "ParticleEffects/FX_Creature_Death_Tamble", "Prefabs/CharacterPlatformer/CharacterPlatformerGraphics",
};

// Takes the first live object off the back of the list.
SceneObject* PopLive(std::vector<GameObjectManager::ObjectHandle>& list) {
  // Handles of destroyed objects are dropped on the way down, so the free list cleans itself as it
  // is used.
  while (!list.empty()) {
    SceneObject* object = list.back().Get();
    list.pop_back();
    if (object) return object;
  }
  return nullptr;
}

// Counts without removing the dead handles, so a list can be longer than its count.
std::size_t CountLive(const std::vector<GameObjectManager::ObjectHandle>& list) {
  return static_cast<std::size_t>(std::count_if(list.begin(), list.end(), [](const auto& h) { return !h.IsDestroyed(); }));
}

}  // namespace

// --- GameObjectPool ---

std::size_t GameObjectManager::GameObjectPool::FreeCount() const { return CountLive(freePool); }
std::size_t GameObjectManager::GameObjectPool::UsedCount() const { return CountLive(usedPool); }

std::string GameObjectManager::GameObjectPool::GetInfo() const {
  return "Items in pool " + std::to_string(UsedCount() + FreeCount());
}

SceneObject* GameObjectManager::GameObjectPool::CreateGameObject() {
  SceneObject* object = SceneObject::Create(poolObjectName, &GameObjectManager::Root());
  object->AddComponent<Transform>();
  object->SetActive(false);
  // The object is on the free stack before an override adds its components, so a caller that wants
  // to use it must still pop it, as Get does.
  freePool.emplace_back(object);
  return object;
}

SceneObject* GameObjectManager::GameObjectPool::Get() {
  SceneObject* object = PopLive(freePool);
  if (!object) {
    // Virtual, so the pool's own kind of object is made. The result comes through the stack; if
    // creation failed, the stack is still empty and Get returns null.
    CreateGameObject();
    object = PopLive(freePool);
  }
  if (!object) return nullptr;
  object->SetParent(nullptr);
  object->SetActive(true);
  // Recycle accepts only objects recorded here.
  usedPool.emplace_back(object);
  // An object handed out again must not answer from what it cached before.
  for (auto* client : object->GetComponentsInChildren<DataType::Native::Utility::Physics2DClient>(true)) {
    client->Refresh();
  }
  return object;
}

// Puts back the parent, local transform, layer, name and active flag. Other changes a user made to
// the object are not undone here, so the next user may meet them.
void GameObjectManager::GameObjectPool::Reset(SceneObject& object) {
  object.SetParent(&GameObjectManager::Root());
  // Cleared after the move, so that the zeroed local transform is relative to the root.
  if (Transform* transform = Transform::Of(object)) transform->ResetLocal();
  object.SetLayer(0);
  object.SetName(poolObjectName);
  // Colliders leave the bodies they were attached to.
  for (auto* collider : object.GetComponentsInChildren<Platform::Physics::Collider2D>(true)) collider->Refresh();
  object.SetActive(false);
}

bool GameObjectManager::GameObjectPool::Recycle(SceneObject& object) {
  std::erase_if(usedPool, [](const ObjectHandle& h) { return h.IsDestroyed(); });
  const auto it = std::find_if(usedPool.begin(), usedPool.end(), [&](const ObjectHandle& h) { return h.Get() == &object; });
  // An object leaves the used list when recycled, so a second Recycle of it ends here with false
  // and it cannot be on the free stack twice.
  if (it == usedPool.end()) return false;
  usedPool.erase(it);
  Reset(object);
  freePool.emplace_back(&object);
  return true;
}

void GameObjectManager::GameObjectPool::Recycle() {
  // Reset leaves usedPool alone, so the loop may walk it. Objects are pushed in hand-out order,
  // which makes the last one handed out the first to be reused.
  for (const ObjectHandle& handle : usedPool) {
    if (SceneObject* object = handle.Get()) {
      Reset(*object);
      freePool.emplace_back(object);
    }
  }
  usedPool.clear();
}

// Adds amount objects to those already idle rather than topping up to it; zero or less makes none.
Routine GameObjectManager::GameObjectPool::Fill(int amount) {
  using Platform::Engine::Clock;
  double start = Clock::RealtimeSinceStartup();
  for (int i = 0; i < amount; ++i) {
    CreateGameObject();
    // Whole milliseconds are compared with a budget of about 33.3, so 33.9 ms counts as 33 and
    // goes on, while 34 ms waits. The check follows a creation, so every frame makes at least one
    // object.
    const double wholeMilliseconds = std::floor((Clock::RealtimeSinceStartup() - start) * 1000.0);
    if (wholeMilliseconds > fillFrameBudget * 1000.0) {
      co_await Platform::Engine::NextFrame();
      // Restarted after the wait, or the time between frames would count against the new budget.
      start = Clock::RealtimeSinceStartup();
    }
  }
}

// --- ComponentGameObjectPool ---

std::string GameObjectManager::ComponentGameObjectPool::GetInfo() const {
  std::string names;
  for (const ComponentKind& kind : components) {
    if (!names.empty()) names += ", ";
    names += kind.fullName;
  }
  return "Component pool (" + names + "). " + GameObjectPool::GetInfo();
}

SceneObject* GameObjectManager::ComponentGameObjectPool::CreateGameObject() {
  SceneObject* object = GameObjectPool::CreateGameObject();
  for (const ComponentKind& kind : components) kind.add(*object);
  return object;
}

// Order is part of the key: the same two kinds listed the other way round belong to a different
// pool, so callers must use one order for Get, Fill and Recycle.
bool GameObjectManager::ComponentGameObjectPool::HasComponents(std::span<const std::type_index> types) const {
  if (types.size() != components.size()) return false;
  for (std::size_t i = 0; i < types.size(); ++i) {
    if (types[i] != components[i].type) return false;
  }
  return true;
}

// --- PrefabGameObjectPool ---

std::string GameObjectManager::PrefabGameObjectPool::GetInfo() const {
  return "Prefab pool (" + path + "). " + GameObjectPool::GetInfo();
}

SceneObject* GameObjectManager::PrefabGameObjectPool::CreateGameObject() {
  SceneObject* object = Platform::Engine::Templates::Instantiate(path, &GameObjectManager::Root());
  // Nothing is pushed on failure, which is how Get comes to return null for an unknown path.
  if (!object) {
    Debug::LogError("TambleEngine.GraphicalInterface.GameObjectManager.PrefabGameObjectPool.CreateGameObject: No template at " +
                    path + ".");
    return nullptr;
  }
  object->SetName(poolObjectName);
  object->SetActive(false);
  freePool.emplace_back(object);
  return object;
}

// --- GameObjectManager ---

void GameObjectManager::Init() { ThePools().instance = this; }

SceneObject& GameObjectManager::Root() {
  Pools& pools = ThePools();
  if (GameObjectManager* manager = pools.instance.Get()) return manager->GetSceneObject();
  SceneObject* root = SceneObject::Create("GameObjectManager");
  root->KeepAcrossSceneLoads();
  // Init records the new manager; without it the next call would make another root.
  root->AddComponent<GameObjectManager>().Init();
  return *root;
}

GameObjectManager::ComponentGameObjectPool& GameObjectManager::PoolFor(const ComponentList& components) {
  auto& pools = ThePools().componentPools;
  const auto types = DataType::Native::Utility::TypesOf(components);
  for (const auto& pool : pools) {
    if (pool->HasComponents(types)) return *pool;
  }
  return *pools.emplace_back(std::make_unique<ComponentGameObjectPool>(components));
}

GameObjectManager::PrefabGameObjectPool& GameObjectManager::PoolFor(std::string_view path) {
  auto& pools = ThePools().prefabPools;
  for (const auto& pool : pools) {
    if (pool->HasPath(path)) return *pool;
  }
  return *pools.emplace_back(std::make_unique<PrefabGameObjectPool>(std::string(path)));
}

SceneObject* GameObjectManager::Get(const ComponentList& components) { return PoolFor(components).Get(); }
SceneObject* GameObjectManager::Get(std::string_view path) { return PoolFor(path).Get(); }

bool GameObjectManager::Recycle(SceneObject& object, std::span<const std::type_index> types) {
  for (const auto& pool : ThePools().componentPools) {
    if (pool->HasComponents(types) && pool->Recycle(object)) return true;
  }
  return false;
}

bool GameObjectManager::Recycle(SceneObject& object, std::string_view path) {
  for (const auto& pool : ThePools().prefabPools) {
    // PoolFor keeps one pool per path, so the first match gives the final answer.
    if (pool->HasPath(path)) return pool->Recycle(object);
  }
  return false;
}

void GameObjectManager::Recycle() {
  for (const auto& pool : ThePools().componentPools) pool->Recycle();
  for (const auto& pool : ThePools().prefabPools) pool->Recycle();
}

// The list is taken by value because the routine can outlive the caller's statement; its frame
// then owns the copy.
Routine GameObjectManager::Fill(int amount, ComponentList components) {
  Routine fill = PoolFor(components).Fill(amount);
  co_await std::move(fill);
}

Routine GameObjectManager::Fill(int amount, std::string path) {
  Routine fill = PoolFor(path).Fill(amount);
  co_await std::move(fill);
}

Routine GameObjectManager::DefaultFill() {
  namespace Kinds = DataType::Native::Utility::Kinds;
  // One copy per frame whatever the time budget, so these 22 templates take 22 frames.
  for (const char* path : defaultTemplates) {
    PoolFor(path).CreateGameObject();
    co_await Platform::Engine::NextFrame();
  }
  // Amounts and exact lists, 386 objects in all. The empty list is the pool of objects with only a
  // transform. Changing the order of kinds in a row fills a different pool from the one its users
  // ask for.
  const std::pair<int, ComponentList> fills[] = {
      {117, {Kinds::GameObjectLink(), Kinds::Rigidbody2D(), Kinds::Rigidbody2DClient()}},
      {80, {}},
      {87, {Kinds::Collider2DClient()}},
      {87, {Kinds::PolygonCollider(), Kinds::Collider2DClient()}},
      {2, {Kinds::GameObjectLink()}},
      {1, {Kinds::CapsuleCollider(), Kinds::Collider2DClient()}},
      {5, {Kinds::CircleCollider(), Kinds::Collider2DClient()}},
      {7, {Kinds::BoxCollider(), Kinds::Collider2DClient()}},
  };
  for (const auto& [amount, components] : fills) {
    Routine fill = Fill(amount, components);
    // Each fill finishes before the next starts and measures its own time.
    co_await std::move(fill);
  }
  co_await Platform::Engine::NextFrame();
}

std::string GameObjectManager::GetInfo() {
  std::string info;
  for (const auto& pool : ThePools().prefabPools) info += pool->GetInfo() + "\n";
  for (const auto& pool : ThePools().componentPools) info += pool->GetInfo() + "\n";
  return info;
}

// A view of the live vector: adding a component pool may reallocate it, so do not keep the span
// across a Get or Fill.
std::span<const std::unique_ptr<GameObjectManager::ComponentGameObjectPool>> GameObjectManager::ComponentPools() {
  return ThePools().componentPools;
}

std::span<const std::unique_ptr<GameObjectManager::PrefabGameObjectPool>> GameObjectManager::PrefabPools() {
  return ThePools().prefabPools;
}

}  // namespace TambleEngine::GraphicalInterface
