/*
 * Records contacts while Box2D steps and turns them into listener calls afterwards. The callbacks
 * count touching contacts per collider pair, keep a list of the live ones and set aside those that
 * pass through one-way platforms; they call no listener themselves. Dispatch then builds the
 * exits, followed by the enters and stays, and delivers each event to the collider with the lower
 * id first. Contact points are worked out when a listener asks for them, or for the whole batch
 * just before a contact disappears during delivery.
 */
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

// Finds the smallest projection of the shape's world position onto up. A circle needs just its
// centre less the radius: centre height 2 and radius 0.5 give 1.5. Any other shape is read as a
// polygon, so a further shape type would need its own branch.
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

// Stores the reference and nothing more, since the WorldState that owns this router is still under
// construction at this point.
ContactRouter::ContactRouter(WorldState& world) : m_world(world) {}

// Replaces Box2D's default filter, so category bits and group indices on fixtures have no effect
// here. The layer test comes first because it spares most pairs with separated layers the list
// search.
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
    // When both colliders are one-way, it is enough that one of them lets the other through.
    const bool passes = (a.oneWay && PassesThrough(*contact, *fixtureA, *fixtureB, true)) ||
                        (b.oneWay && PassesThrough(*contact, *fixtureB, *fixtureA, false));
    if (passes) {
      // A passing contact is neither counted nor listed as touching, so it causes no reports. The
      // entry stays until EndContact, which keeps the decision in force for as long as the two
      // touch.
      m_passThrough.Emplace(contact);
      return;
    }
  }
  PairBegan(a, b);
  AddTouching(contact, a, b);
}

void ContactRouter::EndContact(b2Contact* contact) {
  // A listener may have caused this ending, and pending events still point to the contact. Their
  // points must be read before Box2D takes the contact back, so this has to come ahead of
  // everything else.
  if (m_world.dispatching && !m_allWorkedOut) WorkOutAll();
  // Passing contacts were not counted at the start and must not be counted down now. Erasing them
  // also matters because Box2D reuses contact memory, and a leftover entry would switch off an
  // unrelated contact at the same address.
  if (m_passThrough.Erase(contact)) return;
  PairEnded(OfFixture(contact->GetFixtureA()), OfFixture(contact->GetFixtureB()),
            IsTriggerContact(*contact));
  RemoveTouching(contact);
}

// Orders the two by id, so the roles of low and high do not depend on which fixture Box2D calls A.
// The index map remembers the place in the list for removal without a search.
void ContactRouter::AddTouching(b2Contact* contact, ColliderState& a, ColliderState& b) {
  ColliderState* low = a.id < b.id ? &a : &b;
  ColliderState* high = low == &a ? &b : &a;
  *m_touchingIndex.Emplace(contact).first = static_cast<std::uint32_t>(m_touching.size());
  m_touching.push_back({contact, low, high, low->body->body, high->body->body, PairKey(a.id, b.id),
                        a.fixtureCount == 1 && b.fixtureCount == 1, IsTriggerContact(*contact)});
}

void ContactRouter::RemoveTouching(b2Contact* contact) {
  const std::uint32_t* found = m_touchingIndex.Find(contact);
  if (found == nullptr) return;
  // Copied before the erase, which may invalidate the pointer into the map.
  const std::uint32_t index = *found;
  m_touchingIndex.Erase(contact);
  // The last entry fills the gap and its index is corrected: removing place 1 of 5 moves entry 4
  // to place 1. If the removed entry is itself the last, there is nothing to move.
  if (index + 1 != m_touching.size()) {
    m_touching[index] = m_touching.back();
    *m_touchingIndex.Find(m_touching[index].contact) = index;
  }
  m_touching.pop_back();
}

void ContactRouter::PreSolve(b2Contact* contact, const b2Manifold*) {
  if (m_passThrough.Empty()) return;
  if (!OfFixture(contact->GetFixtureA()).oneWay && !OfFixture(contact->GetFixtureB()).oneWay) return;
  // Box2D enables a contact again at each update, so the switch-off has to be repeated on every
  // step the two overlap.
  if (m_passThrough.Find(contact) != nullptr) contact->SetEnabled(false);
}

void ContactRouter::PostSolve(b2Contact* contact, const b2ContactImpulse* impulse) {
  if (m_world.listenerCount == 0) return;
  const b2Manifold* manifold = contact->GetManifold();
  // Both arrays are indexed below, so the smaller count bounds the loops.
  const int count = std::min<int>(impulse->count, manifold->pointCount);
  for (int i = 0; i < count; ++i) {
    // Ordinary solving stores its impulses in the manifold, so the two values agree. Box2D's
    // time-of-impact sub-steps report theirs without storing them, and those are the ones kept
    // here: with 2 in the manifold and 5 reported, 5 is remembered for the contact.
    if (impulse->normalImpulses[i] <= manifold->points[i].normalImpulse) continue;
    Impulses& kept = *m_impactImpulses.Emplace(contact).first;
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
  // Without points there is nothing to judge by, and the contact is treated as solid.
  if (manifold->pointCount == 0) return false;
  b2WorldManifold world;
  contact.GetWorldManifold(&world);
  const b2Vec2 normal = platformIsA ? world.normal : -world.normal;  // platform to other
  const Vec2 upValue = OfFixture(&platform).self->OneWayUp();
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
    // Moves the separation back by one step. Falling at 6 m/s with dt 1/60 and now 0.03 deep, the
    // body was at -0.03 + 0.1 = 0.07, still outside. A rising body's earlier separation comes out
    // deeper than the present one, which marks it as coming from within.
    previousSeparation = std::min(previousSeparation, world.separations[i] - b2Dot(relative, normal) * dt);
    highestPoint = std::max(highestPoint, b2Dot(point, up));
  }
  const bool fromOpenSide = b2Dot(normal, up) > kOpenSideCosine && previousSeparation >= -kOneWayTolerance;

  // Measured against the platform's velocity at the other body's centre, so a moving or turning
  // platform is judged by relative motion.
  const b2Vec2 centreVelocity = otherBody->GetLinearVelocity() -
                                platformBody->GetLinearVelocityFromWorldPoint(otherBody->GetWorldCenter());
  // Steps the lowest point back by the centre's motion alone; the other body's own rotation is
  // left out. A bottom at 0.9, falling at 6 m/s with dt 1/60, was at 1.0 and counts as above
  // contact points at 1.0.
  const float previousBottom = LowestAlong(other, up) - b2Dot(centreVelocity, up) * dt;
  const bool wasAbove = previousBottom >= highestPoint - kOneWayTolerance;
  return !(fromOpenSide || wasAbove);
}

void ContactRouter::PairBegan(const ColliderState& a, const ColliderState& b) {
  const std::uint64_t key = PairKey(a.id, b.id);
  // A collider of several pieces can touch another through several contacts; just the first of
  // them marks the pair as begun.
  if (m_pairs.Emplace(key).first->touching++ == 0) m_begun.push_back(key);
}

// Queues an ending when the last contact of the pair is gone. The pair's record stays until
// Dispatch, so a pair that parts and touches again before then keeps its reported flag and goes on
// with Stay.
void ContactRouter::PairEnded(ColliderState& a, ColliderState& b, bool trigger) {
  const std::uint64_t key = PairKey(a.id, b.id);
  PairState* pair = m_pairs.Find(key);
  if (pair == nullptr || pair->touching <= 0) return;
  if (--pair->touching == 0) {
    ColliderState* low = a.id < b.id ? &a : &b;
    ColliderState* high = low == &a ? &b : &a;
    // Refs are queued instead of pointers because a collider may be destroyed before Dispatch
    // reads them.
    m_ended.push_back({key, low->ref, high->ref, trigger});
  }
}

void ContactRouter::Dispatch() {
  // Swapping leaves empty lists for the callbacks, so touches begun or ended by listeners during
  // delivery wait for the next Dispatch instead of changing the lists being read.
  std::swap(m_ended, m_endedWork);
  std::swap(m_begun, m_begunWork);
  // AddEvent looks pairs up by binary search, which needs this order.
  std::sort(m_begunWork.begin(), m_begunWork.end());
  m_events.clear();
  m_eventContacts.clear();
  m_points.clear();
  m_events.reserve(m_touching.size() + m_endedWork.size());
  m_eventContacts.reserve(m_touching.size());
  // Runs without listeners too, because it also removes the records of parted pairs.
  CollectExits();
  if (m_world.listenerCount > 0) CollectTouching();
  m_endedWork.clear();
  m_begunWork.clear();
  if (!m_events.empty()) {
    // Spans given to listeners point into this buffer, so it must not grow during delivery. Ten
    // contacts need room for 10 x 2 points in two views, which is 40.
    m_points.reserve(2 * m_eventContacts.size() * b2_maxManifoldPoints);
    m_allWorkedOut = false;
    m_world.dispatching = true;
    Deliver();
    m_world.dispatching = false;
  }
  // These belong to the finished step and are keyed by contact address, which a later contact may
  // reuse.
  m_impactImpulses.Clear();
  // The dispatching flag has to be down first: the kept colliders and bodies are no longer
  // referred to, and RenewWhenEmpty does nothing while it is set.
  m_world.FreePending();
  m_world.RenewWhenEmpty();
}

void ContactRouter::CollectExits() {
  for (const Ended& ended : m_endedWork) {
    const PairState* pair = m_pairs.Find(ended.key);
    // The record is missing if an earlier ending of the same pair removed it; a count above 0
    // means the two touch again.
    if (pair == nullptr || pair->touching > 0) continue;
    ColliderState* low = m_world.Resolve(ended.low);
    ColliderState* high = m_world.Resolve(ended.high);
    // A pair whose Enter was not reported leaves without an Exit.
    if (pair->reported && low != nullptr && high != nullptr) {
      Event exit;
      exit.kind = EventKind::Exit;
      exit.trigger = ended.trigger;
      exit.low = low;
      exit.high = high;
      // Any value other than kNotWorkedOut makes WorkOut return at once, which suits an exit: it
      // has no contacts to read.
      exit.firstPoint = 0;
      m_events.push_back(exit);
    }
    m_pairs.Erase(ended.key);
  }
}

// Pairs of single-piece colliders have one contact each and are reported
// in the order they began touching; pairs with more pieces are grouped first.
void ContactRouter::CollectTouching() {
  m_entries.clear();
  std::uint32_t order = 0;
  for (const Touching& touching : m_touching) {
    if (touching.low->listener == nullptr && touching.high->listener == nullptr) continue;
    // A pair with both bodies asleep is left out until one of them wakes.
    if (!touching.lowBody->IsAwake() && !touching.highBody->IsAwake()) continue;
    if (touching.singlePieces) {
      m_eventContacts.push_back(touching.contact);
      AddEvent(touching, static_cast<std::uint32_t>(m_eventContacts.size() - 1), 1);
    } else {
      // The pointer into m_touching holds because that list does not change while events are
      // collected. The running order number makes the sort keep the list order within a pair,
      // which std::sort alone does not promise.
      m_entries.push_back({touching.key, order++, &touching});
    }
  }
  if (m_entries.empty()) return;
  std::sort(m_entries.begin(), m_entries.end(), [](const Entry& l, const Entry& r) {
    return l.key != r.key ? l.key < r.key : l.order < r.order;
  });
  for (std::size_t first = 0; first < m_entries.size();) {
    std::size_t last = first;
    const auto firstContact = static_cast<std::uint32_t>(m_eventContacts.size());
    // Gathers the contacts of one pair side by side: keys 7, 7, 9 give one event with two contacts
    // and another with one.
    while (last < m_entries.size() && m_entries[last].key == m_entries[first].key) {
      m_eventContacts.push_back(m_entries[last++].touching->contact);
    }
    AddEvent(*m_entries[first].touching, firstContact, static_cast<std::uint32_t>(last - first));
    first = last;
  }
}

// Chooses Enter if the pair began since the last Dispatch and has not been reported yet, otherwise
// Stay. Setting reported is also what later entitles the pair to an Exit.
void ContactRouter::AddEvent(const Touching& head, std::uint32_t firstContact, std::uint32_t contactCount) {
  EventKind kind = EventKind::Stay;
  if (!m_begunWork.empty() && std::binary_search(m_begunWork.begin(), m_begunWork.end(), head.key)) {
    PairState* pair = m_pairs.Find(head.key);
    if (pair != nullptr && !pair->reported) {
      pair->reported = true;
      kind = EventKind::Enter;
    }
  }
  Event event;
  event.kind = kind;
  event.trigger = head.trigger;
  event.low = head.low;
  event.high = head.high;
  event.firstContact = firstContact;
  event.contactCount = contactCount;
  m_events.push_back(event);
}

void ContactRouter::WorkOut(Event& event) {
  // Each event is worked out once; a second pass would append its points again and outgrow the
  // reserved buffer.
  if (event.firstPoint != kNotWorkedOut) return;
  const Event copy = event;
  // Taken from the velocities saved before the step, high minus low, as the solver has since
  // changed the current ones.
  const b2Vec2 relative = copy.high->body->velocityBeforeStep - copy.low->body->velocityBeforeStep;
  event.relativeVelocity = FromB2(relative);
  event.firstPoint = static_cast<std::uint32_t>(m_points.size());
  if (!copy.trigger) {
    for (std::uint32_t i = 0; i < copy.contactCount; ++i) {
      AppendPoints(*m_eventContacts[copy.firstContact + i], *copy.low, *copy.high);
    }
  }
  // Fixed before the mirrored copies are added, so it counts one side. With firstPoint 6 and two
  // points, the low side reads 6 and 7 and the high side 8 and 9.
  event.pointCount = static_cast<std::uint32_t>(m_points.size()) - event.firstPoint;
  // The high side's view follows right after: most reports are read from both sides.
  for (std::uint32_t i = 0; i < event.pointCount; ++i) {
    ContactPoint flipped = m_points[event.firstPoint + i];
    flipped.normal = -flipped.normal;
    flipped.relativeVelocity = -flipped.relativeVelocity;
    std::swap(flipped.collider, flipped.otherCollider);
    m_points.push_back(flipped);
  }
}

void ContactRouter::WorkOutAll() {
  m_allWorkedOut = true;
  for (Event& event : m_events) WorkOut(event);
}

std::span<const ContactPoint> ContactRouter::PointsOf(std::uint32_t index, bool otherSide) {
  if (index >= m_events.size()) return {};
  Event& event = m_events[index];
  WorkOut(event);
  return {m_points.data() + event.firstPoint + (otherSide ? event.pointCount : 0), event.pointCount};
}

Vec2 ContactRouter::RelativeVelocityOf(std::uint32_t index, bool otherSide) {
  if (index >= m_events.size()) return {};
  Event& event = m_events[index];
  WorkOut(event);
  return otherSide ? -event.relativeVelocity : event.relativeVelocity;
}

void ContactRouter::AppendPoints(b2Contact& contact, const ColliderState& low, const ColliderState& high) {
  const b2Manifold* manifold = contact.GetManifold();
  b2WorldManifold world;
  contact.GetWorldManifold(&world);
  // Box2D's normal runs from fixture A to B, and which collider is A does not follow the ids.
  const bool lowIsA = &OfFixture(contact.GetFixtureA()) == &low;
  const b2Vec2 normal = lowIsA ? -world.normal : world.normal;  // from high towards low
  const Impulses* impact = m_impactImpulses.Find(&contact);
  for (int i = 0; i < manifold->pointCount; ++i) {
    const b2Vec2& point = world.points[i];
    const b2Vec2 relative = high.body->VelocityBeforeStepAt(point) - low.body->VelocityBeforeStepAt(point);
    ContactPoint out;
    out.point = FromB2(point);
    out.normal = FromB2(normal);
    out.relativeVelocity = FromB2(relative);
    out.normalImpulse = manifold->points[i].normalImpulse;
    out.tangentImpulse = manifold->points[i].tangentImpulse;
    // A remembered impact replaces both impulses together, so the tangent value belongs to the
    // same hit as the normal one.
    if (impact != nullptr && impact->normal[i] > out.normalImpulse) {
      out.normalImpulse = impact->normal[i];
      out.tangentImpulse = impact->tangent[i];
    }
    out.separation = world.separations[i];
    out.collider = low.self;
    out.otherCollider = high.self;
    m_points.push_back(out);
  }
}

void ContactRouter::Deliver() {
  for (std::uint32_t index = 0; index < m_events.size(); ++index) {
    DeliverTo(index, true);
    DeliverTo(index, false);
  }
}

void ContactRouter::DeliverTo(std::uint32_t index, bool toLow) {
  const Event& event = m_events[index];
  const ColliderState& self = toLow ? *event.low : *event.high;
  const ColliderState& other = toLow ? *event.high : *event.low;
  // Checked at each delivery, since an earlier listener may have destroyed a collider or removed a
  // listener. Destroyed bodies wait in the pending list, so their states can still be read here.
  if (self.listener == nullptr || self.destroyed || other.destroyed) return;
  ContactListener& listener = *self.listener;
  if (event.trigger) {
    switch (event.kind) {
      case EventKind::Enter: listener.OnTriggerEnter(*self.self, *other.self); break;
      case EventKind::Stay: listener.OnTriggerStay(*self.self, *other.self); break;
      case EventKind::Exit: listener.OnTriggerExit(*self.self, *other.self); break;
    }
    return;
  }
  Collision collision;
  collision.collider = self.self;
  collision.otherCollider = other.self;
  collision.userData = self.userData;
  collision.otherUserData = other.userData;
  collision.otherIsOneWay = other.oneWay;
  collision.m_router = this;
  // The collision carries the event's index instead of its points, so a listener that does not ask
  // for them costs no work.
  collision.m_event = index;
  collision.m_otherSide = !toLow;
  switch (event.kind) {
    case EventKind::Enter: listener.OnCollisionEnter(collision); break;
    case EventKind::Stay: listener.OnCollisionStay(collision); break;
    case EventKind::Exit: listener.OnCollisionExit(collision); break;
  }
}

}  // namespace Platform::Physics::Internal

namespace Platform::Physics {

// A Collision that was not made by a router has no event to look up and gives an empty span.
std::span<const ContactPoint> Collision::Contacts() const {
  return m_router != nullptr ? m_router->PointsOf(m_event, m_otherSide) : std::span<const ContactPoint>{};
}

Vec2 Collision::RelativeVelocity() const {
  return m_router != nullptr ? m_router->RelativeVelocityOf(m_event, m_otherSide) : Vec2{};
}

}  // namespace Platform::Physics
