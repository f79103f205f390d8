// What a collider hears about its contacts. Reports arrive after each step
// of the world, never during it, so a listener may change bodies and
// colliders freely (destruction waits until every report is delivered).
//
// A collision groups every contact point between two colliders. Enter comes
// on the step the two start touching, Stay on each later step while at least
// one of the two bodies is awake, Exit on the step they part (also when one
// is disabled or its body stops being simulated; not when one is destroyed).
// Contacts that a one-way platform lets through are not reported at all.
#pragma once

#include <cstdint>
#include <span>

#include "platform/physics/Vec2.h"

namespace Platform::Physics {

class Collider;

namespace Internal {
class ContactRouter;
}

struct ContactPoint {
  Vec2 point;
  // Points from the other collider towards this one: the way this collider
  // is pushed. A box resting on the ground hears (0, 1).
  Vec2 normal;
  // The other collider's velocity minus this one's at the point, taken before
  // the step: for a box falling at 5 onto the ground, (0, 5).
  Vec2 relativeVelocity;
  float normalImpulse = 0.0f;
  float tangentImpulse = 0.0f;
  float separation = 0.0f;
  Collider* collider = nullptr;       // this side
  Collider* otherCollider = nullptr;  // the side touched
};

// Points and relative velocity are worked out on first asking (most
// listeners want them once in a while, not on every step).
class Collision {
public:
  Collider* collider = nullptr;
  Collider* otherCollider = nullptr;
  // What Collider::UserData of the two and Collider::IsOneWay of the other
  // give, handed over with the report so that listeners need not ask.
  void* userData = nullptr;
  void* otherUserData = nullptr;
  bool otherIsOneWay = false;

  // Valid during the call only; empty on Exit.
  std::span<const ContactPoint> Contacts() const;
  // Velocities of the two bodies' centres before the step, other minus this.
  Vec2 RelativeVelocity() const;

private:
  friend class Internal::ContactRouter;
  Internal::ContactRouter* m_router = nullptr;
  std::uint32_t m_event = 0;
  bool m_otherSide = false;
};

class ContactListener {
public:
  virtual ~ContactListener() = default;

  virtual void OnCollisionEnter(const Collision&) {}
  virtual void OnCollisionStay(const Collision&) {}
  virtual void OnCollisionExit(const Collision&) {}
  virtual void OnTriggerEnter(Collider& /*self*/, Collider& /*other*/) {}
  virtual void OnTriggerStay(Collider& /*self*/, Collider& /*other*/) {}
  virtual void OnTriggerExit(Collider& /*self*/, Collider& /*other*/) {}
};

}  // namespace Platform::Physics
