#include "platform/physics/internal/ContactRouter.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/physics/internal/State.h"

namespace Platform::Physics::Internal {

namespace {

// How far (metres) a body may already sink into a one-way platform on its
// first touching step and still count as landing from above.
constexpr float kOneWayTolerance = 4.0f * b2_linearSlop;
// Contact normals within 90 degrees of the platform's up face its open side;
// exactly sideways does not.
constexpr float kOpenSideCosine = 0.01f;

Vec2 OneWayUpOf(const ColliderState& collider) {
  const float angle = collider.local.rotation * kDegreesToRadians + collider.body->body->GetAngle();
  return {-std::sin(angle), std::cos(angle)};
}

float LowestAlong(const b2Fixture& fixture, const b2Vec2& up) {
  const b2Transform& xf = fixture.GetBody()->GetTransform();
  const b2Shape* shape = fixture.GetShape();
  if (shape->GetType() == b2Shape::e_circle) {
    const auto* circle = static_cast<const b2CircleShape*>(shape);
    return b2Dot(b2Mul(xf, circle->m_p), up) - circle->m_radius;
  }
  const auto* polygon = static_cast<const b2PolygonShape*>(shape);
  float lowest = std::numeric_limits<float>::max();
  for (int i = 0; i < polygon->m_count; ++i) {
    lowest = std::min(lowest, b2Dot(b2Mul(xf, polygon->m_vertices[i]), up));
  }
  return lowest;
}

bool IsTriggerContact(const b2Contact& contact) {
  return contact.GetFixtureA()->IsSensor() || contact.GetFixtureB()->IsSensor();
}

}  // namespace

ContactRouter::ContactRouter(WorldState& world) : m_world(world) {}

bool ContactRouter::ShouldCollide(b2Fixture* fixtureA, b2Fixture* fixtureB) {
  const ColliderState& a = OfFixture(fixtureA);
  const ColliderState& b = OfFixture(fixtureB);
  if (!m_world.LayersCollide(a.layer, b.layer)) return false;
  return !m_world.Ignored(a, b);
}

void ContactRouter::BeginContact(b2Contact* contact) {
  b2Fixture* fixtureA = contact->GetFixtureA();
  b2Fixture* fixtureB = contact->GetFixtureB();
  ColliderState& a = OfFixture(fixtureA);
  ColliderState& b = OfFixture(fixtureB);
  if (!IsTriggerContact(*contact) && (a.oneWay || b.oneWay)) {
    const bool passes = (a.oneWay && PassesThrough(*contact, *fixtureA, *fixtureB, true)) ||
                        (b.oneWay && PassesThrough(*contact, *fixtureB, *fixtureA, false));
    if (passes) {
      m_passThrough.insert(contact);
      return;
    }
  }
  PairBegan(a, b);
}

void ContactRouter::EndContact(b2Contact* contact) {
  if (!m_passThrough.empty() && m_passThrough.erase(contact) > 0) return;
  PairEnded(OfFixture(contact->GetFixtureA()), OfFixture(contact->GetFixtureB()),
            IsTriggerContact(*contact));
}

void ContactRouter::PreSolve(b2Contact* contact, const b2Manifold*) {
  if (m_passThrough.empty()) return;
  if (!OfFixture(contact->GetFixtureA()).oneWay && !OfFixture(contact->GetFixtureB()).oneWay) return;
  if (m_passThrough.count(contact) > 0) contact->SetEnabled(false);
}

void ContactRouter::PostSolve(b2Contact* contact, const b2ContactImpulse* impulse) {
  if (m_world.listenerCount == 0) return;
  const b2Manifold* manifold = contact->GetManifold();
  const int count = std::min<int>(impulse->count, manifold->pointCount);
  for (int i = 0; i < count; ++i) {
    if (impulse->normalImpulses[i] <= manifold->points[i].normalImpulse) continue;
    Impulses& kept = m_impactImpulses[contact];
    for (int k = 0; k < count; ++k) {
      kept.normal[k] = std::max(kept.normal[k], impulse->normalImpulses[k]);
      kept.tangent[k] = impulse->tangentImpulses[k];
    }
    return;
  }
}

// Decided once, on the first touching step. The other collider is stopped
// when it came from the open side (the normal faces up and, one step back,
// it was not yet inside) or when its lowest point, one step back, was above
// every contact point (stepping onto the platform from level ground).
// Everything else (from below, from the side) passes until the two part.
bool ContactRouter::PassesThrough(b2Contact& contact, const b2Fixture& platform, const b2Fixture& other,
                                  bool platformIsA) const {
  const b2Manifold* manifold = contact.GetManifold();
  if (manifold->pointCount == 0) return false;
  b2WorldManifold world;
  contact.GetWorldManifold(&world);
  const b2Vec2 normal = platformIsA ? world.normal : -world.normal;  // platform to other
  const Vec2 upValue = OneWayUpOf(OfFixture(&platform));
  const b2Vec2 up{upValue.x, upValue.y};
  const b2Body* platformBody = platform.GetBody();
  const b2Body* otherBody = other.GetBody();
  const float dt = m_world.stepDt;

  float previousSeparation = std::numeric_limits<float>::max();
  float highestPoint = -std::numeric_limits<float>::max();
  for (int i = 0; i < manifold->pointCount; ++i) {
    const b2Vec2& point = world.points[i];
    const b2Vec2 relative =
        otherBody->GetLinearVelocityFromWorldPoint(point) - platformBody->GetLinearVelocityFromWorldPoint(point);
    previousSeparation = std::min(previousSeparation, world.separations[i] - b2Dot(relative, normal) * dt);
    highestPoint = std::max(highestPoint, b2Dot(point, up));
  }
  const bool fromOpenSide = b2Dot(normal, up) > kOpenSideCosine && previousSeparation >= -kOneWayTolerance;

  const b2Vec2 centreVelocity = otherBody->GetLinearVelocity() -
                                platformBody->GetLinearVelocityFromWorldPoint(otherBody->GetWorldCenter());
  const float previousBottom = LowestAlong(other, up) - b2Dot(centreVelocity, up) * dt;
  const bool wasAbove = previousBottom >= highestPoint - kOneWayTolerance;
  return !(fromOpenSide || wasAbove);
}

void ContactRouter::PairBegan(const ColliderState& a, const ColliderState& b) {
  const std::uint64_t key = PairKey(a.id, b.id);
  if (m_pairs[key].touching++ == 0) m_begun.push_back(key);
}

void ContactRouter::PairEnded(ColliderState& a, ColliderState& b, bool trigger) {
  const std::uint64_t key = PairKey(a.id, b.id);
  const auto it = m_pairs.find(key);
  if (it == m_pairs.end() || it->second.touching <= 0) return;
  if (--it->second.touching == 0) {
    ColliderState* low = a.id < b.id ? &a : &b;
    ColliderState* high = low == &a ? &b : &a;
    m_ended.push_back({key, low, high, trigger});
  }
}

void ContactRouter::Forget(const ColliderState& collider) {
  for (Ended& ended : m_ended) {
    if (ended.low == &collider) ended.low = nullptr;
    if (ended.high == &collider) ended.high = nullptr;
  }
}

void ContactRouter::Dispatch() {
  std::swap(m_ended, m_endedWork);
  std::swap(m_begun, m_begunWork);
  std::sort(m_begunWork.begin(), m_begunWork.end());
  m_events.clear();
  m_points.clear();
  CollectExits();
  if (m_world.listenerCount > 0) CollectTouching();
  m_impactImpulses.clear();
  m_endedWork.clear();
  m_begunWork.clear();
  if (m_events.empty()) return;
  m_world.dispatching = true;
  Deliver();
  m_world.dispatching = false;
  m_world.FreePending();
}

void ContactRouter::CollectExits() {
  for (const Ended& ended : m_endedWork) {
    const auto it = m_pairs.find(ended.key);
    if (it == m_pairs.end() || it->second.touching > 0) continue;
    if (it->second.reported && ended.low != nullptr && ended.high != nullptr) {
      m_events.push_back({EventKind::Exit, ended.trigger, ended.low, ended.high, 0, 0, {}});
    }
    m_pairs.erase(it);
  }
}

void ContactRouter::CollectTouching() {
  m_entries.clear();
  std::uint32_t order = 0;
  for (b2Contact* contact = m_world.world.GetContactList(); contact != nullptr; contact = contact->GetNext()) {
    if (!contact->IsTouching()) continue;
    const b2Fixture* fixtureA = contact->GetFixtureA();
    const b2Fixture* fixtureB = contact->GetFixtureB();
    const ColliderState& a = OfFixture(fixtureA);
    const ColliderState& b = OfFixture(fixtureB);
    if (a.listener == nullptr && b.listener == nullptr) continue;
    if (!contact->IsEnabled() && !IsTriggerContact(*contact)) continue;  // let through by a one-way platform
    if (!fixtureA->GetBody()->IsAwake() && !fixtureB->GetBody()->IsAwake()) continue;
    m_entries.push_back({PairKey(a.id, b.id), order++, contact});
  }
  std::sort(m_entries.begin(), m_entries.end(), [](const Entry& l, const Entry& r) {
    return l.key != r.key ? l.key < r.key : l.order < r.order;
  });

  for (std::size_t first = 0; first < m_entries.size();) {
    const std::uint64_t key = m_entries[first].key;
    std::size_t last = first;
    while (last < m_entries.size() && m_entries[last].key == key) ++last;

    b2Contact& head = *m_entries[first].contact;
    ColliderState& a = OfFixture(head.GetFixtureA());
    ColliderState& b = OfFixture(head.GetFixtureB());
    ColliderState* low = a.id < b.id ? &a : &b;
    ColliderState* high = low == &a ? &b : &a;

    EventKind kind = EventKind::Stay;
    if (std::binary_search(m_begunWork.begin(), m_begunWork.end(), key)) {
      const auto it = m_pairs.find(key);
      if (it != m_pairs.end() && !it->second.reported) {
        it->second.reported = true;
        kind = EventKind::Enter;
      }
    }
    const bool trigger = IsTriggerContact(head);
    const b2Body* lowBody = low->body->body;
    const b2Body* highBody = high->body->body;
    const b2Vec2 relative = high->body->VelocityBeforeStepAt(highBody->GetWorldCenter()) -
                            low->body->VelocityBeforeStepAt(lowBody->GetWorldCenter());
    Event event{kind, trigger, low, high, static_cast<std::uint32_t>(m_points.size()), 0, FromB2(relative)};
    if (!trigger) {
      for (std::size_t i = first; i < last; ++i) AppendPoints(*m_entries[i].contact, *low, *high);
    }
    event.pointCount = static_cast<std::uint32_t>(m_points.size()) - event.firstPoint;
    m_events.push_back(event);
    first = last;
  }
}

void ContactRouter::AppendPoints(b2Contact& contact, const ColliderState& low, const ColliderState& high) {
  const b2Manifold* manifold = contact.GetManifold();
  b2WorldManifold world;
  contact.GetWorldManifold(&world);
  const bool lowIsA = &OfFixture(contact.GetFixtureA()) == &low;
  const b2Vec2 normal = lowIsA ? -world.normal : world.normal;  // from high towards low
  const auto impact = m_impactImpulses.empty() ? m_impactImpulses.end() : m_impactImpulses.find(&contact);
  for (int i = 0; i < manifold->pointCount; ++i) {
    const b2Vec2& point = world.points[i];
    const b2Vec2 relative = high.body->VelocityBeforeStepAt(point) - low.body->VelocityBeforeStepAt(point);
    ContactPoint out;
    out.point = FromB2(point);
    out.normal = FromB2(normal);
    out.relativeVelocity = FromB2(relative);
    out.normalImpulse = manifold->points[i].normalImpulse;
    out.tangentImpulse = manifold->points[i].tangentImpulse;
    if (impact != m_impactImpulses.end() && impact->second.normal[i] > out.normalImpulse) {
      out.normalImpulse = impact->second.normal[i];
      out.tangentImpulse = impact->second.tangent[i];
    }
    out.separation = world.separations[i];
    out.collider = low.self;
    out.otherCollider = high.self;
    m_points.push_back(out);
  }
}

void ContactRouter::Deliver() {
  for (const Event& event : m_events) {
    for (const bool toLow : {true, false}) {
      const ColliderState& self = toLow ? *event.low : *event.high;
      ColliderState& other = toLow ? *event.high : *event.low;
      if (self.destroyed || other.destroyed || self.listener == nullptr) continue;
      if (!event.trigger) {
        DeliverCollision(event, toLow);
        continue;
      }
      ContactListener& listener = *self.listener;
      switch (event.kind) {
        case EventKind::Enter: listener.OnTriggerEnter(*self.self, *other.self); break;
        case EventKind::Stay: listener.OnTriggerStay(*self.self, *other.self); break;
        case EventKind::Exit: listener.OnTriggerExit(*self.self, *other.self); break;
      }
    }
  }
}

void ContactRouter::DeliverCollision(const Event& event, bool toLow) {
  const ColliderState& self = toLow ? *event.low : *event.high;
  const ColliderState& other = toLow ? *event.high : *event.low;
  std::span<const ContactPoint> points(m_points.data() + event.firstPoint, event.pointCount);
  Vec2 relative = event.relativeVelocity;
  if (!toLow) {
    m_flipped.assign(points.begin(), points.end());
    for (ContactPoint& point : m_flipped) {
      point.normal = -point.normal;
      point.relativeVelocity = -point.relativeVelocity;
      std::swap(point.collider, point.otherCollider);
    }
    points = m_flipped;
    relative = -relative;
  }
  const Collision collision{self.self, other.self, relative, points};
  ContactListener& listener = *self.listener;
  switch (event.kind) {
    case EventKind::Enter: listener.OnCollisionEnter(collision); break;
    case EventKind::Stay: listener.OnCollisionStay(collision); break;
    case EventKind::Exit: listener.OnCollisionExit(collision); break;
  }
}

}  // namespace Platform::Physics::Internal
