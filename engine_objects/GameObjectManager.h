// The pools of reusable engine objects, kept for the whole run: blank
// objects with one exact list of components (component pools) and copies of
// one object template by path (template pools). Idle objects wait inactive
// under the manager's own object; objects handed out live where their users
// put them. Main thread only.
//
// The manager is a persistent manager of the app shell. Until the shell's
// persistent host makes it, Root makes one on first use, kept across scene
// loads.
#pragma once

#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine_objects/Native/Utility/ComponentKind.h"
#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"

namespace TambleEngine::GraphicalInterface {

class GameObjectManager : public Platform::Engine::Component {
public:
  using ComponentKind = DataType::Native::Utility::ComponentKind;
  using ComponentList = DataType::Native::Utility::ComponentList;
  using SceneObject = Platform::Engine::SceneObject;
  using ObjectHandle = Platform::Engine::Handle<SceneObject>;

  // A fill creates objects until this much real time has passed in a frame,
  // then waits for the next one.
  static constexpr double fillFrameBudget = 1.0 / 30.0;

  class GameObjectPool {
  public:
    virtual ~GameObjectPool() = default;
    virtual std::string GetInfo() const;
    // A new idle object on the free stack; null when it cannot be made.
    virtual SceneObject* CreateGameObject();

    // An idle object, made when none waits: detached, active, handed out.
    SceneObject* Get();
    // Back to the free stack, reset; false when this pool did not hand it out.
    bool Recycle(SceneObject& object);
    void Recycle();
    // Makes amount idle objects, over as many frames as the budget needs.
    Platform::Engine::Routine Fill(int amount);

    // Objects that were destroyed behind the pool's back (with their scene,
    // or all at once) no longer count.
    std::size_t FreeCount() const;
    std::size_t UsedCount() const;

  protected:
    std::vector<ObjectHandle> freePool;  // a stack: the last is taken first
    std::vector<ObjectHandle> usedPool;

    static void Reset(SceneObject& object);
  };

  class ComponentGameObjectPool final : public GameObjectPool {
  public:
    explicit ComponentGameObjectPool(ComponentList initialComponents) : components(std::move(initialComponents)) {}
    std::string GetInfo() const override;
    SceneObject* CreateGameObject() override;
    // The same kinds in the same order.
    bool HasComponents(std::span<const std::type_index> types) const;

  private:
    ComponentList components;
  };

  class PrefabGameObjectPool final : public GameObjectPool {
  public:
    explicit PrefabGameObjectPool(std::string initialPath) : path(std::move(initialPath)) {}
    std::string GetInfo() const override;
    SceneObject* CreateGameObject() override;
    bool HasPath(std::string_view other) const { return path == other; }

  private:
    std::string path;
  };

  // Takes this manager's object as the pool root.
  virtual void Init();

  static SceneObject& Root();
  static SceneObject* Get(const ComponentList& components);
  static SceneObject* Get(std::string_view path);
  static bool Recycle(SceneObject& object, std::span<const std::type_index> types);
  static bool Recycle(SceneObject& object, std::string_view path);
  static void Recycle();
  static Platform::Engine::Routine Fill(int amount, ComponentList components);
  static Platform::Engine::Routine Fill(int amount, std::string path);
  static Platform::Engine::Routine DefaultFill();
  static std::string GetInfo();

  static std::span<const std::unique_ptr<ComponentGameObjectPool>> ComponentPools();
  static std::span<const std::unique_ptr<PrefabGameObjectPool>> PrefabPools();

private:
  static ComponentGameObjectPool& PoolFor(const ComponentList& components);
  static PrefabGameObjectPool& PoolFor(std::string_view path);
};

}  // namespace TambleEngine::GraphicalInterface
