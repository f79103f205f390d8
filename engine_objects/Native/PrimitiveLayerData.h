// A layer of one primitive shape of unit size (box, circle or capsule),
// placed and stretched by the layer's offset and scale.
#pragma once

#include "engine_objects/LayerData.h"

namespace TambleEngine::DataType::Native {

class PrimitiveLayerData final : public LayerData {
public:
  static constexpr const char* typeName = "TambleEngine.DataType.Native.PrimitiveLayerData";

  using LayerData::LayerData;
  std::string_view FullClassName() const override { return typeName; }
};

}  // namespace TambleEngine::DataType::Native
