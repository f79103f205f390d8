#include "engine_objects/Native/Ray.h"

#include <cmath>

#include "engine_objects/Creator.h"
#include "engine_objects/Native/QueryHits.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/physics/World.h"

namespace TambleEngine::DataType::Native {

Ray::Ray() { resultArray.reserve(QueryHits::resultArrayLength); }

std::vector<Ray::HitData> Ray::ICastRay(const Vector2& origin, const Vector2& direction, float distance,
                                        Layer layerMask) {
  contactFilter = QueryHits::Filter(layerMask);
  Platform::Physics::Rigidbody2D::SimulationWorld().Raycast({origin.X(), origin.Y()}, {direction.X(), direction.Y()},
                                                           distance, contactFilter, resultArray);
  return FilterResults(origin);
}

std::vector<Ray::HitData> Ray::ICastCircle(const Vector2& origin, const Vector2& direction, float distance,
                                           float radius, Layer layerMask) {
  contactFilter = QueryHits::Filter(layerMask);
  Platform::Physics::Rigidbody2D::SimulationWorld().CircleCast({origin.X(), origin.Y()}, radius,
                                                              {direction.X(), direction.Y()}, distance, contactFilter,
                                                              resultArray);
  return FilterResults(origin);
}

std::vector<Ray::HitData> Ray::FilterResults(const Vector2& origin) const {
  const std::size_t count = QueryHits::CappedCount(resultArray.size(), FullClassName());
  std::vector<HitData> hits;
  hits.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    const Platform::Physics::RaycastHit& hit = resultArray[i];
    hits.emplace_back(QueryHits::FindIdentifier(*hit.collider), hit.distance,
                      Creator::Vector2(hit.normal.x, hit.normal.y), Creator::Vector2(hit.point.x, hit.point.y),
                      std::abs(origin.Y() - hit.point.y));
  }
  return hits;
}

}  // namespace TambleEngine::DataType::Native
