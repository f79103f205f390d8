/*
 * Checks how GenerateLayerMap gives each pixel the index of the label list holding its nearest
 * colour. Pixels go in bottom row first while the map comes out top row first, so expected maps
 * are flipped against the pixel literals.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <vector>

#include "photogeo/PhotoGeo/Quantization.h"

namespace {

using TambleEngine::Edit::Modules::PhotoGeo::Core::Quantization;
using Platform::Render::Color;

const Color kRed{1, 0, 0, 1};
const Color kDarkRed{0.6f, 0.1f, 0.1f, 1};
const Color kBlue{0, 0, 1, 1};
const Color kWhite{1, 1, 1, 1};

TEST(Quantization, EveryPixelGoesToTheLayerOfItsNearestLabel) {
  // 2 x 2, pixel rows from the bottom: bottom row red, white; top row blue, dark red.
  const std::vector<Color> pixels{kRed, kWhite, kBlue, kDarkRed};
  // Layer 2 wins through either of its two labels: red is nearest the first, dark red the second.
  const std::vector<std::vector<Color>> labels{{kWhite}, {kBlue}, {{0.9f, 0, 0, 1}, {0.5f, 0.1f, 0.1f, 1}}};
  std::vector<std::uint32_t> map;
  Quantization::GenerateLayerMap(pixels, 2, 2, labels, map);
  // Map rows from the top.
  EXPECT_EQ(map, (std::vector<std::uint32_t>{1, 2, 2, 0}));
}

TEST(Quantization, TiesGoToTheFirstLabelAndNoLabelsToLayerZero) {
  const std::vector<Color> pixels{kRed, kBlue};
  std::vector<std::uint32_t> map;
  Quantization::GenerateLayerMap(pixels, 2, 1, {{kWhite}, {kWhite}}, map);
  EXPECT_EQ(map, (std::vector<std::uint32_t>{0, 0}));
  // An empty list can never win, so the tie is between layers 1 and 2, even for red.
  Quantization::GenerateLayerMap(pixels, 2, 1, {{}, {kBlue}, {kBlue}}, map);
  EXPECT_EQ(map, (std::vector<std::uint32_t>{1, 1}));
  Quantization::GenerateLayerMap(pixels, 2, 1, {}, map);
  EXPECT_EQ(map, (std::vector<std::uint32_t>{0, 0}));
  EXPECT_THROW(Quantization::GenerateLayerMap(pixels, 3, 1, {}, map), std::invalid_argument);
}

}  // namespace
