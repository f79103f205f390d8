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

private:
  std::vector<HitData> FilterResults(const Vector2& origin) const;

  std::vector<Platform::Physics::RaycastHit> resultArray;
  Platform::Physics::QueryFilter contactFilter;
};

}  // namespace TambleEngine::DataType::Native
