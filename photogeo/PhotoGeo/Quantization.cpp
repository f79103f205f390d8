/*
 * Assigns each pixel a layer by exhaustive search: its colour is compared with every label of
 * every layer, and the index of the layer that owns the closest one is stored. Both sides are
 * converted to linear RGB first, and the rows are flipped on the way into the map.
 */
#include "photogeo/PhotoGeo/Quantization.h"

#include <limits>
#include <stdexcept>
#include <string>

#include "photogeo/PhotoGeo/Utl.h"

namespace TambleEngine::Edit::Modules::PhotoGeo::Core {
namespace {

Utl::Vector3 LinearRgb(const Platform::Render::Color& color) { return Utl::ToLinear(Utl::Vector3{color.r, color.g, color.b}); }

}  // namespace

void Quantization::GenerateLayerMap(const std::vector<Platform::Render::Color>& pixels, int width, int height,
                                    const std::vector<std::vector<Platform::Render::Color>>& labels,
                                    std::vector<std::uint32_t>& layerMap) {
  if (width < 0 || height < 0 ||
      pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
    throw std::invalid_argument(std::string(kClassName) + ".GenerateLayerMap: The array does not hold width x height pixels.");
  }
  // Converted once up front, because the loop below goes over all labels again for each pixel.
  std::vector<std::vector<Utl::Vector3>> linearLabels;
  linearLabels.reserve(labels.size());
  for (const auto& layer : labels) {
    auto& linear = linearLabels.emplace_back();
    linear.reserve(layer.size());
    for (const auto& color : layer) linear.push_back(LinearRgb(color));
  }
  layerMap.assign(pixels.size(), 0);
  const auto stride = static_cast<std::size_t>(width);
  for (int i = 0; i < height; ++i) {
    // Map row i reads picture row height - 1 - i, so with height 4 row 0 comes from row 3.
    const std::size_t row = static_cast<std::size_t>(height - 1 - i) * stride;
    for (std::size_t j = 0; j < stride; ++j) {
      const Utl::Vector3 color = LinearRgb(pixels[row + j]);
      double best = std::numeric_limits<double>::max();
      std::uint32_t layer = 0;
      for (std::size_t l = 0; l < linearLabels.size(); ++l) {
        for (const Utl::Vector3& label : linearLabels[l]) {
          const double distance = Utl::EuclideanDistanceSqr(color, label);
          // A distance that is not a number fails this comparison and leaves the choice as it was.
          if (distance < best) {
            best = distance;
            layer = static_cast<std::uint32_t>(l);
          }
        }
      }
      layerMap[static_cast<std::size_t>(i) * stride + j] = layer;
    }
  }
}

}  // namespace TambleEngine::Edit::Modules::PhotoGeo::Core
