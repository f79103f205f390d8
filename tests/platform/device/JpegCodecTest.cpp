// JPEG pictures: rows stay bottom-up through a round trip, and bytes that
// are not an acceptable JPEG are refused.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/device/JpegCodec.h"

using Platform::Device::JpegCodec;

namespace {

// Bottom half red, top half blue, 8 x 8.
std::vector<std::uint8_t> TwoBands() {
  std::vector<std::uint8_t> rgba;
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      const bool bottom = y < 4;
      rgba.insert(rgba.end(), {static_cast<std::uint8_t>(bottom ? 250 : 0), 0,
                               static_cast<std::uint8_t>(bottom ? 0 : 250), 255});
    }
  }
  return rgba;
}

TEST(JpegCodecTest, RoundTripKeepsRowsFromTheBottom) {
  const auto rgba = TwoBands();
  const auto jpeg = JpegCodec::Encode(rgba.data(), rgba.size(), 8, 8, 100);
  ASSERT_TRUE(JpegCodec::IsJpeg(jpeg.data(), jpeg.size()));
  const auto decoded = JpegCodec::Decode(jpeg.data(), jpeg.size());
  ASSERT_TRUE(decoded);
  ASSERT_EQ(decoded->width, 8);
  ASSERT_EQ(decoded->height, 8);
  for (std::size_t i = 0; i < rgba.size(); ++i) EXPECT_LE(std::abs(decoded->rgba[i] - rgba[i]), 3) << i;
}

TEST(JpegCodecTest, RefusesWhatIsNotAnAcceptableJpeg) {
  const auto rgba = TwoBands();
  EXPECT_TRUE(JpegCodec::Encode(rgba.data(), rgba.size() - 1, 8, 8, 100).empty());
  EXPECT_TRUE(JpegCodec::Encode(rgba.data(), rgba.size(), 0, 8, 100).empty());

  auto jpeg = JpegCodec::Encode(rgba.data(), rgba.size(), 8, 8, 100);
  EXPECT_FALSE(JpegCodec::Decode(jpeg.data(), jpeg.size() / 2));
  const std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', 13, 10, 26, 10};
  EXPECT_FALSE(JpegCodec::Decode(png.data(), png.size()));
  // A header claiming 65535 x 65535 pixels is refused before decoding.
  for (std::size_t i = 0; i + 8 < jpeg.size(); ++i) {
    if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xC0) {
      jpeg[i + 5] = jpeg[i + 6] = jpeg[i + 7] = jpeg[i + 8] = 0xFF;
      break;
    }
  }
  EXPECT_FALSE(JpegCodec::Decode(jpeg.data(), jpeg.size()));
}

}  // namespace
