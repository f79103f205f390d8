// A sheet's collision geometry: one layer-data entry per sheet layer, in the
// sheet's layer order (an entry's position is its layer index), plus flags
// for the whole sheet. Stored as JSON with each outline as a blob. A document
// with more than maxLayerCount entries is refused; game objects keep one
// collider client per layer.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "engine_objects/LayerData.h"
#include "engine_objects/SuperDataType.h"
#include "engine_objects/Vector2.h"

namespace TambleEngine::DataType {

class Geometry : public SuperDataType {
public:
  using SuperDataType::Deserialize;
  using SuperDataType::Serialize;
  using LayerDataList = std::vector<std::unique_ptr<LayerData>>;

  static constexpr std::size_t maxLayerCount = 10;

  Geometry() = default;
  // The list becomes the geometry's own.
  explicit Geometry(LayerDataList initialLayerDataList) : layerDataList(std::move(initialLayerDataList)) {}

  std::size_t GetLayerCount() const { return layerDataList.size(); }
  const LayerDataList& GetLayerDataList() const { return layerDataList; }
  LayerDataList& GetLayerDataList() { return layerDataList; }
  // A new vector of the largest collider size built so far; (0, 0) before.
  std::unique_ptr<Vector2> GetLocalBoundSize() const;

  Vector2* GetCenterOffset() const { return centerOffset.get(); }
  void SetCenterOffset(std::unique_ptr<Vector2> offset) { centerOffset = std::move(offset); }
  Vector2* GetScaleMultiplier() const { return scaleMultiplier.get(); }
  void SetScaleMultiplier(std::unique_ptr<Vector2> scale) { scaleMultiplier = std::move(scale); }
  bool GetOneway() const { return oneway; }
  void SetOneway(bool value) { oneway = value; }
  bool GetLineRenderer() const { return lineRenderer; }
  void SetLineRenderer(bool value) { lineRenderer = value; }

  // {"geometry", "scaleMultiplier"?, "centerOffset"?, "lineRenderer", "oneway"}.
  Json Serialize(BinaryCollection& collection) override;
  // Appends the stored entries (more than maxLayerCount in all fail the read
  // before any is made). A missing "lineRenderer" reads as true. A bad entry
  // fails the whole read with an exception.
  void Deserialize(const Json& token, BinaryCollection& collection) override;
  void Destroy() override { Clear(); }
  // The colliders built from a geometry belong to their game object.
  void Clear() override {}

protected:
  std::unique_ptr<Vector2> centerOffset;
  std::unique_ptr<Vector2> scaleMultiplier;
  bool oneway = false;
  bool lineRenderer = false;
  LayerDataList layerDataList;
  std::unique_ptr<Vector2> boundSize;
};

}  // namespace TambleEngine::DataType
