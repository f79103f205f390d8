#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "photogeo/PhotoGeo/QuantizationGPU.h"
#include "photogeo/support/GraphicsFixture.h"
#include "platform/render/Texture2D.h"

namespace {

using TambleEngine::Edit::Modules::PhotoGeo::Core::QuantizationGPU;
using Platform::Render::Color;

constexpr std::uint32_t kNone = 0xFFFFFFFFu;

// Rows of digits, top row first; '.' is no layer.
std::vector<std::uint32_t> Map(const std::vector<std::string>& rows) {
  std::vector<std::uint32_t> map;
  for (const auto& row : rows) {
    for (char c : row) map.push_back(c == '.' ? kNone : static_cast<std::uint32_t>(c - '0'));
  }
  return map;
}

TEST(QuantizationGPULayerMaps, CountMapGivesEveryPixelItsRegionSize) {
  EXPECT_EQ(QuantizationGPU::GetCountMap(2, 2, Map({"11", "11"})), (std::vector<std::int32_t>{4, 4, 4, 4}));
  EXPECT_EQ(QuantizationGPU::GetCountMap(3, 3, Map({"121", "212", "121"})), std::vector<std::int32_t>(9, 1));
  // Regions join through edges only, not across the row ends.
  EXPECT_EQ(QuantizationGPU::GetCountMap(4, 3, Map({"1122", "1.22", "3331"})),
            (std::vector<std::int32_t>{3, 3, 4, 4, 3, 1, 4, 4, 3, 3, 3, 1}));
  EXPECT_TRUE(QuantizationGPU::GetCountMap(0, 0, {}).empty());
}

TEST(QuantizationGPULayerMaps, SmallRegionsTakeTheNearestLargeRegion) {
  // The lone 2 lies inside a region of 1s.
  auto map = Map({"111", "121", "111"});
  auto& result = QuantizationGPU::MorphLayerMap(3, 3, 2, map, QuantizationGPU::GetCountMap(3, 3, map));
  EXPECT_EQ(&result, &map);
  EXPECT_EQ(map, Map({"111", "111", "111"}));

  // The small 3s go to the region nearer each of them; the middle one is as
  // near to both and goes to the larger.
  map = Map({"111133322222"});
  QuantizationGPU::MorphLayerMap(12, 1, 4, map, QuantizationGPU::GetCountMap(12, 1, map));
  EXPECT_EQ(map, Map({"111112222222"}));
}

TEST(QuantizationGPULayerMaps, AmongEquallyNearRegionsTheLargestWins) {
  auto map = Map({"11.222", "11.222"});
  QuantizationGPU::MorphLayerMap(6, 2, 3, map, QuantizationGPU::GetCountMap(6, 2, map));
  EXPECT_EQ(map, Map({"112222", "112222"}));
}

TEST(QuantizationGPULayerMaps, WithoutALargeRegionPixelsKeepTheirValues) {
  auto map = Map({"12", "34"});
  QuantizationGPU::MorphLayerMap(2, 2, 5, map, QuantizationGPU::GetCountMap(2, 2, map));
  EXPECT_EQ(map, Map({"12", "34"}));
}

TEST(QuantizationGPULayerMaps, SizesThatDoNotFitAreRefused) {
  auto map = Map({"11"});
  EXPECT_THROW(QuantizationGPU::GetCountMap(3, 1, map), std::invalid_argument);
  EXPECT_THROW(QuantizationGPU::MorphLayerMap(2, 1, 1, map, {1}), std::invalid_argument);
}

// On the one graphics context the program's pipeline suites share.
class LayerTexture : public PhotoPipelineTest::GraphicsFixture {};

TEST_F(LayerTexture, MapIsWrittenIntoTheRedChannelWithRowsFlipped) {
  // 1 wide, 2 high: the top row of the map is the last pixel row.
  std::vector<Color> pixels{{0.2f, 0.3f, 0.4f, 0.5f}, {0.6f, 0.7f, 0.8f, 1.0f}};
  Platform::Render::Texture2D texture(1, 2);
  QuantizationGPU::GetLayerTexture(pixels, 1, 2, {kNone, 254}, texture);
  EXPECT_FLOAT_EQ(pixels[0].r, 254 / 255.0f);
  EXPECT_FLOAT_EQ(pixels[1].r, 1.0f);
  EXPECT_FLOAT_EQ(pixels[1].g, 0.7f);
  const auto uploaded = texture.ReadBackPixels();
  ASSERT_EQ(uploaded.size(), 2u);
  EXPECT_EQ(uploaded[0], (Platform::Render::Color32{254, 77, 102, 128}));
  EXPECT_EQ(uploaded[1], (Platform::Render::Color32{255, 179, 204, 255}));
  EXPECT_TRUE(texture.IsReadable());

  Platform::Render::Texture2D wrongSize(2, 1);
  EXPECT_THROW(QuantizationGPU::GetLayerTexture(pixels, 1, 2, {0, 0}, wrongSize), std::invalid_argument);
}

}  // namespace
