// Which game objects overlap a box or a circle, answered as guids with
// lazily resolved tags and instances. A process-wide singleton behind static
// operations; the engine-backed class does the asking. Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "engine_objects/HitRecord.h"
#include "engine_objects/QueryService.h"
#include "engine_objects/Vector2.h"
#include "platform/engine/Vec.h"

namespace TambleEngine::DataType {

class Overlap : public QueryService {
public:
  class HitData : public HitRecord {
  public:
    explicit HitData(std::uint32_t initialIdentifier) : HitRecord(initialIdentifier) {}
  };

  // Made through the factory on first use; lives for the whole run.
  static Overlap& Instance();
  // extents is the box's full width and height; the layer mask is a bit set of physics layers.
  static std::vector<HitData> OverlapBox(const Vector2& origin, const Vector2& extents, Layer layerMask) {
    return Instance().IOverlapBox(origin, extents, layerMask);
  }
  static std::vector<HitData> OverlapSphere(const Vector2& origin, float radius, Layer layerMask) {
    return Instance().IOverlapSphere(origin, radius, layerMask);
  }

  // The same queries into the caller's list (emptied first): a list kept
  // between queries allocates nothing once it is large enough.
  static void OverlapBox(Platform::Engine::Vec2 origin, Platform::Engine::Vec2 extents, Layer layerMask,
                         std::vector<HitData>& hits) {
    Instance().IOverlapBoxHits(origin, extents, layerMask, hits);
  }
  static void OverlapSphere(Platform::Engine::Vec2 origin, float radius, Layer layerMask, std::vector<HitData>& hits) {
    Instance().IOverlapSphereHits(origin, radius, layerMask, hits);
  }

  std::string_view FullClassName() const override { return "TambleEngine.DataType.Overlap"; }

protected:
  virtual void IOverlapBoxHits(Platform::Engine::Vec2 origin, Platform::Engine::Vec2 extents, Layer layerMask,
                               std::vector<HitData>& hits) = 0;
  virtual void IOverlapSphereHits(Platform::Engine::Vec2 origin, float radius, Layer layerMask,
                                  std::vector<HitData>& hits) = 0;
  virtual std::vector<HitData> IOverlapBox(const Vector2& origin, const Vector2& extents, Layer layerMask) = 0;
  virtual std::vector<HitData> IOverlapSphere(const Vector2& origin, float radius, Layer layerMask) = 0;
};

}  // namespace TambleEngine::DataType
