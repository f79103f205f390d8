// The engine-backed overlap queries over the game's physics world. Triggers
// are left out; the result buffer is reused by every query.
#pragma once

#include <vector>

#include "engine_objects/Overlap.h"
#include "platform/physics/Query.h"

namespace Platform::Physics {
class Collider;
}

namespace TambleEngine::DataType::Native {

class Overlap final : public DataType::Overlap {
public:
  Overlap();
  std::string_view FullClassName() const override { return "TambleEngine.DataType.Native.Overlap"; }

protected:
  std::vector<HitData> IOverlapBox(const Vector2& origin, const Vector2& extents, Layer layerMask) override;
  std::vector<HitData> IOverlapSphere(const Vector2& origin, float radius, Layer layerMask) override;
  void IOverlapBoxHits(Platform::Engine::Vec2 origin, Platform::Engine::Vec2 extents, Layer layerMask,
                       std::vector<HitData>& hits) override;
  void IOverlapSphereHits(Platform::Engine::Vec2 origin, float radius, Layer layerMask,
                          std::vector<HitData>& hits) override;

private:
  void FilterResults(std::vector<HitData>& hits) const;

  std::vector<Platform::Physics::Collider*> resultArray;
  Platform::Physics::QueryFilter contactFilter;
};

}  // namespace TambleEngine::DataType::Native
