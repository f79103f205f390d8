// A layer of traced outlines: closed paths of points in the sheet's local
// units. Each outline is stored as one blob of little-endian float pairs
// (8 bytes per point, no header); older documents hold them inline.
#pragma once

#include <vector>

#include "engine_objects/LayerData.h"
#include "platform/physics/Vec2.h"

namespace TambleEngine::DataType::Native {

class OutlineLayerData final : public LayerData {
public:
  using Point = Platform::Physics::Vec2;
  using Outlines = std::vector<std::vector<Point>>;

  static constexpr const char* typeName = "TambleEngine.DataType.Native.OutlineLayerData";

  OutlineLayerData(bool trigger, Mode mode, Outlines outlines, std::unique_ptr<Vector2> offset,
                   std::unique_ptr<Vector2> scale);

  const Outlines& GetOutlines() const { return outlines; }
  // Whether some outline has a point.
  bool HasPoints() const;

  // The base keys, then "binaryOutlines": one blob reference per outline.
  using SuperDataType::Deserialize;
  using SuperDataType::Serialize;
  Json Serialize(BinaryCollection& collection) override;
  // "outlines" (inline) wins over "binaryOutlines". A blob that is not a
  // whole number of points is left out with a warning before it is read; one
  // the collection cannot serve gives an empty outline.
  void Deserialize(const Json& token, BinaryCollection& collection) override;
  std::string_view FullClassName() const override { return typeName; }

private:
  Outlines outlines;
};

}  // namespace TambleEngine::DataType::Native
