// A trigger area of an official level's presentation scene that reacts to
// the player: the collider on its object reports who enters and leaves, and
// only the player counts (a collider whose grandparent object's name holds
// "Player"). With the cooldown, an enter fires once and then waits to be
// re-armed; leaving always fires. It can also watch the distance of a
// transform and run an action once it comes within a radius. Main thread
// only.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"
#include "platform/physics/ContactListener.h"
#include "shell/utility/Delegate.h"
#include "shell/utility/Utility.h"
#include "foundation/TypeName.h"

namespace Platform::Engine {
class Transform;
}
namespace Platform::Physics {
class Collider2D;
}

namespace TambleEngine::GraphicalInterface::OfficialLevels {

class TriggerClient final : public Platform::Engine::Component, private Platform::Physics::ContactListener {
public:
  static constexpr const char* className = "TriggerClient";
  static constexpr const char* fullClassName =
      ::TambleEngine::Utility::TypeName<::TambleEngine::GraphicalInterface::OfficialLevels::TriggerClient>();
  // Seconds between two looks of the distance watch.
  static constexpr double distanceWatchInterval = 0.1;

  using CollisionAction = CombinedAction<Platform::Physics::Collider2D*>;
  using CollisionDelegate = Delegate<Platform::Physics::Collider2D*>;

  bool useCooldown = false;

  void SubscribeOnTriggerEnter2D(const CollisionDelegate& action) { onTriggerEnter2DAction.Add(action); }
  void UnsubscribeOnTriggerEnter2D(const CollisionDelegate& action) { onTriggerEnter2DAction.Remove(action); }
  void SubscribeOnTriggerExit2D(const CollisionDelegate& action) { onTriggerExit2DAction.Add(action); }
  void UnsubscribeOnTriggerExit2D(const CollisionDelegate& action) { onTriggerExit2DAction.Remove(action); }
  // Runs the action once the watched transform is within the radius
  // (in two dimensions) of this object: looked at now and then every 0.1 s.
  void SubscribeOnEnterDistance(Utility::ActionDelegate action, Platform::Engine::Transform& watched, float radius);
  void RefreshCooldown() { onEnterOnCooldown = false; }
  static void RefreshAllCooldown();
  static void Invoke(const CollisionAction& action, Platform::Physics::Collider2D* collider) {
    action.Invoke(collider);
  }

  bool OnEnterOnCooldown() const { return onEnterOnCooldown; }
  static bool IsPlayer(const Platform::Physics::Collider2D& collider);

  // What the engine reports of the collider on this object.
  void OnTriggerEnter2D(Platform::Physics::Collider2D& other);
  void OnTriggerExit2D(Platform::Physics::Collider2D& other);

protected:
  void Awake() override;
  void OnDestroy() override;

private:
  void OnTriggerEnter(Platform::Physics::Collider& self, Platform::Physics::Collider& other) override;
  void OnTriggerExit(Platform::Physics::Collider& self, Platform::Physics::Collider& other) override;
  Platform::Engine::Routine DistanceWatch(Utility::ActionDelegate action,
                                          Platform::Engine::Handle<Platform::Engine::Transform> watched, float radius);

  bool onEnterOnCooldown = false;
  CollisionAction onTriggerEnter2DAction;
  CollisionAction onTriggerExit2DAction;
  Platform::Engine::RoutineHandle onEnterDistanceCo;
};

}  // namespace TambleEngine::GraphicalInterface::OfficialLevels
