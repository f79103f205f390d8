// The median passes against a median of nine computed here, with the border
// mirrored: every byte of random images of odd sizes, of a single row or
// column, and over several passes in a row, so that any faster form of the
// passes keeps exactly the median.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "photogeo/EdgeDetectionGPU/Interface.h"
#include "support/EdgeDetectionFixture.h"

namespace {

using namespace EdgeDetectionTest;

// Four channels of bytes, rows from the bottom.
struct Bytes {
  int width = 0;
  int height = 0;
  std::vector<std::array<int, 4>> texels;

  const std::array<int, 4>& At(int x, int y) const {
    // The shaders' mirror: one step past the border reads the border pixel.
    const auto mirror = [](int p, int size) {
      return std::clamp(p < 0 ? -p - 1 : p >= size ? 2 * size - 1 - p : p, 0, size - 1);
    };
    return texels[static_cast<std::size_t>(mirror(y, height)) * width + mirror(x, width)];
  }
};

Bytes MedianOf(const Bytes& image) {
  Bytes result{image.width, image.height, image.texels};
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      for (int c = 0; c < 4; ++c) {
        std::array<int, 9> values{};
        int n = 0;
        for (int dy = -1; dy <= 1; ++dy) {
          for (int dx = -1; dx <= 1; ++dx) values[n++] = image.At(x + dx, y + dy)[c];
        }
        std::nth_element(values.begin(), values.begin() + 4, values.end());
        result.texels[static_cast<std::size_t>(y) * image.width + x][c] = values[4];
      }
    }
  }
  return result;
}

class EdgeDetectionGPUMedianTest : public EdgeDetectionFixture {
protected:
  void TearDown() override {
    pair.Clear();
    EdgeDetectionFixture::TearDown();
  }

  // Random bytes, few of them distinct, so that the nine values often tie.
  static Bytes Random(int width, int height, unsigned seed, int levels) {
    Bytes image{width, height, {}};
    for (int i = 0; i < width * height; ++i) {
      std::array<int, 4> texel{};
      for (int& channel : texel) {
        seed = seed * 1103515245u + 12345u;
        channel = static_cast<int>((seed >> 16) % static_cast<unsigned>(levels)) * (255 / (levels - 1));
      }
      image.texels.push_back(texel);
    }
    return image;
  }

  static Picture ToPicture(const Bytes& image) {
    Picture picture(image.width, image.height, Color::White());
    for (std::size_t i = 0; i < image.texels.size(); ++i) {
      const auto& t = image.texels[i];
      picture.pixels[i] = {t[0] / 255.0f, t[1] / 255.0f, t[2] / 255.0f, t[3] / 255.0f};
    }
    return picture;
  }

  static int Byte(float value) { return static_cast<int>(value * 255.0f + 0.5f); }

  Utility::SwapTexture pair;
};

TEST_F(EdgeDetectionGPUMedianTest, PassesGiveTheMedianOfNineOfEveryChannel) {
  struct Case {
    int width;
    int height;
    int levels;
    int passes;
  };
  const Case cases[] = {
      {37, 23, 256, 1}, {37, 23, 3, 1}, {1, 9, 256, 1}, {11, 1, 4, 1}, {1, 1, 256, 1}, {2, 3, 256, 1}, {29, 17, 5, 4},
  };
  unsigned seed = 7;
  for (const Case& c : cases) {
    const std::string label =
        std::to_string(c.width) + " x " + std::to_string(c.height) + ", " + std::to_string(c.levels) + " levels";
    const Bytes input = Random(c.width, c.height, seed++, c.levels);
    Bytes expected = input;
    for (int i = 0; i < c.passes; ++i) expected = MedianOf(expected);
    const auto photo = Upload(ToPicture(input));

    pair.Update(photo, 2);
    for (int i = 0; i < c.passes; ++i) Interface::MedianPacked(pair);
    const std::vector<Color> packed = Read(pair.Source());
    pair.Update(photo, 2);
    for (int i = 0; i < c.passes; ++i) Interface::Median(pair);
    const std::vector<Color> single = Read(pair.Source());

    ASSERT_EQ(packed.size(), expected.texels.size()) << label;
    ASSERT_EQ(single.size(), expected.texels.size()) << label;
    int wrongPacked = 0;
    int wrongSingle = 0;
    for (std::size_t i = 0; i < packed.size(); ++i) {
      const auto& e = expected.texels[i];
      const Color& p = packed[i];
      wrongPacked += Byte(p.r) == e[0] && Byte(p.g) == e[1] && Byte(p.b) == e[2] && Byte(p.a) == e[3] ? 0 : 1;
      // The single-channel form: the red median as an intensity image.
      const Color& s = single[i];
      wrongSingle += Byte(s.r) == e[0] && Byte(s.g) == e[0] && Byte(s.b) == e[0] && Byte(s.a) == 255 ? 0 : 1;
    }
    EXPECT_EQ(wrongPacked, 0) << label;
    EXPECT_EQ(wrongSingle, 0) << label;
  }
}

}  // namespace
