// The layer map from a read-back's bytes against the one from its colours:
// the same map for every red value, the rows flipped alike, and the same
// refusal of a short pixel array.
#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <vector>

#include "photogeo/PhotoGeo/QuantizationGPU.h"
#include "platform/render/Texture2D.h"

namespace {

using Platform::Render::Color;
using Platform::Render::Color32;
using TambleEngine::Edit::Modules::PhotoGeo::Core::QuantizationGPU;

TEST(LayerMapFromBytes, EqualsTheMapFromColoursForEveryRedValue) {
  // 256 wide and 3 high: row i (from the bottom) holds the reds shifted by i.
  constexpr int kWidth = 256;
  constexpr int kHeight = 3;
  std::vector<Color32> bytes;
  std::vector<Color> colours;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const auto red = static_cast<std::uint8_t>((x + 37 * y) % 256);
      bytes.push_back(Color32{red, 9, 200, 255});
      colours.push_back(Color{red / 255.0f, 9 / 255.0f, 200 / 255.0f, 1.0f});
    }
  }
  std::vector<std::uint32_t> fromBytes;
  std::vector<std::uint32_t> fromColours;
  QuantizationGPU::GetLayerMap(bytes, kWidth, kHeight, fromBytes);
  QuantizationGPU::GetLayerMap(colours, kWidth, kHeight, fromColours);
  EXPECT_EQ(fromBytes, fromColours);
  // Row 0 of the map is the top row; full red is no layer.
  EXPECT_EQ(fromBytes[0], static_cast<std::uint32_t>(2 * 37));
  EXPECT_EQ(fromBytes[static_cast<std::size_t>(2 * kWidth + 255)], 0xFFFFFFFFu);
  EXPECT_EQ(fromBytes[static_cast<std::size_t>(2 * kWidth + 254)], 254u);

  EXPECT_THROW(QuantizationGPU::GetLayerMap(std::vector<Color32>(3), 2, 2, fromBytes), std::invalid_argument);
}

}  // namespace
