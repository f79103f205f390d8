/*
 * Remembers which colliders have met a one-way platform from its open side. Contact and trigger
 * enters lead to Consider, which compares a direction with the platform's up vector and lists the
 * collider when it lies within the surface arc; exits remove it through Disengage. Other
 * components can ask Engaged, or call Consider themselves when their report arrives before this
 * one's. Awake has to fetch the collider before OnEnable can listen to it.
 */
#include "engine_objects/Native/Utility/EffectorObserver.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"

namespace TambleEngine::DataType::Native::Utility {

using Platform::Physics::Collider2D;
using Platform::Physics::Vec2;

namespace {

Vec2 PositionOf(const Platform::Engine::SceneObject& object) {
  const auto* transform = Platform::Engine::Transform::Of(object);
  if (!transform) return {};
  const auto p = transform->Position();
  return {p.x, p.y};
}

}  // namespace

void EffectorObserver::Awake() {
  platformEffector2D = GetComponent<Platform::Physics::PlatformEffector2D>();
  collider = GetComponent<Collider2D>();
}

void EffectorObserver::OnEnable() {
  if (collider) collider->AddContactListener(this);
}

void EffectorObserver::OnDisable() {
  if (collider) collider->RemoveContactListener(this);
}

// Compares by identity. An emptied handle yields null and so cannot match a candidate.
bool EffectorObserver::Engaged(const Collider2D& candidate) const {
  return std::any_of(engagedColliders.begin(), engagedColliders.end(),
                     [&](const auto& engaged) { return engaged.Get() == &candidate; });
}

// The up vector (0, 1) turned by the object's z angle plus the effector's offset, both in degrees:
// a total of 90 gives (-1, 0).
Vec2 EffectorObserver::Up() const {
  const auto* transform = Platform::Engine::Transform::Of(GetSceneObject());
  double angle = transform ? transform->EulerAngles().z : 0.0;
  if (platformEffector2D) angle += platformEffector2D->rotationalOffset;
  double s = 0, c = 1;
  Platform::Engine::Transform::SinCosDegrees(angle, s, c);
  return {static_cast<float>(-s), static_cast<float>(c)};
}

// The direction points from the platform to the candidate and need not be normalised. A collider
// already listed stays accepted whatever the new direction is, which also keeps duplicates out.
bool EffectorObserver::Consider(Collider2D& candidate, Vec2 direction) {
  if (Engaged(candidate)) return true;
  const float length = direction.Length();
  // Written as a negation so that a NaN length is refused along with zero, before the division
  // below.
  if (!(length > 0)) return false;
  const Vec2 up = Up();
  // Rounding can push the quotient slightly past 1, where acos would return NaN.
  const double cosine = std::clamp(static_cast<double>(Dot(direction, up)) / length, -1.0, 1.0);
  const double angle = std::acos(cosine) * 180.0 / std::numbers::pi;
  const double arc = platformEffector2D ? platformEffector2D->surfaceArc : 180.0;
  // Half the arc lies on either side of up. With an arc of 180, direction (1, 1) against up (0, 1)
  // is 45 degrees and passes, while a sideways contact at exactly 90 does not.
  if (!(angle < arc / 2)) return false;
  std::erase_if(engagedColliders, [](const auto& engaged) { return !engaged; });
  engagedColliders.emplace_back(&candidate);
  return true;
}

// Our side's normals point from the other collider towards the platform.
void EffectorObserver::OnCollisionEnter(const Platform::Physics::Collision& c) {
  Collider2D* candidate = Collider2D::Of(*c.otherCollider);
  if (!candidate) return;
  for (const auto& contact : c.Contacts()) {
    // Negated to point from the platform to the candidate, as Consider expects. One accepted
    // contact is enough.
    if (Consider(*candidate, -contact.normal)) return;
  }
}

void EffectorObserver::OnCollisionExit(const Platform::Physics::Collision& c) { Disengage(Collider2D::Of(*c.otherCollider)); }

// Triggers bring no contact normals, so the line between the two objects' positions stands in for
// one. Objects at the same position give length zero and are refused.
bool EffectorObserver::ConsiderByPosition(Collider2D& candidate) {
  return Consider(candidate, PositionOf(candidate.GetSceneObject()) - PositionOf(GetSceneObject()));
}

void EffectorObserver::OnTriggerEnter(Platform::Physics::Collider&, Platform::Physics::Collider& other) {
  if (Collider2D* candidate = Collider2D::Of(other)) ConsiderByPosition(*candidate);
}

void EffectorObserver::OnTriggerExit(Platform::Physics::Collider&, Platform::Physics::Collider& other) {
  Disengage(Collider2D::Of(other));
}

// Also drops handles that have emptied, so a null candidate just tidies the list.
void EffectorObserver::Disengage(const Collider2D* candidate) {
  std::erase_if(engagedColliders, [&](const auto& engaged) { return !engaged || engaged.Get() == candidate; });
}

}  // namespace TambleEngine::DataType::Native::Utility
