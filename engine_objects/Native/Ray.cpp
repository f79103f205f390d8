/*
 * Casts rays and circles through the simulation world and reports what they hit. A cast sets the
 * filter, lets the physics fill resultArray and converts that array into the caller's hit list.
 * The vector-object forms take the same path into the object's own hitBuffer and then build
 * records from it, so both forms share one cap and one order.
 */
#include "engine_objects/Native/Ray.h"

#include <cmath>

#include "engine_objects/Creator.h"
#include "engine_objects/Native/QueryHits.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/physics/World.h"

namespace TambleEngine::DataType::Native {

Ray::Ray() {
  resultArray.reserve(QueryHits::resultArrayLength);
  hitBuffer.reserve(QueryHits::resultArrayLength);
}

std::vector<Ray::HitData> Ray::ICastRay(const Vector2& origin, const Vector2& direction, float distance,
                                        Layer layerMask) {
  // hitBuffer is overwritten by the next cast of this form, so its hits are copied into records
  // before returning.
  ICastRayHits({origin.X(), origin.Y()}, {direction.X(), direction.Y()}, distance, layerMask, hitBuffer);
  return ToHitData(hitBuffer);
}

std::vector<Ray::HitData> Ray::ICastCircle(const Vector2& origin, const Vector2& direction, float distance,
                                           float radius, Layer layerMask) {
  ICastCircleHits({origin.X(), origin.Y()}, {direction.X(), direction.Y()}, distance, radius, layerMask, hitBuffer);
  return ToHitData(hitBuffer);
}

void Ray::ICastRayHits(Platform::Engine::Vec2 origin, Platform::Engine::Vec2 direction, float distance, Layer layerMask,
                       std::vector<Hit>& hits) {
  contactFilter = QueryHits::Filter(layerMask);
  Platform::Physics::Rigidbody2D::SimulationWorld().Raycast(origin, direction, distance, contactFilter, resultArray);
  FilterResults(origin, hits);
}

void Ray::ICastCircleHits(Platform::Engine::Vec2 origin, Platform::Engine::Vec2 direction, float distance, float radius,
                          Layer layerMask, std::vector<Hit>& hits) {
  contactFilter = QueryHits::Filter(layerMask);
  Platform::Physics::Rigidbody2D::SimulationWorld().CircleCast(origin, radius, direction, distance, contactFilter,
                                                               resultArray);
  FilterResults(origin, hits);
}

void Ray::FilterResults(Platform::Engine::Vec2 origin, std::vector<Hit>& hits) const {
  // The hits come nearest first and keep that order, so the cap drops the farthest ones.
  const std::size_t count = QueryHits::CappedCount(resultArray.size(), FullClassName());
  hits.clear();
  for (std::size_t i = 0; i < count; ++i) {
    const Platform::Physics::RaycastHit& hit = resultArray[i];
    // The last value is the vertical gap between the cast's origin and the hit point, without
    // sign: origin y 5 and hit y 2 give 3, and so do 2 and 5. For a circle cast it is still
    // measured from the origin, not from the circle's edge.
    hits.emplace_back(QueryHits::FindIdentifier(*hit.collider), hit.distance, hit.normal, hit.point,
                      std::abs(origin.y - hit.point.y));
  }
}

std::vector<Ray::HitData> Ray::ToHitData(const std::vector<Hit>& hits) {
  std::vector<HitData> records;
  records.reserve(hits.size());
  for (const Hit& hit : hits) {
    records.emplace_back(hit.identifier, hit.distance, Creator::Vector2(hit.normal.x, hit.normal.y),
                         Creator::Vector2(hit.point.x, hit.point.y), hit.distanceY);
  }
  return records;
}

}  // namespace TambleEngine::DataType::Native
