#include <gtest/gtest.h>

#include <vector>

#include "photogeo/PhotoGeo/Preprocessing.h"
#include "tests/foundation/support/LogCapture.h"

namespace {

using TambleEngine::Edit::Modules::PhotoGeo::Core::Preprocessing;
using Platform::Render::Color;

std::vector<Color> Gradient(int width, int height) {
  std::vector<Color> pixels;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) pixels.push_back({x * 0.1f, y * 0.05f, 0.5f, 0.25f + x * 0.01f});
  }
  return pixels;
}

TEST(Preprocessing, KernelThatIsEvenOrTooSmallOnlyLogs) {
  for (int kernel : {4, 1, 2, 0, -3}) {
    TestSupport::LogCapture log;
    std::vector<Color> pixels = Gradient(5, 5);
    Preprocessing::Kuwahara(pixels, 5, 5, kernel);
    EXPECT_EQ(pixels, Gradient(5, 5)) << kernel;
    EXPECT_TRUE(log.Contains("KuwaharaFilter: Filter size not valid.", TambleEngine::Debug::LogType::Error)) << kernel;
  }
}

TEST(Preprocessing, FlatAreasStayAndAnEdgeStaysSharp) {
  // Left half black, right half white, 8 x 6; a box blur would grey the edge.
  const int width = 8;
  const int height = 6;
  std::vector<Color> pixels;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) pixels.push_back(x < 4 ? Color{0, 0, 0, 0.5f} : Color{1, 1, 1, 1});
  }
  const std::vector<Color> original = pixels;
  Preprocessing::Kuwahara(pixels, width, height, 3);
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    EXPECT_NEAR(pixels[i].r, original[i].r, 1e-6f) << i;
    EXPECT_NEAR(pixels[i].b, original[i].b, 1e-6f) << i;
    EXPECT_EQ(pixels[i].a, original[i].a) << i;
  }
}

TEST(Preprocessing, NoisyPixelIsSmoothedAway) {
  std::vector<Color> pixels(7 * 7, Color{0.4f, 0.4f, 0.4f, 1});
  pixels[3 + 3 * 7] = {1, 1, 1, 1};
  Preprocessing::Kuwahara(pixels, 7, 7, 5);
  // Every window around the bright pixel holds it, so its value is a mean
  // including it, but the pixel itself no longer stands out by 0.6.
  EXPECT_LT(pixels[3 + 3 * 7].r, 0.5f);
}

}  // namespace
