// PNG encoding and decoding of images, and screenshots.
#include <gtest/gtest.h>

#include "platform/render/Graphics.h"
#include "platform/render/Image.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Screenshot.h"
#include "support/RenderTestSupport.h"

namespace {

using namespace Platform::Render;

// Encodes a small picture to PNG, decodes it again from memory or from a file, and compares
// pixels; refused input gives an empty result instead of an exception. The screenshot test takes
// the same path with pixels read from the screen and from a render target. Rows are stored
// bottom-up, so pixel (x, y) of this 3 x 2 picture is element y * 3 + x. The differing sides and
// alpha values show up swapped dimensions, reordered rows or colours lost under zero alpha.
Image Sample() {
  Image image;
  image.width = 3;
  image.height = 2;
  image.pixels = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255},
                  {1, 2, 3, 4},     {200, 100, 50, 0}, {255, 255, 255, 128}};
  return image;
}

TEST(ImageTest, PngRoundTripKeepsPixelsAndRowOrder) {
  const Image image = Sample();
  const auto png = ImageCodec::EncodePng(image);
  ASSERT_FALSE(png.empty());
  const auto decoded = ImageCodec::DecodePng(png);
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->width, 3);
  EXPECT_EQ(decoded->height, 2);
  EXPECT_EQ(decoded->pixels, image.pixels);
}

// The file's first row is the picture's top: our bottom-up row 1.
TEST(ImageTest, PngFileStartsWithTheTopRow) {
  const auto path = std::filesystem::temp_directory_path() / ("tamble-image-" + std::to_string(::getpid()) + ".png");
  ASSERT_TRUE(ImageCodec::SavePng(path, Sample()));
  const auto loaded = ImageCodec::LoadPng(path);
  // Removed before the checks on the loaded image, so a failed one leaves no file behind. The
  // process id in the name keeps parallel runs apart.
  std::filesystem::remove(path);
  ASSERT_TRUE(loaded);
  EXPECT_EQ(loaded->At(0, 1), (Color32{1, 2, 3, 4}));
}

TEST(ImageTest, BadInputIsRefused) {
  EXPECT_FALSE(ImageCodec::DecodePng(nullptr, 0));
  const std::vector<std::uint8_t> garbage(100, 0x42);
  EXPECT_FALSE(ImageCodec::DecodePng(garbage));

  auto png = ImageCodec::EncodePng(Sample());
  std::vector<std::uint8_t> truncated(png.begin(), png.begin() + png.size() / 2);
  EXPECT_FALSE(ImageCodec::DecodePng(truncated));

  // A header claiming a huge picture is refused before anything is decoded.
  auto huge = png;
  // The width is a big-endian number at byte 16, after the 8-byte signature and the chunk's 4-byte
  // length and 4-byte type; 00 01 00 00 is 65536.
  huge[16] = 0x00, huge[17] = 0x01, huge[18] = 0x00, huge[19] = 0x00;  // width 65536
  EXPECT_FALSE(ImageCodec::DecodePng(huge));

  Image inconsistent = Sample();
  // Five pixels no longer match 3 x 2, so the encoder returns no bytes.
  inconsistent.pixels.pop_back();
  EXPECT_TRUE(ImageCodec::EncodePng(inconsistent).empty());
  EXPECT_FALSE(ImageCodec::LoadPng("/nonexistent/tamble.png"));
}

TEST(ScreenshotTest, CapturesScreenAndTargetsAndSavesPng) {
  RenderTest::Context();
  RenderTexture::SetActive(nullptr);
  Graphics::Clear(false, true, {0, 0, 1, 1});
  auto target = std::make_shared<RenderTexture>(5, 3);
  RenderTexture::SetActive(target);
  Graphics::Clear(false, true, {1, 0, 0, 1});
  // The screen is blue and the target red, so a capture of the wrong one shows in the colour.
  RenderTexture::SetActive(nullptr);

  const Image screen = Screenshot::CaptureScreen();
  EXPECT_EQ(screen.width, RenderTest::kScreenWidth);
  EXPECT_EQ(screen.At(10, 60), (Color32{0, 0, 255, 255}));
  const Image small = Screenshot::Capture(target);
  EXPECT_EQ(small.width, 5);
  EXPECT_EQ(small.At(4, 2), (Color32{255, 0, 0, 255}));
  // Capturing a target must not leave it active, or later draws and reads would go there instead
  // of to the screen.
  EXPECT_EQ(RenderTexture::Active(), nullptr);

  const auto path = std::filesystem::temp_directory_path() / ("tamble-shot-" + std::to_string(::getpid()) + ".png");
  ASSERT_TRUE(Screenshot::SaveScreenPng(path));
  const auto loaded = ImageCodec::LoadPng(path);
  std::filesystem::remove(path);
  ASSERT_TRUE(loaded);
  EXPECT_EQ(loaded->pixels, screen.pixels);
}

}  // namespace
