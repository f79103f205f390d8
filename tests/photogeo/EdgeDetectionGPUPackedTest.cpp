// The packed gradient image (red, green, blue and grey through each pass at
// once) against the same image made channel by channel: every byte of the
// two must agree, for the pipeline's selection and for others, with both
// kernels, with and without blur, and on colours where the channels tie.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "photogeo/EdgeDetectionGPU/Interface.h"
#include "support/EdgeDetectionFixture.h"

namespace {

using namespace EdgeDetectionTest;

// Compares the two forms by running both over the same photo into separate outputs. The swap pair
// is a member, so the runs share it, and Gradient sizes it again before each one.
class EdgeDetectionGPUPackedTest : public EdgeDetectionFixture {
protected:
  void TearDown() override {
    // The pair gives up its textures before the base fixture takes its own state down, so this
    // order matters.
    pair.Clear();
    EdgeDetectionFixture::TearDown();
  }

  // Coloured strokes of several contrasts on grainy paper; grey strokes make
  // the channels' magnitudes tie, coloured ones make them differ.
  static Picture Drawing() {
    const int width = 64;
    const int height = 48;
    Picture picture(width, height, Color::White());
    // A fixed seed makes the grain identical on every run. The generator relies on unsigned
    // wrap-around, so the type must stay unsigned.
    unsigned noise = 99;
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        noise = noise * 1103515245u + 12345u;
        // The grain runs from 0 to 31 / 255, about 0.12. Red therefore peaks near 0.92 and no
        // channel reaches 1, where clipping would flatten the noise.
        const float grain = static_cast<float>((noise >> 16) & 31u) / 255.0f;
        picture.At(x, y) = {0.86f + grain * 0.5f, 0.84f + grain * 0.4f, 0.80f + grain * 0.3f, 1};
      }
    }
    picture.FillRect(6, 6, 30, 12, Color{0.1f, 0.1f, 0.1f, 1});
    picture.FillRect(36, 4, 42, 40, Color{0.9f, 0.2f, 0.2f, 1});
    picture.FillRect(10, 24, 34, 30, Color{0.2f, 0.7f, 0.3f, 1});
    picture.FillRect(44, 20, 60, 26, Color{0.3f, 0.3f, 0.9f, 1});
    // Scattered single dots, drawn last so that they also cut into the strokes. 7 and 40 share no
    // factor, so the 40 dots fall on 40 different rows, 2 to 41.
    for (int i = 0; i < 40; ++i) picture.At(2 + i, 2 + (i * 7) % 40) = Color{0.5f, 0.5f, 0.5f, 1};
    return picture;
  }

  std::vector<Color> Gradient(bool packed, const Utility::RenderTexturePtr& photo, Filters filters, int blur,
                              int median, bool small) {
    const auto output = Utility::CreateRenderTexture(photo->Width(), photo->Height(), true);
    // Only the size is set here. The photo reaches the passes as their own argument, unlike the
    // tests that load a texture into the pair.
    pair.Update(photo->Width(), photo->Height(), 2);
    if (packed) {
      Interface::PackedGradientImage(photo, filters, blur, median, small, pair, output);
    } else {
      Interface::ChannelGradientImage(photo, filters, blur, median, small, pair, output);
    }
    std::vector<Color> pixels = Read(output);
    // The output is a temporary, so its pixels must be read back before it is released.
    Utility::ReleaseTemporary(output);
    return pixels;
  }

  // Rounds to the nearest byte, so 0.5 gives 128. The input must lie in 0 to 1, since a larger
  // value would not fit the byte.
  static std::uint8_t Byte(float value) { return static_cast<std::uint8_t>(value * 255.0f + 0.5f); }

  Utility::SwapTexture pair;
};

TEST_F(EdgeDetectionGPUPackedTest, PackedGradientEqualsTheChannelByChannelGradient) {
  const auto photo = Upload(Drawing());
  struct Case {
    Filters filters;
    int blur;
    int median;
    bool small;
  };
  const Case cases[] = {
      {kPipelineFilters, 0, 10, false},
      {kPipelineFilters, 0, 10, true},
      {kPipelineFilters, 1, 2, false},
      {kPipelineFilters, 0, 0, false},
      {Filters::RED | Filters::BLUE, 0, 3, false},
      {Filters::GRAY, 0, 1, true},
      {static_cast<Filters>(0), 0, 2, false},
  };
  for (const Case& c : cases) {
    const std::string label = "filters " + std::to_string(static_cast<int>(c.filters)) + ", blur " +
                              std::to_string(c.blur) + ", median " + std::to_string(c.median) +
                              (c.small ? ", 3 x 3" : ", 5 x 5");
    const auto channels = Gradient(false, photo, c.filters, c.blur, c.median, c.small);
    const auto packed = Gradient(true, photo, c.filters, c.blur, c.median, c.small);
    // Must stop the test on a mismatch, because the loop indexes both vectors by the size of the
    // first.
    ASSERT_EQ(channels.size(), packed.size());
    int differing = 0;
    int strong = 0;
    for (std::size_t i = 0; i < channels.size(); ++i) {
      const Color& a = channels[i];
      const Color& b = packed[i];
      const bool same =
          Byte(a.r) == Byte(b.r) && Byte(a.g) == Byte(b.g) && Byte(a.b) == Byte(b.b) && Byte(a.a) == Byte(b.a);
      differing += same ? 0 : 1;
      // Two blank images would also agree byte for byte, so strong pixels are counted too.
      // Counting one image is enough, as the other is required to equal it.
      strong += a.r > 0.2f ? 1 : 0;
    }
    EXPECT_EQ(differing, 0) << label;
    // The strokes give gradients, unless no channel is chosen.
    if (Any(c.filters)) {
      EXPECT_GT(strong, 100) << label;
    } else {
      EXPECT_EQ(strong, 0) << label;
    }
  }
}

TEST_F(EdgeDetectionGPUPackedTest, StageKeywordsOfThePackedPassesDoNotLeakIntoTheSingleStages) {
  const auto photo = Upload(Drawing());
  const auto before = Gradient(false, photo, kPipelineFilters, 0, 2, false);
  // Only the side effects of this run matter, so its pixels are dropped. It has to sit between the
  // two channel-by-channel runs, which use identical arguments and so may differ only through
  // state it left behind.
  Gradient(true, photo, kPipelineFilters, 0, 2, false);
  const auto after = Gradient(false, photo, kPipelineFilters, 0, 2, false);
  ASSERT_EQ(after.size(), before.size());
  for (std::size_t i = 0; i < before.size(); ++i) {
    ASSERT_EQ(Byte(before[i].r), Byte(after[i].r)) << i;
    ASSERT_EQ(Byte(before[i].g), Byte(after[i].g)) << i;
  }
}

}  // namespace
