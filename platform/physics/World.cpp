#include "platform/physics/World.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/Collider.h"
#include "platform/physics/internal/State.h"

namespace Platform::Physics {

using Internal::Access;
using Internal::BodyState;
using Internal::ColliderState;
using Internal::WorldState;

namespace Internal {

WorldState::WorldState(World& owner)
    : self(&owner), world(b2Vec2(0.0f, -9.81f)), router(*this), queries(*this) {
  layerMasks.fill(0xFFFFFFFFu);
  world.SetContactListener(&router);
  world.SetContactFilter(&router);
}

bool WorldState::Ignored(const ColliderState& a, const ColliderState& b) const {
  if (!a.hasIgnores || !b.hasIgnores) return false;
  const auto it = ignoredPairs.find(PairKey(a.id, b.id));
  return it != ignoredPairs.end() && it->second > 0;
}

void WorldState::ForgetIgnores(const ColliderState& collider) {
  if (!collider.hasIgnores) return;
  std::erase_if(ignoredPairs, [&](const auto& entry) {
    return static_cast<std::uint32_t>(entry.first >> 32) == collider.id ||
           static_cast<std::uint32_t>(entry.first) == collider.id;
  });
}

void WorldState::FreePending() {
  pendingColliders.clear();
  pendingBodies.clear();
}

}  // namespace Internal

World::World() : m_state(std::make_unique<WorldState>(*this)) {}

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
  if (!(dt > 0.0f) || !std::isfinite(dt) || s.stepping || s.dispatching) return;
  s.stepDt = dt;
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
  Access::Of(created).index = s.bodies.size();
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
    s.router.Forget(c);
    s.ForgetIgnores(c);
  }
  s.world.DestroyBody(b.body);
  b.body = nullptr;
  b.destroyed = true;

  const std::size_t index = b.index;
  std::unique_ptr<Body> owned = std::move(s.bodies[index]);
  s.bodies[index] = std::move(s.bodies.back());
  s.bodies.pop_back();
  if (index < s.bodies.size()) Access::Of(*s.bodies[index]).index = index;
  // Reports being delivered may still name its colliders.
  if (s.dispatching) s.pendingBodies.push_back(std::move(owned));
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
  if (s.LayersCollide(layerA, layerB) == collide) return;
  if (collide) {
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
  const std::uint64_t key = Internal::PairKey(ca.id, cb.id);
  bool changed = false;
  if (ignore) {
    ca.hasIgnores = cb.hasIgnores = true;
    changed = s.ignoredPairs[key]++ == 0;
  } else {
    const auto it = s.ignoredPairs.find(key);
    if (it == s.ignoredPairs.end()) return;
    if (--it->second <= 0) {
      s.ignoredPairs.erase(it);
      changed = true;
    }
  }
  if (changed) {
    ca.Refilter();
    cb.Refilter();
  }
}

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
