// The engine-backed ray and circle casts over the game's physics world,
// nearest hit first. Triggers are left out; the hit buffer is reused by
// every cast.
#pragma once

#include <vector>

#include "engine_objects/Ray.h"
#include "platform/physics/Query.h"

namespace TambleEngine::DataType::Native {

class Ray final : public DataType::Ray {
public:
  Ray();
  std::string_view FullClassName() const override { return "TambleEngine.DataType.Native.Ray"; }

protected:
  std::vector<HitData> ICastRay(const Vector2& origin, const Vector2& direction, float distance,
                                Layer layerMask) override;
  std::vector<HitData> ICastCircle(const Vector2& origin, const Vector2& direction, float distance, float radius,
                                   Layer layerMask) override;

  void ICastRayHits(Platform::Engine::Vec2 origin, Platform::Engine::Vec2 direction, float distance, Layer layerMask,
                    std::vector<Hit>& hits) override;
  void ICastCircleHits(Platform::Engine::Vec2 origin, Platform::Engine::Vec2 direction, float distance, float radius,
                       Layer layerMask, std::vector<Hit>& hits) override;

private:
  // The hits of the last cast, nearest first.
  void FilterResults(Platform::Engine::Vec2 origin, std::vector<Hit>& hits) const;
  // The Part's form: a vector object for each hit's normal and point.
  static std::vector<HitData> ToHitData(const std::vector<Hit>& hits);

  std::vector<Hit> hitBuffer;

  std::vector<Platform::Physics::RaycastHit> resultArray;
  Platform::Physics::QueryFilter contactFilter;
};

}  // namespace TambleEngine::DataType::Native
