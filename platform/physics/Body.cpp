/*
 * Wraps one Box2D body, held in BodyState together with the colliders and the settings Box2D does
 * not keep. Motion setters run their input through Checked, convert degrees to radians where
 * needed and pass it on; getters convert back. Box2D works out the mass anew from the fixtures
 * when the type, the fixed rotation or the fixtures change, so such changes are followed by
 * UpdateMass. Colliders are made by Add and taken apart by DestroyCollider, which delays their
 * deletion while the world is dispatching.
 */
#include "platform/physics/Body.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CircleCollider.h"
#include "platform/physics/PolygonCollider.h"
#include "platform/physics/internal/State.h"

namespace Platform::Physics {

using Internal::Access;
using Internal::BodyState;
using Internal::FromB2;
using Internal::kDegreesToRadians;
using Internal::kRadiansToDegrees;

namespace {

// Input from levels and scripts: not finite is refused, too large is capped.
std::optional<float> Checked(float value) {
  if (!std::isfinite(value)) return std::nullopt;
  // A value of 2e7 becomes 1e7 and -2e7 becomes -1e7. The finite test has to come first, since
  // clamp lets NaN through.
  return std::clamp(value, -kMaxMagnitude, kMaxMagnitude);
}

std::optional<b2Vec2> Checked(Vec2 value) {
  const auto x = Checked(value.x);
  const auto y = Checked(value.y);
  // One bad component refuses the whole vector, so a setter never applies half of it.
  if (!x || !y) return std::nullopt;
  return b2Vec2(*x, *y);
}

b2BodyType ToB2(BodyType type) {
  switch (type) {
    case BodyType::Static: return b2_staticBody;
    case BodyType::Kinematic: return b2_kinematicBody;
    case BodyType::Dynamic: break;
  }
  return b2_dynamicBody;
}

}  // namespace

namespace Internal {

// Starts from the mass the fixtures give and then, if an explicit mass is set, scales it. On a
// static or kinematic body the explicit mass just waits in its field until SetType makes the body
// dynamic.
void BodyState::UpdateMass() {
  if (body->GetType() != b2_dynamicBody) return;
  body->ResetMassData();
  if (explicitMass <= 0.0f) return;
  b2MassData data;
  body->GetMassData(&data);
  // Fixtures weighing 2 with an explicit mass of 6 give a scale of 3, so the inertia triples as
  // well. Without any fixture mass there is nothing to scale by, and the factor 1 avoids a
  // division by zero.
  const float scale = data.mass > 0.0f ? explicitMass / data.mass : 1.0f;
  data.mass = explicitMass;
  data.I *= scale;
  body->SetMassData(&data);
}

// Linear velocity plus the part that comes from spin. With an angular velocity of 2 radians per
// second, a point 1 to the right of the centre gains (0, 2).
b2Vec2 BodyState::VelocityBeforeStepAt(const b2Vec2& worldPoint) const {
  return velocityBeforeStep + b2Cross(angularVelocityBeforeStep, worldPoint - centerBeforeStep);
}

}  // namespace Internal

Body::Body(Key, World& world, BodyType type, Vec2 position, float rotation)
    : m_state(std::make_unique<BodyState>()) {
  BodyState& s = *m_state;
  s.self = this;
  s.world = &Access::Of(world);
  b2BodyDef def;
  def.type = ToB2(type);
  // A constructor cannot refuse its input as the setters do, so a position that is not finite
  // becomes the origin, and such a rotation becomes 0.
  def.position = Checked(position).value_or(b2Vec2(0.0f, 0.0f));
  def.angle = Checked(rotation).value_or(0.0f) * kDegreesToRadians;
  // Lets code that holds only the b2Body find this object. The address stays valid because a Body
  // cannot be copied.
  def.userData.pointer = reinterpret_cast<std::uintptr_t>(this);
  s.body = s.world->world.CreateBody(&def);
}

// Defined here because unique_ptr needs the complete BodyState to delete it, and the header only
// declares that type.
Body::~Body() = default;

World& Body::GetWorld() const { return *m_state->world->self; }

BodyType Body::Type() const {
  switch (m_state->body->GetType()) {
    case b2_staticBody: return BodyType::Static;
    case b2_kinematicBody: return BodyType::Kinematic;
    case b2_dynamicBody: break;
  }
  return BodyType::Dynamic;
}

void Body::SetType(BodyType type) {
  if (ToB2(type) == m_state->body->GetType()) return;
  m_state->body->SetType(ToB2(type));
  // SetType has just reset the mass from the fixtures, which would lose an explicit mass.
  m_state->UpdateMass();
}

Vec2 Body::Position() const { return FromB2(m_state->body->GetPosition()); }

// Moving a sleeping body wakes it, so its contacts follow it.
void Body::SetPosition(Vec2 position) {
  const auto p = Checked(position);
  if (!p) return;
  // SetTransform takes position and angle together, so the current angle is handed back unchanged.
  m_state->body->SetTransform(*p, m_state->body->GetAngle());
  m_state->body->SetAwake(true);
}

float Body::Rotation() const { return m_state->body->GetAngle() * kRadiansToDegrees; }

void Body::SetRotation(float degrees) {
  const auto angle = Checked(degrees);
  if (!angle) return;
  // The cap has been applied to the degrees, before the conversion to radians.
  m_state->body->SetTransform(m_state->body->GetPosition(), *angle * kDegreesToRadians);
  m_state->body->SetAwake(true);
}

Vec2 Body::Velocity() const { return FromB2(m_state->body->GetLinearVelocity()); }

void Body::SetVelocity(Vec2 velocity) {
  if (const auto v = Checked(velocity)) m_state->body->SetLinearVelocity(*v);
}

float Body::AngularVelocity() const { return m_state->body->GetAngularVelocity() * kRadiansToDegrees; }

void Body::SetAngularVelocity(float degreesPerSecond) {
  if (const auto w = Checked(degreesPerSecond)) m_state->body->SetAngularVelocity(*w * kDegreesToRadians);
}

void Body::AddForce(Vec2 force) {
  // The flag wakes a sleeping body, which would otherwise ignore the force.
  if (const auto f = Checked(force)) m_state->body->ApplyForceToCenter(*f, true);
}

float Body::GravityScale() const { return m_state->body->GetGravityScale(); }

void Body::SetGravityScale(float scale) {
  if (const auto s = Checked(scale)) m_state->body->SetGravityScale(*s);
}

float Body::LinearDrag() const { return m_state->body->GetLinearDamping(); }

void Body::SetLinearDrag(float drag) {
  // Negative drag would speed the body up, so -3 becomes 0. The gravity scale has no such floor
  // and may be negative.
  if (const auto d = Checked(drag)) m_state->body->SetLinearDamping(std::max(*d, 0.0f));
}

float Body::AngularDrag() const { return m_state->body->GetAngularDamping(); }

void Body::SetAngularDrag(float drag) {
  if (const auto d = Checked(drag)) m_state->body->SetAngularDamping(std::max(*d, 0.0f));
}

// Box2D reports 0 for bodies that are not dynamic, so for those the answer is the explicit mass or
// else the sum over the fixtures. This is the mass the body would have if it became dynamic.
float Body::Mass() const {
  const BodyState& s = *m_state;
  if (s.body->GetType() == b2_dynamicBody) return s.body->GetMass();
  if (s.explicitMass > 0.0f) return s.explicitMass;
  float mass = 0.0f;
  for (const b2Fixture* f = s.body->GetFixtureList(); f != nullptr; f = f->GetNext()) {
    b2MassData data;
    f->GetMassData(&data);
    mass += data.mass;
  }
  return mass;
}

void Body::SetMass(float mass) {
  if (!std::isfinite(mass) || !(mass > 0.0f)) return;
  m_state->explicitMass = std::min(mass, kMaxMagnitude);
  m_state->UpdateMass();
}

bool Body::UseAutoMass() const { return m_state->explicitMass <= 0.0f; }

void Body::SetUseAutoMass(bool automatic) {
  if (automatic == UseAutoMass()) return;
  // Switching automatic mass off keeps the weight the body has now: explicitMass is still 0 while
  // Mass() runs, so the result comes from the fixtures. Switching it on stores 0, the mark for
  // automatic.
  m_state->explicitMass = automatic ? 0.0f : Mass();
  m_state->UpdateMass();
}

bool Body::FreezeRotation() const { return m_state->body->IsFixedRotation(); }

void Body::SetFreezeRotation(bool freeze) {
  if (freeze == FreezeRotation()) return;
  m_state->body->SetFixedRotation(freeze);
  // SetFixedRotation recomputes the mass from the fixtures, so an explicit one has to be put back.
  m_state->UpdateMass();
}

bool Body::ContinuousCollision() const { return m_state->body->IsBullet(); }
void Body::SetContinuousCollision(bool continuous) { m_state->body->SetBullet(continuous); }

bool Body::Simulated() const { return m_state->body->IsEnabled(); }
void Body::SetSimulated(bool simulated) { m_state->body->SetEnabled(simulated); }

bool Body::IsAwake() const { return m_state->body->IsAwake(); }
void Body::WakeUp() { m_state->body->SetAwake(true); }
void Body::Sleep() { m_state->body->SetAwake(false); }

const Material& Body::GetMaterial() const { return m_state->material; }

void Body::SetMaterial(const Material& material) {
  // Either value not being finite refuses the whole material.
  if (!std::isfinite(material.friction) || !std::isfinite(material.bounciness)) return;
  BodyState& s = *m_state;
  // Stored as well as applied, because CreateFixtures reads it for fixtures made later.
  s.material = {std::clamp(material.friction, 0.0f, kMaxMagnitude), std::clamp(material.bounciness, 0.0f, kMaxMagnitude)};
  for (b2Fixture* f = s.body->GetFixtureList(); f != nullptr; f = f->GetNext()) {
    f->SetFriction(s.material.friction);
    f->SetRestitution(s.material.bounciness);
  }
  // Existing contacts mixed the old values when they were made.
  for (b2ContactEdge* edge = s.body->GetContactList(); edge != nullptr; edge = edge->next) {
    edge->contact->ResetFriction();
    edge->contact->ResetRestitution();
  }
}

template <class T>
T& Body::Add() {
  // The collider lives on the heap, so the returned reference stays good when the vector grows.
  auto collider = std::make_unique<T>(Collider::Key{}, *this);
  T& added = *collider;
  m_state->colliders.push_back(std::move(collider));
  // Rebuild calls the virtual BuildShape, which would not reach the derived class from the base
  // constructor, so it runs once the object is complete.
  static_cast<Collider&>(added).Rebuild();
  return added;
}

PolygonCollider& Body::AddPolygonCollider() { return Add<PolygonCollider>(); }
BoxCollider& Body::AddBoxCollider() { return Add<BoxCollider>(); }
CircleCollider& Body::AddCircleCollider() { return Add<CircleCollider>(); }
CapsuleCollider& Body::AddCapsuleCollider() { return Add<CapsuleCollider>(); }

// Takes the collider out of the simulation first and out of the list second. A collider of another
// body is not found and is left alone.
void Body::DestroyCollider(Collider& collider) {
  BodyState& s = *m_state;
  const auto it = std::find_if(s.colliders.begin(), s.colliders.end(),
                               [&](const std::unique_ptr<Collider>& c) { return c.get() == &collider; });
  if (it == s.colliders.end()) return;
  Internal::ColliderState& c = Access::Of(collider);
  c.DestroyFixtures();
  // From here on CreateFixtures does nothing, so a later setter call cannot bring the fixtures
  // back.
  c.destroyed = true;
  collider.SetContactListener(nullptr);
  s.world->EmptySlot(c);
  // Ownership moves out before the erase, which would otherwise delete the object at once. Unless
  // it is queued below, it is deleted when this function returns.
  std::unique_ptr<Collider> owned = std::move(*it);
  s.colliders.erase(it);
  // Reports being delivered may still name it.
  if (s.world->dispatching) s.world->pendingColliders.push_back(std::move(owned));
}

std::size_t Body::ColliderCount() const { return m_state->colliders.size(); }
// An index past the end throws std::out_of_range. Destroying a collider moves the later ones down
// by one.
Collider& Body::GetCollider(std::size_t index) const { return *m_state->colliders.at(index); }

Vec2 Body::WorldPoint(Vec2 local) const { return FromB2(m_state->body->GetWorldPoint(Internal::ToB2(local))); }
Vec2 Body::LocalPoint(Vec2 world) const { return FromB2(m_state->body->GetLocalPoint(Internal::ToB2(world))); }

void* Body::UserData() const { return m_state->userData; }
void Body::SetUserData(void* data) { m_state->userData = data; }

}  // namespace Platform::Physics
