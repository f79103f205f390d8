/*
 * Ties a component to one collider in the physics world, which is made, moved and destroyed as the
 * scene changes. Refresh drives this: it looks up the rigidbody, runs Detach and Attach if that
 * changed, then has Place copy the transform, layer and flags over. Trigger flag, effector flag
 * and listeners are kept in the component, so they outlive a change of body. Other methods reach
 * the collider through Live, which gives null once the rigidbody is gone.
 */
#include "platform/physics/Collider2D.h"

#include <algorithm>

#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/physics/Body.h"
#include "platform/physics/PlatformEffector2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/physics/World.h"

namespace Platform::Physics {

namespace {

// Where the collider's object lies in the body's frame: the Transforms from
// the body's object down to the collider's, without the body's own place.
LocalTransform Relative(const Engine::Transform* collider, const Engine::Transform* body) {
  if (!collider || !body) return {};
  const Engine::Vec3 bodyPosition = body->Position();
  const double bodyAngle = body->EulerAngles().z;
  const double angle = collider->EulerAngles().z - bodyAngle;
  const Engine::Affine2D world = collider->LocalToWorld();
  double s = 0, c = 1;
  Engine::Transform::SinCosDegrees(-bodyAngle, s, c);
  // The world offset is turned back by the body's angle. With the body at (10, 0) turned 90
  // degrees and the collider at (10, 2), the offset (0, 2) becomes (2, 0).
  const double dx = world.tx - bodyPosition.x, dy = world.ty - bodyPosition.y;
  LocalTransform local;
  local.position = {static_cast<float>(c * dx - s * dy), static_cast<float>(s * dx + c * dy)};
  local.rotation = static_cast<float>(angle);
  // The linear part in the collider's own turned frame gives its scales.
  double ts = 0, tc = 1;
  // Undoing the collider's whole world angle leaves the scales on the diagonal, and a mirrored
  // axis comes out negative. Only the diagonal is read, so any shear is dropped.
  Engine::Transform::SinCosDegrees(-(bodyAngle + angle), ts, tc);
  local.scale = {static_cast<float>(tc * world.a - ts * world.b), static_cast<float>(ts * world.c + tc * world.d)};
  return local;
}

}  // namespace

std::size_t Collider2D::GetContacts(std::vector<Collider2D*>& results) const {
  results.clear();
  const Collider* live = Live();
  if (live == nullptr) return 0;
  live->Touching(touching_);
  // Colliders without a component behind them have null user data and are left out.
  for (const Collider* other : touching_) {
    if (Collider2D* component = Of(*other)) results.push_back(component);
  }
  return results.size();
}

Collider2D::~Collider2D() {
  // Detach calls into the rigidbody and its body, so it is skipped once the simulation world is
  // gone.
  if (Rigidbody2D::SimulationWorldAlive()) Detach();
}

void Collider2D::IgnoreCollision(Collider2D& a, Collider2D& b, bool ignore) {
  if (!a.Live() || !b.Live()) return;
  Rigidbody2D::SimulationWorld().IgnoreCollision(*a.Live(), *b.Live(), ignore);
}

void Collider2D::SetTrigger(bool trigger) {
  trigger_ = trigger;
  if (Collider* collider = Live()) collider->SetTrigger(trigger);
}

void Collider2D::SetUsedByEffector(bool used) {
  usedByEffector_ = used;
  // The effector is looked up in Place, so the one-way state is worked out again there.
  if (Live()) Place();
}

Aabb Collider2D::Bounds() const {
  if (const Collider* collider = Live()) return collider->Bounds();
  const Engine::Transform* transform = Engine::Transform::Of(GetSceneObject());
  const Engine::Vec3 at = transform ? transform->Position() : Engine::Vec3{};
  return {{at.x, at.y}, {at.x, at.y}};
}

void Collider2D::Refresh() {
  Rigidbody2D* target = GetSceneObject().GetComponentInParent<Rigidbody2D>(true);
  // A destroyed rigidbody reads as null here. If no new one is found, Detach is skipped and
  // attached_ keeps its old value, so it must be read only after Live has been checked.
  if (target != rigidbody_.Get()) {
    Detach();
    if (target) Attach(*target);
  }
  if (Live()) Place();
}

// Expects the component to be detached. Both members are set first because InstallListener goes
// through Live, and the collider stays disabled until Refresh calls Place.
void Collider2D::Attach(Rigidbody2D& rigidbody) {
  rigidbody_ = &rigidbody;
  attached_ = &CreateOn(rigidbody.GetBody());
  attached_->SetEnabled(false);
  attached_->SetUserData(this);
  ApplyShape(*attached_);
  rigidbody.AttachCollider(*this);
  InstallListener();
}

void Collider2D::Detach() {
  if (Collider* collider = Live()) {
    // Both calls need rigidbody_, so the members are cleared only afterwards.
    rigidbody_->DetachCollider(*this);
    rigidbody_->GetBody().DestroyCollider(*collider);
  }
  rigidbody_ = nullptr;
  attached_ = nullptr;
}

// Uses attached_ and rigidbody_ unchecked, so callers test Live first.
void Collider2D::Place() {
  const bool enabled = Enabled() && GetSceneObject().ActiveInHierarchy();
  // Switched off first and on last, so the changes between rebuild no fixtures.
  if (!enabled) attached_->SetEnabled(false);
  attached_->SetLocalTransform(
      Relative(Engine::Transform::Of(GetSceneObject()), Engine::Transform::Of(rigidbody_->GetSceneObject())));
  attached_->SetLayer(GetSceneObject().Layer());
  attached_->SetTrigger(trigger_);
  const auto* effector = GetSceneObject().GetComponent<PlatformEffector2D>();
  attached_->SetOneWay(usedByEffector_ && effector && effector->Enabled());
  if (enabled) attached_->SetEnabled(true);
}

void Collider2D::ShapeChanged() {
  // A change made while unattached is not lost, as Attach applies the shape again.
  if (Collider* collider = Live()) ApplyShape(*collider);
}

void Collider2D::AddContactListener(ContactListener* listener) {
  if (!listener || std::find(listeners_.begin(), listeners_.end(), listener) != listeners_.end()) return;
  listeners_.push_back(listener);
  InstallListener();
}

void Collider2D::RemoveContactListener(ContactListener* listener) {
  const auto it = std::find(listeners_.begin(), listeners_.end(), listener);
  if (it == listeners_.end()) return;
  listeners_.erase(it);
  InstallListener();
}

// One listener hears the world directly; only several go through this one.
void Collider2D::InstallListener() {
  Collider* collider = Live();
  // Listeners added while unattached wait in the list until Attach calls this again.
  if (!collider) return;
  ContactListener* installed = nullptr;
  if (listeners_.size() == 1) installed = listeners_.front();
  if (listeners_.size() > 1) installed = this;
  collider->SetContactListener(installed);
}

// A listener may leave while it hears a report; later ones still hear it.
void Collider2D::OnCollisionEnter(const Collision& c) {
  for (std::size_t i = 0; i < listeners_.size(); ++i) listeners_[i]->OnCollisionEnter(c);
}
void Collider2D::OnCollisionStay(const Collision& c) {
  for (std::size_t i = 0; i < listeners_.size(); ++i) listeners_[i]->OnCollisionStay(c);
}
void Collider2D::OnCollisionExit(const Collision& c) {
  for (std::size_t i = 0; i < listeners_.size(); ++i) listeners_[i]->OnCollisionExit(c);
}
void Collider2D::OnTriggerEnter(Collider& self, Collider& other) {
  for (std::size_t i = 0; i < listeners_.size(); ++i) listeners_[i]->OnTriggerEnter(self, other);
}
void Collider2D::OnTriggerStay(Collider& self, Collider& other) {
  for (std::size_t i = 0; i < listeners_.size(); ++i) listeners_[i]->OnTriggerStay(self, other);
}
void Collider2D::OnTriggerExit(Collider& self, Collider& other) {
  for (std::size_t i = 0; i < listeners_.size(); ++i) listeners_[i]->OnTriggerExit(self, other);
}

}  // namespace Platform::Physics
