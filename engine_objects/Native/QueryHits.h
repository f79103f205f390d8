// What the engine-backed overlap and ray queries share: the way from a hit
// collider to the guid of the game object it belongs to, and the cap on the
// results of one query.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine_objects/LayerHandle.h"
#include "platform/physics/Query.h"

namespace Platform::Physics {
class Collider;
}

namespace TambleEngine::DataType::Native {

class QueryHits {
public:
  // Results one query hands back at most.
  static constexpr std::size_t resultArrayLength = 100;

  // The layers of the mask, triggers left out.
  static Platform::Physics::QueryFilter Filter(LayerHandle::Layer layerMask) {
    return {static_cast<std::uint32_t>(layerMask), false};
  }
  // The guid of the nearest linked game object at or above the collider's
  // object, so colliders of a sheet's collision children report the object
  // that owns the sheet; 0xFFFFFFFF when there is none.
  static std::uint32_t FindIdentifier(const Platform::Physics::Collider& collider);
  // The count to use, warning (under the class's name) when the physics found more.
  static std::size_t CappedCount(std::size_t count, std::string_view className);
};

}  // namespace TambleEngine::DataType::Native
