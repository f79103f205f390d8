/*
 * Keeps a collider's shape as a list of pieces and mirrors it into Box2D fixtures, one for each
 * piece. Rebuild drops the fixtures, has the derived class fill the pieces through BuildShape and
 * creates fixtures again. Enabling, disabling and the contact flags reuse the stored pieces, so
 * only the fixtures come and go. Bounds and Shape read the pieces and therefore also answer for a
 * disabled collider.
 */
#include "platform/physics/Collider.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/physics/ContactListener.h"
#include "platform/physics/ShapeBuilder.h"
#include "platform/physics/internal/State.h"

namespace Platform::Physics {

using Internal::Access;
using Internal::ColliderState;

namespace Internal {

// Box2D frees the fixtures, so the pointers are cleared at once. Its own mass reset on removal
// would lose an explicit mass, which UpdateMass restores after the last one is gone.
void ColliderState::DestroyFixtures() {
  if (fixtures.empty()) return;
  for (b2Fixture* fixture : fixtures) body->body->DestroyFixture(fixture);
  fixtures.clear();
  fixtureCount = 0;
  body->UpdateMass();
}

// Appends to the list, so callers destroy the old fixtures first. A disabled or destroyed
// collider, or one without pieces, gets none.
void ColliderState::CreateFixtures() {
  if (!enabled || destroyed || shape.pieces.empty()) return;
  b2FixtureDef def;
  def.friction = body->material.friction;
  def.restitution = body->material.bounciness;
  def.isSensor = trigger;
  // Ties the fixture back to this state, which must outlive it.
  def.userData.pointer = reinterpret_cast<std::uintptr_t>(this);
  fixtures.reserve(shape.pieces.size());
  for (const Piece& piece : shape.pieces) {
    // Box2D copies the shape in CreateFixture, so the pieces may be replaced later without
    // touching live fixtures.
    def.shape = &piece.Shape();
    def.density = piece.density;
    fixtures.push_back(body->body->CreateFixture(&def));
  }
  fixtureCount = static_cast<std::uint32_t>(fixtures.size());
  body->UpdateMass();
}

// Contacts are filtered again on the next step; waking the body makes
// sleeping pairs take part in that too.
void ColliderState::Refilter() {
  for (b2Fixture* fixture : fixtures) fixture->Refilter();
  body->body->SetAwake(true);
}

}  // namespace Internal

// Registers with the world but makes no fixtures; Body::Add calls Rebuild for that. The id comes
// from a counter in the world's state, and ref names the slot taken there.
Collider::Collider(Key, Body& body, ColliderKind kind) : m_state(std::make_unique<ColliderState>()) {
  ColliderState& s = *m_state;
  s.self = this;
  s.body = &Access::Of(body);
  s.kind = kind;
  s.id = s.World().nextColliderId++;
  s.ref = s.World().TakeSlot(s);
}

Collider::~Collider() = default;

namespace Internal {

// Gives a pointer to the entry itself, so the caller can change it in place, or null when the
// other collider has none.
ColliderState::Ignore* ColliderState::FindIgnore(ColliderRef other) {
  for (Ignore& ignore : ignores) {
    if (ignore.other == other) return &ignore;
  }
  return nullptr;
}

}  // namespace Internal

ColliderKind Collider::Kind() const { return m_state->kind; }
Body& Collider::AttachedBody() const { return *m_state->body->self; }
std::uint32_t Collider::Id() const { return m_state->id; }

bool Collider::Enabled() const { return m_state->enabled; }

void Collider::SetEnabled(bool enabled) {
  ColliderState& s = *m_state;
  if (s.enabled == enabled) return;
  s.enabled = enabled;
  if (enabled) {
    s.CreateFixtures();
  } else {
    s.DestroyFixtures();
  }
}

bool Collider::IsTrigger() const { return m_state->trigger; }

void Collider::SetTrigger(bool trigger) { SetContactFlag(m_state->trigger, trigger); }

// No contact ends under other rules than it began with.
void Collider::SetContactFlag(bool& flag, bool value) {
  if (flag == value) return;
  m_state->DestroyFixtures();
  flag = value;
  m_state->CreateFixtures();
}

int Collider::Layer() const { return m_state->layer; }

void Collider::SetLayer(int layer) {
  ColliderState& s = *m_state;
  // Valid layers run from 0 to kLayerCount - 1; others are ignored. Fixtures do not carry the
  // layer, so filtering again is enough and no rebuild is needed.
  if (layer < 0 || layer >= kLayerCount || layer == s.layer) return;
  s.layer = layer;
  s.Refilter();
}

bool Collider::IsOneWay() const { return m_state->oneWay; }

void Collider::SetOneWay(bool oneWay) { SetContactFlag(m_state->oneWay, oneWay); }

Vec2 Collider::OneWayUp() const {
  // The local rotation is in degrees and the body's angle in radians. A sum of 0 gives (0, 1), and
  // a quarter turn counter-clockwise gives (-1, 0).
  const float angle = m_state->local.rotation * Internal::kDegreesToRadians + m_state->body->body->GetAngle();
  return {-std::sin(angle), std::cos(angle)};
}

const LocalTransform& Collider::GetLocalTransform() const { return m_state->local; }

void Collider::SetLocalTransform(const LocalTransform& transform) {
  if (!transform.position.IsFinite() || !transform.scale.IsFinite() || !std::isfinite(transform.rotation)) return;
  LocalTransform clamped = transform;
  const auto clamp = [](float v) { return std::clamp(v, -kMaxMagnitude, kMaxMagnitude); };
  clamped.position = {clamp(transform.position.x), clamp(transform.position.y)};
  clamped.scale = {clamp(transform.scale.x), clamp(transform.scale.y)};
  clamped.rotation = clamp(transform.rotation);
  // Compared after clamping, so setting a scale of 2e7 when it is already capped at 1e7 costs no
  // rebuild.
  if (clamped == m_state->local) return;
  m_state->local = clamped;
  Rebuild();
}

Aabb Collider::Bounds() const {
  const ColliderState& s = *m_state;
  const b2Transform& xf = s.body->body->GetTransform();
  constexpr float big = std::numeric_limits<float>::max();
  // Starts inside out, so the first point included sets both corners.
  Aabb box{{big, big}, {-big, -big}};
  for (const Internal::Piece& piece : s.shape.pieces) {
    if (piece.isCircle) {
      const Vec2 c = Internal::FromB2(b2Mul(xf, piece.circle.m_p));
      const float r = piece.circle.m_radius;
      // Rotation does not change a circle's extent: centre (2, 3) with radius 1 adds (1, 2) and
      // (3, 4).
      box.Include({c.x - r, c.y - r});
      box.Include({c.x + r, c.y + r});
      continue;
    }
    for (int i = 0; i < piece.polygon.m_count; ++i) box.Include(Internal::FromB2(b2Mul(xf, piece.polygon.m_vertices[i])));
  }
  // With no pieces the box would stay inside out, so the result is a box of no size at the
  // collider's own position in the world.
  if (s.shape.pieces.empty()) {
    const Vec2 at = Internal::FromB2(b2Mul(xf, Internal::ToB2(s.local.position)));
    return {at, at};
  }
  return box;
}

std::size_t Collider::ShapeCount() const { return m_state->shape.pieces.size(); }

// Coordinates are in the body's frame, as Bounds still applies the body transform to them. An
// index past the end gives a default ColliderShape.
ColliderShape Collider::Shape(std::size_t index) const {
  ColliderShape out;
  if (index >= m_state->shape.pieces.size()) return out;
  const Internal::Piece& piece = m_state->shape.pieces[index];
  out.isCircle = piece.isCircle;
  if (piece.isCircle) {
    out.center = Internal::FromB2(piece.circle.m_p);
    out.radius = piece.circle.m_radius;
    return out;
  }
  out.vertexCount = piece.polygon.m_count;
  for (int i = 0; i < piece.polygon.m_count; ++i) out.vertices[i] = Internal::FromB2(piece.polygon.m_vertices[i]);
  return out;
}

void Collider::SetContactListener(ContactListener* listener) {
  ColliderState& s = *m_state;
  // The world counts colliders that have a listener: null to a listener adds 1, a listener to null
  // takes 1 away, and swapping one listener for another changes nothing.
  if ((s.listener == nullptr) != (listener == nullptr)) s.World().listenerCount += listener != nullptr ? 1 : -1;
  s.listener = listener;
}

ContactListener* Collider::GetContactListener() const { return m_state->listener; }

void* Collider::UserData() const { return m_state->userData; }
void Collider::SetUserData(void* data) { m_state->userData = data; }

std::size_t Collider::Touching(std::vector<Collider*>& results) const {
  results.clear();
  const ColliderState& s = *m_state;
  if (s.body == nullptr || s.body->body == nullptr) return 0;
  // The list belongs to the body, so it also holds contacts of its other colliders; those give no
  // other side below and are skipped.
  for (const b2ContactEdge* edge = s.body->body->GetContactList(); edge != nullptr; edge = edge->next) {
    const b2Contact& contact = *edge->contact;
    if (!contact.IsTouching() || !contact.IsEnabled()) continue;
    const ColliderState& a = Internal::OfFixture(contact.GetFixtureA());
    const ColliderState& b = Internal::OfFixture(contact.GetFixtureB());
    const ColliderState* other = &a == &s ? &b : &b == &s ? &a : nullptr;
    if (other == nullptr || other->destroyed) continue;
    // A capsule with three fixtures can have several contacts with the same ground, but the ground
    // is listed once.
    if (std::find(results.begin(), results.end(), other->self) == results.end()) results.push_back(other->self);
  }
  return results.size();
}

void Collider::Rebuild() {
  ColliderState& s = *m_state;
  s.DestroyFixtures();
  s.shape.pieces.clear();
  ShapeBuilder builder(s.shape, s.local);
  // Runs for a disabled collider too, so its pieces are current when it is enabled; CreateFixtures
  // alone checks that flag.
  BuildShape(builder, s.local.scale);
  s.CreateFixtures();
}

}  // namespace Platform::Physics
