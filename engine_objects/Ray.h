// What a ray or a moving circle hits, answered as guids with lazily resolved
// tags and instances, nearest first. A process-wide singleton behind static
// operations; the engine-backed class does the casting. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine_objects/HitRecord.h"
#include "engine_objects/QueryService.h"
#include "engine_objects/Vector2.h"
#include "platform/engine/Vec.h"

namespace TambleEngine::DataType {

class Ray : public QueryService {
public:
  class HitData : public HitRecord {
  public:
    HitData(std::uint32_t initialIdentifier, float initialDistance, std::unique_ptr<Vector2> initialNormal,
            std::unique_ptr<Vector2> initialPoint, float initialDistanceY)
        : HitRecord(initialIdentifier),
          distance(initialDistance),
          distanceY(initialDistanceY),
          normal(std::move(initialNormal)),
          point(std::move(initialPoint)) {}

    // Along the cast, as the physics reports it (0 for a cast that starts inside).
    float distance;
    // |origin.y - point.y|.
    float distanceY;
    std::unique_ptr<Vector2> normal;
    // In world space.
    std::unique_ptr<Vector2> point;
  };

  // The same hit with its vectors as plain values, for callers that cast on
  // every play tick.
  class Hit : public HitRecord {
  public:
    Hit(std::uint32_t hitIdentifier, float hitDistance, Platform::Engine::Vec2 hitNormal,
        Platform::Engine::Vec2 hitPoint, float hitDistanceY)
        : HitRecord(hitIdentifier),
          distance(hitDistance),
          distanceY(hitDistanceY),
          normal(hitNormal),
          point(hitPoint) {}

    float distance;
    float distanceY;
    Platform::Engine::Vec2 normal;
    Platform::Engine::Vec2 point;
  };

  // Made through the factory on first use; lives for the whole run.
  static Ray& Instance();
  // The layer mask is a bit set of physics layers.
  static std::vector<HitData> CastRay(const Vector2& origin, const Vector2& direction, float distance, Layer layerMask) {
    return Instance().ICastRay(origin, direction, distance, layerMask);
  }
  static std::vector<HitData> CastCircle(const Vector2& origin, const Vector2& direction, float distance, float radius,
                                         Layer layerMask) {
    return Instance().ICastCircle(origin, direction, distance, radius, layerMask);
  }

  // The casts into the caller's list (emptied first, nearest hit first): a
  // list kept between casts allocates nothing once it is large enough.
  static void CastRay(Platform::Engine::Vec2 origin, Platform::Engine::Vec2 direction, float distance, Layer layerMask,
                      std::vector<Hit>& hits) {
    Instance().ICastRayHits(origin, direction, distance, layerMask, hits);
  }
  static void CastCircle(Platform::Engine::Vec2 origin, Platform::Engine::Vec2 direction, float distance, float radius,
                         Layer layerMask, std::vector<Hit>& hits) {
    Instance().ICastCircleHits(origin, direction, distance, radius, layerMask, hits);
  }

  std::string_view FullClassName() const override { return "TambleEngine.DataType.Ray"; }

protected:
  virtual void ICastRayHits(Platform::Engine::Vec2 origin, Platform::Engine::Vec2 direction, float distance,
                            Layer layerMask, std::vector<Hit>& hits) = 0;
  virtual void ICastCircleHits(Platform::Engine::Vec2 origin, Platform::Engine::Vec2 direction, float distance,
                               float radius, Layer layerMask, std::vector<Hit>& hits) = 0;
  virtual std::vector<HitData> ICastRay(const Vector2& origin, const Vector2& direction, float distance,
                                        Layer layerMask) = 0;
  virtual std::vector<HitData> ICastCircle(const Vector2& origin, const Vector2& direction, float distance,
                                           float radius, Layer layerMask) = 0;
};

}  // namespace TambleEngine::DataType
