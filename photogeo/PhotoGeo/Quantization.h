// Colour classification on the processor: every pixel goes to the layer of
// its nearest label colour in linear RGB.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/render/Vector.h"
#include "foundation/TypeName.h"

namespace TambleEngine::Edit::Modules::PhotoGeo::Core {

class Quantization {
public:
  static constexpr const char* kClassName =
      ::TambleEngine::Utility::TypeName<::TambleEngine::Edit::Modules::PhotoGeo::Core::Quantization>();

  // pixels: width x height, rows from the bottom; labels: the label colours
  // of each layer, by layer value. layerMap gets width x height values, row 0
  // at the top; the first of equally near labels wins, and with no labels
  // every pixel gets layer 0. Sizes that do not fit throw
  // std::invalid_argument.
  static void GenerateLayerMap(const std::vector<Platform::Render::Color>& pixels, int width, int height,
                               const std::vector<std::vector<Platform::Render::Color>>& labels,
                               std::vector<std::uint32_t>& layerMap);
};

}  // namespace TambleEngine::Edit::Modules::PhotoGeo::Core
