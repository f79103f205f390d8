// On a one-way platform's layer object: the colliders the platform has
// engaged, those that met it from its open side (within half the effector's
// surface arc of its up direction). An engaged collider stays engaged until
// it leaves the platform.
#pragma once

#include <vector>

#include "platform/engine/Component.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/ContactListener.h"
#include "platform/physics/PlatformEffector2D.h"

namespace TambleEngine::DataType::Native::Utility {

class EffectorObserver final : public Platform::Engine::Component, private Platform::Physics::ContactListener {
public:
  bool Engaged(const Platform::Physics::Collider2D& collider) const;
  // Engages the candidate when the direction from the platform towards it
  // lies within the open side; returns whether it is engaged now.
  bool Consider(Platform::Physics::Collider2D& candidate, Platform::Physics::Vec2 directionFromPlatform);
  // The same for a trigger, judged by where the candidate's object is.
  bool ConsiderByPosition(Platform::Physics::Collider2D& candidate);
  // The open side's direction in the world.
  Platform::Physics::Vec2 Up() const;

protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

private:
  void OnCollisionEnter(const Platform::Physics::Collision& c) override;
  void OnCollisionExit(const Platform::Physics::Collision& c) override;
  void OnTriggerEnter(Platform::Physics::Collider& self, Platform::Physics::Collider& other) override;
  void OnTriggerExit(Platform::Physics::Collider& self, Platform::Physics::Collider& other) override;
  void Disengage(const Platform::Physics::Collider2D* collider);

  Platform::Physics::PlatformEffector2D* platformEffector2D = nullptr;
  Platform::Physics::Collider2D* collider = nullptr;
  std::vector<Platform::Engine::Handle<Platform::Physics::Collider2D>> engagedColliders;
};

}  // namespace TambleEngine::DataType::Native::Utility
