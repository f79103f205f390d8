#include "engine_objects/Native/Overlap.h"

#include "engine_objects/Native/QueryHits.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/physics/World.h"

namespace TambleEngine::DataType::Native {

Overlap::Overlap() { resultArray.reserve(QueryHits::resultArrayLength); }

std::vector<Overlap::HitData> Overlap::IOverlapBox(const Vector2& origin, const Vector2& extents, Layer layerMask) {
  contactFilter = QueryHits::Filter(layerMask);
  Platform::Physics::Rigidbody2D::SimulationWorld().OverlapBox({origin.X(), origin.Y()}, {extents.X(), extents.Y()},
                                                              contactFilter, resultArray);
  return FilterResults();
}

std::vector<Overlap::HitData> Overlap::IOverlapSphere(const Vector2& origin, float radius, Layer layerMask) {
  contactFilter = QueryHits::Filter(layerMask);
  Platform::Physics::Rigidbody2D::SimulationWorld().OverlapCircle({origin.X(), origin.Y()}, radius, contactFilter,
                                                                 resultArray);
  return FilterResults();
}

std::vector<Overlap::HitData> Overlap::FilterResults() const {
  const std::size_t count = QueryHits::CappedCount(resultArray.size(), FullClassName());
  std::vector<HitData> hits;
  hits.reserve(count);
  for (std::size_t i = 0; i < count; ++i) hits.emplace_back(QueryHits::FindIdentifier(*resultArray[i]));
  return hits;
}

}  // namespace TambleEngine::DataType::Native
