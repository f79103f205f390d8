// The physics world: owns its bodies and moves only when Step is called.
// Collisions between colliders follow a 32 x 32 layer matrix and a counted
// per-pair ignore list; queries answer in distance order. Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/physics/Body.h"
#include "platform/physics/Query.h"
#include "platform/physics/Vec2.h"

namespace Platform::Physics {

class Collider;

namespace Internal {
struct WorldState;
struct Access;
}  // namespace Internal

class World {
public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // The world the game plays in; lives until the process ends, so owners of
  // its bodies must destroy them first.
  static World& Main();

  Vec2 Gravity() const;
  void SetGravity(Vec2 gravity);
  void SetIterations(int velocityIterations, int positionIterations);

  // Advances by dt seconds (ignored unless positive and finite) and then
  // delivers the contact reports of the step.
  void Step(float dt);

  Body& CreateBody(BodyType type, Vec2 position = {}, float rotation = 0.0f);
  // Destroys the body with its colliders; the reference is invalid afterwards.
  void DestroyBody(Body& body);
  std::size_t BodyCount() const;
  // Bodies in no fixed order; destroying one moves the last into its place.
  Body& GetBody(std::size_t index) const;

  // Layer matrix, symmetric; every pair collides at first.
  bool LayersCollide(int layerA, int layerB) const;
  void SetLayersCollide(int layerA, int layerB, bool collide);
  std::uint32_t LayerCollisionMask(int layer) const;

  // Counted: each ignore must be matched by one un-ignore before the pair
  // collides again. Touching pairs part at once, sleeping ones included.
  void IgnoreCollision(Collider& a, Collider& b, bool ignore = true);
  bool IsIgnoringCollision(const Collider& a, const Collider& b) const;

  // Each query clears `results`, fills it and returns the count. Overlaps
  // are ordered by the distance from the query's centre to the collider
  // (0 when inside), casts by the distance along the cast; each collider
  // appears once. Buffers are the caller's, so reusing them allocates nothing.
  std::size_t OverlapPoint(Vec2 point, const QueryFilter& filter, std::vector<Collider*>& results);
  std::size_t OverlapCircle(Vec2 center, float radius, const QueryFilter& filter,
                            std::vector<Collider*>& results);
  // size is the full width and height, angle 0.
  std::size_t OverlapBox(Vec2 center, Vec2 size, const QueryFilter& filter,
                         std::vector<Collider*>& results);
  // Colliders of other bodies that overlap any enabled collider of the body,
  // ordered by id; works while the body is out of the simulation too.
  std::size_t OverlapBody(const Body& body, const QueryFilter& filter, std::vector<Collider*>& results);
  std::size_t Raycast(Vec2 origin, Vec2 direction, float distance, const QueryFilter& filter,
                      std::vector<RaycastHit>& results);
  std::size_t CircleCast(Vec2 origin, float radius, Vec2 direction, float distance,
                         const QueryFilter& filter, std::vector<RaycastHit>& results);

private:
  friend struct Internal::Access;
  std::unique_ptr<Internal::WorldState> m_state;
};

}  // namespace Platform::Physics
