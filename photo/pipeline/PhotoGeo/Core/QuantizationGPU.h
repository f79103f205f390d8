// Colour classification of the layer texture on the graphics card, the
// passes that edit the layer texture in place, and the layer map read from
// it.
#pragma once

// Classification, the in-place passes and the exchange buffer.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/render/Texture2D.h"
#include "platform/render/Vector.h"

namespace Platform::Render {
class Material;
class Mesh;
class RenderTexture;
class Texture;
class Texture2D;
}  // namespace Platform::Render

namespace TambleEngine::DataType {
class Quad;
}

namespace TambleEngine::Utility::Native {
class MeshRenderPass;
}

namespace TambleEngine::Edit::Modules::PhotoGeo::Core {

class QuantizationGPU {
public:
  static constexpr const char* kClassName = "TambleEngine.Edit.Modules.PhotoGeo.Core.QuantizationGPU";

  // Classification, the in-place passes and the exchange buffer.

  // Layer maps on the processor: region sizes, small-region removal and the
  // layer texture written back from a map.
  // Layer maps are row-major, row 0 the top row, 0xFFFFFFFF for no layer;
  // pixel arrays run from the bottom row up. Sizes that do not fit
  // width x height throw std::invalid_argument.

  // Writes the map into the red channel of pixels (1 for no layer, value /
  // 255 otherwise), the other channels kept, then uploads pixels into
  // texture without mipmaps. texture must be readable and width x height.
  static void GetLayerTexture(std::vector<Platform::Render::Color>& pixels, int width, int height,
                              const std::vector<std::uint32_t>& layerMap, Platform::Render::Texture2D& texture);
  // The size of every pixel's region: pixels of one value joined through
  // their four edge neighbours.
  static std::vector<std::int32_t> GetCountMap(int width, int height, const std::vector<std::uint32_t>& layerMap);
  // Every pixel of a region below threshold pixels takes the value of the
  // nearest pixel of a region of at least threshold pixels (among equally
  // near ones, the largest region). A pixel with no such region in reach
  // keeps its value. Changes layerMap in place and returns it.
  static std::vector<std::uint32_t>& MorphLayerMap(int width, int height, int threshold,
                                                  std::vector<std::uint32_t>& layerMap,
                                                  const std::vector<std::int32_t>& countMap);

  class CoordinateSystem;
};

}  // namespace TambleEngine::Edit::Modules::PhotoGeo::Core
