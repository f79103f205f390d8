/*
 * Runs a Box2D world behind the public interface: bodies, layer matrix, pair ignores and queries
 * share one WorldState, whose router is Box2D's contact listener and filter. A step notes the
 * velocities, lets Box2D solve and then has the router deliver the reports, so listeners run
 * outside the solver. The flags stepping and dispatching mark these phases: a nested Step is
 * refused, and bodies destroyed during delivery are kept until it ends. Changes to layers or
 * ignores take effect by refiltering the colliders concerned. Colliders are referred to by slot
 * and generation, so a stored ref may outlive its collider.
 */
#include "platform/physics/World.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/physics/Collider.h"
#include "platform/physics/internal/State.h"

namespace Platform::Physics {

using Internal::Access;
using Internal::BodyState;
using Internal::ColliderState;
using Internal::WorldState;

namespace Internal {

// The router and the queries receive this state while it is still being built, so their
// constructors may keep the reference but must not read through it.
WorldState::WorldState(World& owner)
    : self(&owner), world(b2Vec2(0.0f, -9.81f)), router(*this), queries(*this) {
  layerMasks.fill(0xFFFFFFFFu);
  world.SetContactListener(&router);
  world.SetContactFilter(&router);
}

bool WorldState::Ignored(const ColliderState& a, const ColliderState& b) const {
  // Ignores are entered in both lists, so one collider without any settles the answer before a
  // search.
  if (!a.hasIgnores || !b.hasIgnores) return false;
  // The shorter list holds the pair as well as the longer one.
  const ColliderState& searched = a.ignores.size() <= b.ignores.size() ? a : b;
  const ColliderRef other = &searched == &a ? b.ref : a.ref;
  for (const ColliderState::Ignore& ignore : searched.ignores) {
    if (ignore.other == other) return ignore.count > 0;
  }
  return false;
}

// Takes the most recently freed place before growing the table. Emptying raised its generation:
// place 5, freed at generation 0, is handed out as {5, 1}, and refs still saying {5, 0} do not
// match the new collider.
ColliderRef WorldState::TakeSlot(ColliderState& collider) {
  std::uint32_t index = 0;
  if (freeColliderSlots.empty()) {
    index = static_cast<std::uint32_t>(colliderSlots.size());
    colliderSlots.push_back({});
  } else {
    index = freeColliderSlots.back();
    freeColliderSlots.pop_back();
  }
  colliderSlots[index].state = &collider;
  return {index, colliderSlots[index].generation};
}

void WorldState::EmptySlot(const ColliderState& collider) {
  ColliderSlot& slot = colliderSlots[collider.ref.index];
  // A second call for the same collider ends here; otherwise its index would enter the free list
  // twice and two colliders would share a place.
  if (slot.state != &collider) return;
  slot.state = nullptr;
  ++slot.generation;
  freeColliderSlots.push_back(collider.ref.index);
}

void WorldState::FreePending() {
  pendingColliders.clear();
  pendingBodies.clear();
}

// Box2D keeps the memory of destroyed bodies and contacts in its own free
// lists and reuses it newest first, so a world refilled after emptying
// works on memory scattered by the last run: a level played after another
// stepped up to a third slower. An empty world holds nothing but its
// settings, so it starts afresh instead.
void WorldState::RenewWhenEmpty() {
  // The used flag, set by CreateBody, keeps a world that stays empty from being rebuilt after each
  // step. The two phase flags guard against replacing the Box2D world while it is solving or while
  // events still hold its contacts.
  if (!used || !bodies.empty() || stepping || dispatching || world.GetBodyCount() != 0) return;
  used = false;
  const b2Vec2 gravity = world.GetGravity();
  // Rebuilding in place keeps the address of the Box2D world. Gravity has to be read before this,
  // and listener and filter set again after it, because a new b2World starts without them.
  std::destroy_at(&world);
  std::construct_at(&world, gravity);
  world.SetContactListener(&router);
  world.SetContactFilter(&router);
}

}  // namespace Internal

World::World() : m_state(std::make_unique<WorldState>(*this)) {}

// Defined here because the unique_ptr needs the complete WorldState to delete it, and the header
// only declares that type.
World::~World() = default;

World& World::Main() {
  static World world;
  return world;
}

Vec2 World::Gravity() const { return Internal::FromB2(m_state->world.GetGravity()); }

void World::SetGravity(Vec2 gravity) {
  if (!gravity.IsFinite()) return;
  m_state->world.SetGravity(Internal::ToB2(gravity));
}

void World::SetIterations(int velocityIterations, int positionIterations) {
  m_state->velocityIterations = std::clamp(velocityIterations, 1, 100);
  m_state->positionIterations = std::clamp(positionIterations, 1, 100);
}

void World::Step(float dt) {
  WorldState& s = *m_state;
  // Written as a negated comparison so that NaN is refused along with zero and negative values.
  if (!(dt > 0.0f) || !std::isfinite(dt) || s.stepping || s.dispatching) return;
  s.stepDt = dt;
  // Reports give velocities from before the impact, which the solver is about to overwrite.
  // Without listeners there is no report to need them, so the copy is skipped.
  if (s.listenerCount > 0) {
    for (const auto& body : s.bodies) {
      BodyState& b = Access::Of(*body);
      b.velocityBeforeStep = b.body->GetLinearVelocity();
      b.angularVelocityBeforeStep = b.body->GetAngularVelocity();
      b.centerBeforeStep = b.body->GetWorldCenter();
    }
  }
  s.stepping = true;
  s.world.Step(dt, s.velocityIterations, s.positionIterations);
  s.stepping = false;
  s.router.Dispatch();
}

Body& World::CreateBody(BodyType type, Vec2 position, float rotation) {
  WorldState& s = *m_state;
  auto body = std::make_unique<Body>(Body::Key{}, *this, type, position, rotation);
  Body& created = *body;
  // The index must equal the place the body gets in the list, so it is read before the push.
  // DestroyBody relies on it to find the body without a search.
  Access::Of(created).index = s.bodies.size();
  s.used = true;
  s.bodies.push_back(std::move(body));
  return created;
}

void World::DestroyBody(Body& body) {
  WorldState& s = *m_state;
  BodyState& b = Access::Of(body);
  if (b.world != &s || b.destroyed) return;
  for (const auto& collider : b.colliders) {
    ColliderState& c = Access::Of(*collider);
    c.DestroyFixtures();
    c.destroyed = true;
    collider->SetContactListener(nullptr);
    // The raised generation makes endings queued for this collider resolve to null, so they give
    // no exit report.
    s.EmptySlot(c);
  }
  s.world.DestroyBody(b.body);
  b.body = nullptr;
  b.destroyed = true;

  // The last body fills the gap and learns its new index: with four bodies, destroying number 1
  // moves number 3 there. When the last body itself is destroyed, index equals the new size and
  // nothing is renumbered.
  const std::size_t index = b.index;
  std::unique_ptr<Body> owned = std::move(s.bodies[index]);
  s.bodies[index] = std::move(s.bodies.back());
  s.bodies.pop_back();
  if (index < s.bodies.size()) Access::Of(*s.bodies[index]).index = index;
  // Reports being delivered may still name its colliders.
  if (s.dispatching) {
    // Dispatch frees this list after the last report and then renews the world if it is empty, so
    // both are left to it here.
    s.pendingBodies.push_back(std::move(owned));
    return;
  }
  owned.reset();
  s.RenewWhenEmpty();
}

std::size_t World::BodyCount() const { return m_state->bodies.size(); }
Body& World::GetBody(std::size_t index) const { return *m_state->bodies.at(index); }

bool World::LayersCollide(int layerA, int layerB) const {
  if (layerA < 0 || layerA >= kLayerCount || layerB < 0 || layerB >= kLayerCount) return false;
  return m_state->LayersCollide(layerA, layerB);
}

void World::SetLayersCollide(int layerA, int layerB, bool collide) {
  WorldState& s = *m_state;
  if (layerA < 0 || layerA >= kLayerCount || layerB < 0 || layerB >= kLayerCount) return;
  // An unchanged setting returns before the walk over the bodies.
  if (s.LayersCollide(layerA, layerB) == collide) return;
  if (collide) {
    // Both rows are written to keep the matrix symmetric, since a lookup may come with the layers
    // in either order.
    s.layerMasks[layerA] |= LayerBit(layerB);
    s.layerMasks[layerB] |= LayerBit(layerA);
  } else {
    s.layerMasks[layerA] &= ~LayerBit(layerB);
    s.layerMasks[layerB] &= ~LayerBit(layerA);
  }
  for (const auto& body : s.bodies) {
    for (const auto& collider : Access::Of(*body).colliders) {
      ColliderState& c = Access::Of(*collider);
      if (c.layer == layerA || c.layer == layerB) c.Refilter();
    }
  }
}

std::uint32_t World::LayerCollisionMask(int layer) const {
  if (layer < 0 || layer >= kLayerCount) return 0;
  return m_state->layerMasks[layer];
}

void World::IgnoreCollision(Collider& a, Collider& b, bool ignore) {
  WorldState& s = *m_state;
  ColliderState& ca = Access::Of(a);
  ColliderState& cb = Access::Of(b);
  if (&ca.World() != &s || &cb.World() != &s || ca.destroyed || cb.destroyed) return;
  // Entries of destroyed colliders are dropped first, so a long-lived collider does not gather one
  // for each short-lived partner.
  for (ColliderState* side : {&ca, &cb}) {
    std::erase_if(side->ignores,
                  [&s](const ColliderState::Ignore& entry) { return s.Resolve(entry.other) == nullptr; });
  }
  bool changed = false;
  ColliderState::Ignore* ab = ca.FindIgnore(cb.ref);
  if (ignore) {
    if (ab == nullptr) {
      ca.ignores.push_back({cb.ref, 0});
      cb.ignores.push_back({ca.ref, 0});
      ab = &ca.ignores.back();
    }
    // Only the step from 0 to 1 changes whether the pair collides. The count is then copied to the
    // other list, because Ignored may search either one.
    changed = ab->count++ == 0;
    cb.FindIgnore(ca.ref)->count = ab->count;
  } else {
    if (ab == nullptr) return;
    // After two ignores the first un-ignore leaves 1 and the pair stays apart; the second reaches
    // 0 and removes the entry from both lists.
    if (--ab->count <= 0) {
      const Internal::ColliderRef refA = ca.ref, refB = cb.ref;
      std::erase_if(ca.ignores, [refB](const ColliderState::Ignore& e) { return e.other == refB; });
      std::erase_if(cb.ignores, [refA](const ColliderState::Ignore& e) { return e.other == refA; });
      changed = true;
    } else {
      cb.FindIgnore(ca.ref)->count = ab->count;
    }
  }
  ca.hasIgnores = !ca.ignores.empty();
  cb.hasIgnores = !cb.ignores.empty();
  if (changed) {
    ca.Refilter();
    cb.Refilter();
  }
}

// Looks at the ignore lists alone: a pair kept apart by its layers still gives false.
bool World::IsIgnoringCollision(const Collider& a, const Collider& b) const {
  return m_state->Ignored(Access::Of(a), Access::Of(b));
}

std::size_t World::OverlapPoint(Vec2 point, const QueryFilter& filter, std::vector<Collider*>& results) {
  return m_state->queries.OverlapPoint(point, filter, results);
}

std::size_t World::OverlapCircle(Vec2 center, float radius, const QueryFilter& filter,
                                 std::vector<Collider*>& results) {
  return m_state->queries.OverlapCircle(center, radius, filter, results);
}

std::size_t World::OverlapBox(Vec2 center, Vec2 size, const QueryFilter& filter, std::vector<Collider*>& results) {
  return m_state->queries.OverlapBox(center, size, filter, results);
}

std::size_t World::OverlapBody(const Body& body, const QueryFilter& filter, std::vector<Collider*>& results) {
  // A body of another world matches nothing, and clearing the results keeps the caller from
  // reading those of an earlier query.
  if (Access::Of(body).world != m_state.get()) {
    results.clear();
    return 0;
  }
  return m_state->queries.OverlapBody(body, filter, results);
}

std::size_t World::Raycast(Vec2 origin, Vec2 direction, float distance, const QueryFilter& filter,
                           std::vector<RaycastHit>& results) {
  return m_state->queries.Raycast(origin, direction, distance, filter, results);
}

std::size_t World::CircleCast(Vec2 origin, float radius, Vec2 direction, float distance,
                              const QueryFilter& filter, std::vector<RaycastHit>& results) {
  return m_state->queries.CircleCast(origin, radius, direction, distance, filter, results);
}

}  // namespace Platform::Physics
