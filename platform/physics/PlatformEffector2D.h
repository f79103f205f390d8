// Marks an object's collider as a one-way platform (together with the
// collider's used-by-effector flag) and carries the platform's open side:
// the object's up direction turned by rotationalOffset degrees, spanning
// surfaceArc degrees around it. The world decides which contacts pass (see
// Collider::SetOneWay); the arc is for those that want to judge a contact.
#pragma once

#include "platform/engine/Component.h"

namespace Platform::Physics {

class PlatformEffector2D final : public Engine::Component {
public:
  float rotationalOffset = 0.0f;
  float surfaceArc = 180.0f;
  // Off: the platform acts on every other collider, whatever its layer.
  bool useColliderMask = true;
};

}  // namespace Platform::Physics
