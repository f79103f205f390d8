// The world's overlap and cast queries over Box2D's broad phase, with the
// 32-bit layer test and exact shape distances (polygon skins left out).
#pragma once

#include <cstddef>
#include <vector>

#include "platform/physics/Query.h"
#include "platform/physics/Vec2.h"

namespace Platform::Physics {
class Body;
class Collider;
}

namespace Platform::Physics::Internal {

struct WorldState;

class Queries {
public:
  explicit Queries(WorldState& world) : m_world(world) {}

  std::size_t OverlapPoint(Vec2 point, const QueryFilter& filter, std::vector<Collider*>& results);
  std::size_t OverlapCircle(Vec2 center, float radius, const QueryFilter& filter, std::vector<Collider*>& results);
  std::size_t OverlapBox(Vec2 center, Vec2 size, const QueryFilter& filter, std::vector<Collider*>& results);
  std::size_t OverlapBody(const Body& body, const QueryFilter& filter, std::vector<Collider*>& results);
  std::size_t Raycast(Vec2 origin, Vec2 direction, float distance, const QueryFilter& filter,
                      std::vector<RaycastHit>& results);
  std::size_t CircleCast(Vec2 origin, float radius, Vec2 direction, float distance, const QueryFilter& filter,
                         std::vector<RaycastHit>& results);

private:
  struct Found {
    float distance;
    Collider* collider;
  };
  // Keeps each collider once (its nearest entry) and orders by distance, then id.
  std::size_t SortFound(std::vector<Collider*>& results);
  static std::size_t SortHits(std::vector<RaycastHit>& results);

  WorldState& m_world;
  std::vector<Found> m_found;
};

}  // namespace Platform::Physics::Internal
