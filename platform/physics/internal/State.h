// The engine-side state behind World, Body and Collider. Only the physics
// layer's own sources include this header (it brings in Box2D).
#pragma once

#include <box2d/box2d.h>
#include <box2d/b2_distance.h>

#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/physics/Body.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Material.h"
#include "platform/physics/World.h"
#include "platform/physics/internal/ColliderRef.h"
#include "platform/physics/internal/ContactRouter.h"
#include "platform/physics/internal/Queries.h"

namespace Platform::Physics::Internal {

inline b2Vec2 ToB2(Vec2 v) { return {v.x, v.y}; }
inline Vec2 FromB2(const b2Vec2& v) { return {v.x, v.y}; }

static_assert(kMaxPolygonVertices == b2_maxPolygonVertices);

constexpr float kDegreesToRadians = b2_pi / 180.0f;
constexpr float kRadiansToDegrees = 180.0f / b2_pi;

// One convex piece of a collider in its body's frame.
struct Piece {
  bool isCircle = false;
  b2PolygonShape polygon;
  b2CircleShape circle;
  float density = 1.0f;

  const b2Shape& Shape() const {
    return isCircle ? static_cast<const b2Shape&>(circle) : static_cast<const b2Shape&>(polygon);
  }
};

struct PieceList {
  std::vector<Piece> pieces;
};

struct WorldState;
struct BodyState;
struct ColliderState;

struct ColliderSlot {
  ColliderState* state = nullptr;
  std::uint32_t generation = 0;
};

struct ColliderState {
  // Read for every touching contact after each step: kept together up front.
  ContactListener* listener = nullptr;
  BodyState* body = nullptr;
  Collider* self = nullptr;
  std::uint32_t id = 0;
  ColliderRef ref;
  std::uint32_t fixtureCount = 0;
  int layer = 0;
  bool enabled = true;
  bool trigger = false;
  bool oneWay = false;
  bool destroyed = false;
  bool hasIgnores = false;  // ignores is not empty

  ColliderKind kind = ColliderKind::Box;
  LocalTransform local;
  void* userData = nullptr;
  PieceList shape;
  std::vector<b2Fixture*> fixtures;
  // Colliders this one ignores, counted; the other side holds the same entry.
  // An entry whose collider was destroyed resolves to nothing and is dropped
  // the next time this list changes.
  struct Ignore {
    ColliderRef other;
    int count = 0;
  };
  std::vector<Ignore> ignores;
  Ignore* FindIgnore(ColliderRef other);

  WorldState& World() const;
  void DestroyFixtures();
  void CreateFixtures();
  void Refilter();
};

struct BodyState {
  Body* self = nullptr;
  WorldState* world = nullptr;
  b2Body* body = nullptr;
  std::size_t index = 0;  // in the world's body list
  std::vector<std::unique_ptr<Collider>> colliders;
  Material material;
  float explicitMass = 0.0f;  // 0: automatic
  bool destroyed = false;
  void* userData = nullptr;
  // Motion before the running step, for the relative velocity of contacts.
  b2Vec2 velocityBeforeStep{0.0f, 0.0f};
  b2Vec2 centerBeforeStep{0.0f, 0.0f};
  float angularVelocityBeforeStep = 0.0f;

  // Recomputes mass after fixtures or the body type changed.
  void UpdateMass();
  b2Vec2 VelocityBeforeStepAt(const b2Vec2& worldPoint) const;
};

struct WorldState {
  explicit WorldState(World& owner);

  World* self;
  b2World world;
  ContactRouter router;
  Queries queries;
  std::vector<std::unique_ptr<Body>> bodies;
  std::array<std::uint32_t, kLayerCount> layerMasks;
  std::uint32_t nextColliderId = 1;
  int listenerCount = 0;
  int velocityIterations = 8;
  int positionIterations = 3;
  float stepDt = 0.02f;
  bool stepping = false;
  bool dispatching = false;
  bool used = false;  // bodies were made since the engine world was new
  std::vector<std::unique_ptr<Body>> pendingBodies;
  std::vector<std::unique_ptr<Collider>> pendingColliders;
  std::vector<ColliderSlot> colliderSlots;
  std::vector<std::uint32_t> freeColliderSlots;

  ColliderRef TakeSlot(ColliderState& collider);
  // The collider is destroyed: its place empties and its generation moves on.
  void EmptySlot(const ColliderState& collider);
  ColliderState* Resolve(ColliderRef ref) const {
    if (ref.index >= colliderSlots.size()) return nullptr;
    const ColliderSlot& slot = colliderSlots[ref.index];
    return slot.generation == ref.generation ? slot.state : nullptr;
  }

  bool LayersCollide(int a, int b) const { return (layerMasks[a] >> b) & 1u; }
  bool Ignored(const ColliderState& a, const ColliderState& b) const;
  void FreePending();
  void RenewWhenEmpty();
};

inline std::uint64_t PairKey(std::uint32_t a, std::uint32_t b) {
  return a < b ? (std::uint64_t{a} << 32) | b : (std::uint64_t{b} << 32) | a;
}

inline ColliderState& OfFixture(const b2Fixture* fixture) {
  return *reinterpret_cast<ColliderState*>(const_cast<b2Fixture*>(fixture)->GetUserData().pointer);
}

struct Access {
  static WorldState& Of(const World& world) { return *world.m_state; }
  static BodyState& Of(const Body& body) { return *body.m_state; }
  static ColliderState& Of(const Collider& collider) { return *collider.m_state; }
};

inline WorldState& ColliderState::World() const { return *body->world; }

}  // namespace Platform::Physics::Internal
