// What an object's body, or one collider layer of it, touched during the
// current contact window: each other collider once, with the contact points
// of the report that first named it, and the union of the attached colliders'
// bounds. A window is one script step: the first report after the script
// system's time moved on clears the lists, and a read more than 0.06 s after
// the last clear finds them empty. Reused containers keep their capacity, so
// reports allocate only when a window holds more than any before it.
//
// The clients rely on the script system telling them its total time
// (SetScriptSystemTime); it stays 0 while no level is played. Main thread only.
#pragma once

#include <span>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/ContactListener.h"
#include "platform/physics/Vec2.h"

namespace TambleEngine::DataType::Native::Utility {

class Physics2DClient : public Platform::Engine::Component {
public:
  using Collider2D = Platform::Physics::Collider2D;
  using ColliderHandle = Platform::Engine::Handle<Collider2D>;
  using ContactPoint = Platform::Physics::ContactPoint;

  // Contact points taken from one report at most.
  static constexpr std::size_t contactPointBufferSize = 200;
  // A read this long after the last clear finds nothing (one and a half windows).
  static constexpr float outdatedTime = 0.06f;
  // Colliders listed before the lists first grow; contact points twice that.
  static constexpr std::size_t initialColliderCapacity = 4;

  ~Physics2DClient() override;

  static void SetScriptSystemTime(float totalTime) { scriptSystemTime = totalTime; }
  static float ScriptSystemTime() { return scriptSystemTime; }
  // Empties the lists of every client (time stamps stay).
  static void ClearAll();
  // Every activated client that is not destroyed, in activation order.
  static std::span<Physics2DClient* const> AllClients();

  // The colliders on this object and its active descendants, looked up once
  // (and again after Refresh).
  std::span<const ColliderHandle> FetchAttachedColliders();
  // Forgets the cached lookups: the object was handed out again or its
  // colliders were rebuilt.
  virtual void Refresh();

  void RegisterCollision(Collider2D& self, Collider2D& other, const Platform::Physics::Collision& collision);
  void RegisterCollider(Collider2D& self, Collider2D& other);
  std::span<const ColliderHandle> GetContactColliders();
  std::span<const ContactPoint> GetContactPoints();

  bool HasTrigger();
  bool BoundsIntersection(Physics2DClient* other);
  bool UpdateBounds();
  const Platform::Physics::Aabb& Bounds() const { return bounds; }

  void Clear();
  void RegisterClearCheck() {
    if (scriptSystemTime > lastContactTotalTime) Clear();
  }
  void OutdatedClearCheck();
  // Whether the other collider is already listed this window. Asked for
  // every report: the plain addresses are compared first, and only a match
  // asks its handle whether that collider is still the one listed.
  bool Lists(const Collider2D& other) const {
    for (std::size_t i = 0; i < otherColliderAddresses.size(); ++i) {
      if (otherColliderAddresses[i] == &other && otherColliders[i].Get() == &other) return true;
    }
    return false;
  }

protected:
  Physics2DClient();
  void Awake() override;
  // RegisterCollision's appends, for a caller that made its checks already.
  void ListCollision(Collider2D& other, const Platform::Physics::Collision& collision);

private:
  void List(Collider2D& other);

  // Read for every report: a plain class-wide value.
  static inline float scriptSystemTime = 0;

  Platform::Physics::Aabb bounds{};
  std::vector<ColliderHandle> attachedColliders;
  bool attachedFetched = false;
  std::vector<ColliderHandle> otherColliders;
  // The same colliders' addresses, index for index.
  std::vector<const Collider2D*> otherColliderAddresses;
  std::vector<ContactPoint> contactPoints;
  float lastContactTotalTime = -1;
  float lastBoundsTotalTime = -1;
  bool listed = false;
};

}  // namespace TambleEngine::DataType::Native::Utility
