/*
 * Runs box and circle overlap queries in the simulation world and turns the colliders found into
 * game object identifiers. The vector-object forms unpack their coordinates and go through the
 * hit-list forms, which set the filter, fill the shared result buffer and convert it at once.
 * Since buffer and filter belong to the object, one query must be converted before the next
 * begins.
 */
#include "engine_objects/Native/Overlap.h"

#include "engine_objects/Native/QueryHits.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/physics/World.h"

namespace TambleEngine::DataType::Native {

Overlap::Overlap() { resultArray.reserve(QueryHits::resultArrayLength); }

std::vector<Overlap::HitData> Overlap::IOverlapBox(const Vector2& origin, const Vector2& extents, Layer layerMask) {
  std::vector<HitData> hits;
  IOverlapBoxHits({origin.X(), origin.Y()}, {extents.X(), extents.Y()}, layerMask, hits);
  return hits;
}

std::vector<Overlap::HitData> Overlap::IOverlapSphere(const Vector2& origin, float radius, Layer layerMask) {
  std::vector<HitData> hits;
  IOverlapSphereHits({origin.X(), origin.Y()}, radius, layerMask, hits);
  return hits;
}

void Overlap::IOverlapBoxHits(Platform::Engine::Vec2 origin, Platform::Engine::Vec2 extents, Layer layerMask,
                              std::vector<HitData>& hits) {
  contactFilter = QueryHits::Filter(layerMask);
  Platform::Physics::Rigidbody2D::SimulationWorld().OverlapBox(origin, extents, contactFilter, resultArray);
  FilterResults(hits);
}

void Overlap::IOverlapSphereHits(Platform::Engine::Vec2 origin, float radius, Layer layerMask,
                                 std::vector<HitData>& hits) {
  contactFilter = QueryHits::Filter(layerMask);
  Platform::Physics::Rigidbody2D::SimulationWorld().OverlapCircle(origin, radius, contactFilter, resultArray);
  FilterResults(hits);
}

void Overlap::FilterResults(std::vector<HitData>& hits) const {
  const std::size_t count = QueryHits::CappedCount(resultArray.size(), FullClassName());
  hits.clear();
  hits.reserve(count);
  // Each collider gives its own hit, so an object with two overlapped colliders is listed twice,
  // and a collider without a linked object still takes a place with noIdentifier.
  for (std::size_t i = 0; i < count; ++i) hits.emplace_back(QueryHits::FindIdentifier(*resultArray[i]));
}

}  // namespace TambleEngine::DataType::Native
