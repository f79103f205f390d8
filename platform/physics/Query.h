// Filters and hit records of the world's overlap and cast queries.
#pragma once

#include <cstdint>

#include "platform/physics/Vec2.h"

namespace Platform::Physics {

class Collider;

// Physics layers are 0..31; masks are bit sets of them.
inline constexpr int kLayerCount = 32;
inline constexpr std::uint32_t kAllLayers = 0xFFFFFFFFu;
// Rays that name no mask skip layer 2, the layer set aside for objects that
// rays should not see.
inline constexpr int kIgnoreRaycastLayer = 2;
inline constexpr std::uint32_t kDefaultRaycastLayers = ~(1u << kIgnoreRaycastLayer);

constexpr std::uint32_t LayerBit(int layer) {
  return layer >= 0 && layer < kLayerCount ? (1u << layer) : 0u;
}

struct QueryFilter {
  std::uint32_t layerMask = kAllLayers;
  bool includeTriggers = true;
};

// One collider hit by a ray or a moving circle. A cast that starts inside a
// collider hits it at distance 0 with the normal against the direction.
struct RaycastHit {
  Collider* collider = nullptr;
  Vec2 point;      // on the collider's surface
  Vec2 normal;     // surface normal at the point, facing the cast
  Vec2 centroid;   // the cast's centre when it hit (the point itself for rays)
  float distance = 0.0f;  // along the normalised direction
  float fraction = 0.0f;  // distance / the cast's length
};

}  // namespace Platform::Physics
