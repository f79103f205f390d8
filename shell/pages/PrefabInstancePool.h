// Pools of pre-built instances of chosen templates, so that scrolling
// through and rebuilding lists of cards does not make and destroy widgets
// all the time. Only instances that came out of a pool go back into one, so a
// pool never holds more than it was filled with; instances made because a
// pool was empty are destroyed by their owners. A persistent manager whose
// own object stays switched off, which keeps pooled instances inactive.
//
// Templates are named by their registered path; an instance takes the
// template's name (the last part of the path) and, when it has a rect
// transform, the template's local scale.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Object.h"
#include "shell/scenes/ScenePersistentObject.h"
#include "platform/ui/Vector.h"

namespace TambleEngine::GraphicalInterface {

class PrefabInstancePool final : public ScenePersistentObject {
public:
  using PooledInstance = Platform::Engine::Handle<Platform::Engine::SceneObject>;

  // A stack of instances, used from its end.
  class PrefabPool {
  public:
    // The local scale of the template's instances as built.
    Platform::UI::Vector3 templateScale{1.0f, 1.0f, 1.0f};

    bool Empty() const { return pool.empty(); }
    int Count() const { return static_cast<int>(pool.size()); }
    // The last one, or null.
    Platform::Engine::SceneObject* Peek() const { return pool.empty() ? nullptr : pool.back().Get(); }
    PooledInstance Pop();
    void Push(PooledInstance instance) { pool.push_back(std::move(instance)); }

  private:
    std::vector<PooledInstance> pool;
  };

  struct InitialPrefab {
    std::string prefabOriginal;  // template path
    int initialCount = 0;
  };

  // The manager under the persistent host, its object switched off; logs an
  // error and gives null when there is none.
  static PrefabInstancePool* Instance();

  // A pooled instance under the parent when the template's pool has one,
  // otherwise a new instance.
  static Platform::Engine::SceneObject* GetPrefabInstance(std::string_view templatePath,
                                                          Platform::Engine::SceneObject* parent);
  // True when the instance came out of a pool and went back into it.
  static bool ReturnPrefabInstance(Platform::Engine::SceneObject& instance);
  static void PopulatePool(std::string_view templatePath, int count);
  // The template's pool, or null.
  static const PrefabPool* Pool(std::string_view templatePath);

  // No pools and no links (tests only).
  static void ResetForTests();

  std::vector<InitialPrefab>& InitialPrefabs() { return initialPrefabs; }

  // --- Persistent manager hooks ---
  // Fills the pools of the initial templates in order.
  void Init() override;

private:
  std::vector<InitialPrefab> initialPrefabs;
};

}  // namespace TambleEngine::GraphicalInterface
