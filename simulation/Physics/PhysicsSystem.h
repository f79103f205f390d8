// The physics system of a running level: steps the game's physics world by
// hand once per fixed play step, keeps the pairs of objects whose collisions
// are ignored (until the two are free of each other, or for a time), makes
// the dynamic objects of a run's starting state that overlap ignore each
// other until they separate, and answers the script system's questions about
// contacts and rays. Main thread only.
#pragma once

#include <optional>
#include <random>
#include <span>
#include <vector>

#include "foundation/DynamicContainer.h"
#include "level/Systems/PlaySystems.h"
#include "platform/physics/Query.h"

namespace Platform::Physics {
class Collider;
}

namespace TambleEngine::DataType::Native {
class GameObject;
namespace Utility {
class GameObjectLink;
}
}  // namespace TambleEngine::DataType::Native

namespace TambleEngine::Play::Systems::Native {

class PhysicsSystem final : public Systems::PhysicsSystem {
public:
  using NativeGameObject = DataType::Native::GameObject;

  // A live ignore record: the two objects and the timer (untilFree or seconds left).
  struct IgnoredPair {
    NativeGameObject* gameObjectA = nullptr;
    NativeGameObject* gameObjectB = nullptr;
    float timer = IgnoreCollisionData::untilFree;

    IgnoreCollisionData Copy() const;
  };

  // The ignored pairs in the order they were added. A pair may be listed
  // more than once; the physics counts each, so it collides again only when
  // every record of it has ended.
  class IgnoreCollisionList {
  public:
    explicit IgnoreCollisionList(PhysicsSystem& initialPhysicsSystem) : physicsSystem(initialPhysicsSystem) {}

    int Count() const { return static_cast<int>(list.size()); }
    const IgnoredPair& operator[](int index) const { return list.at(static_cast<std::size_t>(index)); }
    void Add(NativeGameObject& a, NativeGameObject& b, float time) { Add(IgnoredPair{&a, &b, time}); }
    // Appends the record and switches the pair's collisions off.
    void Add(const IgnoredPair& record);
    // Sets the physics' ignore flag for every pair of colliders of the two objects.
    static void IgnoreCollision(const IgnoredPair& record, bool ignore);
    // In either order.
    bool Contains(const NativeGameObject& a, const NativeGameObject& b) const;
    // Ends the records whose object is to be destroyed, whose time ran out,
    // or (until free) whose objects neither overlap in bounds nor touch.
    void Update(float time);
    // Ends every record naming the object.
    void Free(const NativeGameObject& gameObject);
    // Ends every record.
    void Clear();
    std::vector<IgnoreCollisionData> GetCopyOfList() const;

  private:
    void RemoveAt(std::size_t index);
    bool Freed(const IgnoredPair& record);

    PhysicsSystem& physicsSystem;
    std::vector<IgnoredPair> list;
  };

  explicit PhysicsSystem(Project& project);

  void OnRegisterInstance(Instance& instance) override;
  // A released object leaves its records at once: the game object may be
  // pooled or destroyed next.
  void OnUnregisterInstance(Instance& instance) override;
  void Clear() override;
  void Start() override;

  void Simulate(float time) override;
  int GetGameObjectsTouchingLayer(DataType::GameObject& gameObject, int layer,
                                  std::span<DataType::GameObject* const>& gameObjects) override;
  bool IgnoreUntilFree(DataType::GameObject& a, DataType::GameObject& b, bool allowStatic) override;
  bool IgnoreFor(DataType::GameObject& a, DataType::GameObject& b, float time, bool allowStatic) override;
  void Ignore(const IgnoreCollisionData& data) override;
  void IgnoreUntilFree(DataType::GameObject& gameObject) override;
  bool GetContactInformation(DataType::GameObject& a, DataType::GameObject& b, ContactInformation& contact) override;
  void StartSimulation() override;
  bool Raycast(float originX, float originY, float dirX, float dirY, float distance,
               std::optional<RaycastData>& hit) override;
  std::vector<IgnoreCollisionData> GetIgnoreCollisionData() const override { return ignoreList.GetCopyOfList(); }

  const IgnoreCollisionList& GetIgnoreList() const { return ignoreList; }
  bool SimulationStarted() const { return simulationStarted; }

  // The engine-backed game object behind a collider (through its body's link), or null.
  static NativeGameObject* GameObjectOf(const Platform::Physics::Collider& collider);

private:
  // The physics clients keep their contact windows by the script system's
  // time: hand it over before each step and each read. Time that went back
  // (a new level) re-bases every client, or its old stamps would hold its
  // lists and bounds for as long again.
  void SyncScriptSystemTime() const;
  bool AddIgnore(DataType::GameObject& a, DataType::GameObject& b, float time, bool allowStatic);
  NativeGameObject* FindGameObject(std::uint32_t guid) const;

  Utility::DynamicContainer<DataType::Native::Utility::GameObjectLink*> linkContainer{50};
  Utility::DynamicContainer<DataType::GameObject*> connectGameObjectsContainer{50};
  IgnoreCollisionList ignoreList{*this};
  // The start-of-run overlap test: every layer, triggers included.
  Platform::Physics::QueryFilter contactFilter{Platform::Physics::kAllLayers, true};
  bool simulationStarted = false;

  std::vector<Platform::Physics::Collider*> overlapBuffer;
  std::vector<Platform::Physics::RaycastHit> rayBuffer;
  std::minstd_rand random;
};

}  // namespace TambleEngine::Play::Systems::Native
