// Textures and render targets: pixel formats, upload and read-back,
// readability, sampling modes and mip chains.
#include <gtest/gtest.h>

#include "platform/render/Graphics.h"
#include "platform/render/Material.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Shader.h"
#include "platform/render/Texture2D.h"
#include "support/Meshes.h"
#include "support/RenderTestSupport.h"

namespace {

using namespace Platform::Render;

// Follows pixels from the CPU copy of a texture through Apply to the GPU and back, either directly
// with ReadBackPixels or by drawing a quad and reading the screen. SetPixels32 and the raw data
// calls work on the CPU copy, which Apply uploads and can drop afterwards; from then on CPU access
// throws. SetUp clears nothing, so a test that reads the screen first covers or clears the pixels
// it checks. Tests that activate a render target make the screen active again.
class TextureTest : public ::testing::Test {
protected:
  void SetUp() override { RenderTest::Context(); }
};

// For a 2 x 2 texture these are (0, 0), (1, 0), (0, 1) and (1, 1), bottom row first. The four
// alpha values differ, so a lost or misplaced alpha channel is noticed.
const std::vector<Color32> kFourPixels = {{255, 0, 0, 255}, {0, 255, 0, 128}, {0, 0, 255, 0}, {10, 20, 30, 40}};

// Raw bytes are the pixels in the texture's own layout, bottom row first.
TEST_F(TextureTest, RawDataLayoutPerFormat) {
  struct Case {
    TextureFormat format;
    std::vector<std::uint8_t> firstPixelBytes;  // of (255, 0, 0, 255)
    // Four pixels of 4 bytes make 16, of 3 bytes 12; the rows are not padded.
    std::size_t size;
  };
  const Case cases[] = {
      {TextureFormat::RGBA32, {255, 0, 0, 255}, 16},
      {TextureFormat::ARGB32, {255, 255, 0, 0}, 16},
      {TextureFormat::RGB24, {255, 0, 0}, 12},
  };
  for (const Case& c : cases) {
    Texture2D texture(2, 2, c.format);
    texture.SetPixels32(kFourPixels);
    const auto raw = texture.GetRawTextureData();
    // Stops the test on a wrong size, because std::equal below reads from raw without checking its
    // end.
    ASSERT_EQ(raw.size(), c.size);
    EXPECT_TRUE(std::equal(c.firstPixelBytes.begin(), c.firstPixelBytes.end(), raw.begin()));

    Texture2D copy(2, 2, c.format);
    copy.LoadRawTextureData(raw);
    EXPECT_EQ(copy.GetRawTextureData(), raw);
    // Compared with the first texture and not with kFourPixels, since RGB24 has already dropped
    // the alpha of 128.
    EXPECT_EQ(copy.GetPixel32(1, 0), texture.GetPixel32(1, 0));
  }
}

TEST_F(TextureTest, RgbaUploadReadsBackFromTheGpu) {
  Texture2D texture(2, 2);
  texture.SetPixels32(kFourPixels);
  // The second argument gives up the CPU copy after the upload, so the comparison below can only
  // be met by pixels read from the GPU.
  texture.Apply(false, true);
  EXPECT_FALSE(texture.IsReadable());
  EXPECT_EQ(texture.ReadBackPixels(), kFourPixels);
}

TEST_F(TextureTest, Rgb24AndArgb32UploadAsTheirColours) {
  Texture2D rgb(2, 2, TextureFormat::RGB24);
  rgb.SetPixels32(kFourPixels);
  rgb.Apply();
  const auto back = rgb.ReadBackPixels();
  EXPECT_EQ(back[1], (Color32{0, 255, 0, 255}));  // no alpha channel: opaque

  Texture2D argb(2, 2, TextureFormat::ARGB32);
  argb.SetPixels32(kFourPixels);
  argb.Apply();
  EXPECT_EQ(argb.ReadBackPixels(), kFourPixels);
}

TEST_F(TextureTest, UnreadableTextureRefusesPixelAccess) {
  Texture2D texture(2, 2);
  texture.Apply(false, true);
  EXPECT_THROW(texture.GetPixel(0, 0), std::logic_error);
  EXPECT_THROW(texture.GetRawTextureData(), std::logic_error);
  EXPECT_THROW(texture.SetPixels32(kFourPixels), std::logic_error);
  // Apply throws as well, because there is no CPU copy left to upload.
  EXPECT_THROW(texture.Apply(), std::logic_error);
}

TEST_F(TextureTest, TooFewRawBytesAreRefusedAndChangeNothing) {
  Texture2D texture(2, 2);
  texture.SetPixels32(kFourPixels);
  // One byte short of the 2 * 2 * 4 = 16 needed. The size has to be checked before the first byte
  // is copied, or the old pixels would be partly overwritten.
  const std::vector<std::uint8_t> shortData(15, 7);
  EXPECT_THROW(texture.LoadRawTextureData(shortData), std::invalid_argument);
  EXPECT_EQ(texture.GetPixels32(), kFourPixels);
  // Extra bytes beyond the pixels are ignored.
  std::vector<std::uint8_t> longData(20, 9);
  texture.LoadRawTextureData(longData);
  EXPECT_EQ(texture.GetRawTextureData().size(), 16u);
}

TEST_F(TextureTest, SizesOutsideTheLimitsAreRefused) {
  EXPECT_THROW(Texture2D(0, 4), std::invalid_argument);
  EXPECT_THROW(Texture2D(4, -1), std::invalid_argument);
  // One past the limit on a single side is enough, however small the other side is.
  EXPECT_THROW(Texture2D(Texture2D::kMaxSize + 1, 1), std::invalid_argument);
  EXPECT_THROW(RenderTexture(0, 4), std::invalid_argument);
}

TEST_F(TextureTest, MipChainLength) {
  // The chain halves the longer side down to 1: 256, 128, 64, 32, 16, 8, 4, 2, 1 gives 9 levels,
  // while the shorter side stays at 1 once it gets there. For 300 the halves are rounded down
  // (150, 75, 37, 18, 9, 4, 2, 1), again 9 levels.
  EXPECT_EQ(Texture2D(256, 64, TextureFormat::RGBA32, true).MipmapCount(), 9);
  EXPECT_EQ(Texture2D(1, 1, TextureFormat::RGBA32, true).MipmapCount(), 1);
  EXPECT_EQ(Texture2D(300, 20, TextureFormat::RGBA32, true).MipmapCount(), 9);
  EXPECT_EQ(Texture2D(256, 64, TextureFormat::RGBA32, false).MipmapCount(), 1);
}

// Pixel coordinates outside the texture read the nearest edge pixel and
// writes outside are dropped.
TEST_F(TextureTest, PixelAccessOutsideClampsOrIsDropped) {
  Texture2D texture(2, 2);
  texture.SetPixels32(kFourPixels);
  EXPECT_EQ(texture.GetPixel32(-3, 0), kFourPixels[0]);
  EXPECT_EQ(texture.GetPixel32(5, 9), kFourPixels[3]);
  // Without a range check, (2, 0) would become index 0 * 2 + 2 and overwrite pixel (0, 1) in the
  // next row.
  texture.SetPixel(2, 0, Color::White());
  EXPECT_EQ(texture.GetPixels32(), kFourPixels);
}

// A 2 x 1 texture (black | white) stretched over the screen: point
// sampling keeps the two halves, bilinear blends them in the middle.
TEST_F(TextureTest, FilterModesSample) {
  auto texture = RenderTest::Uploaded(2, 1, {{0, 0, 0, 255}, {255, 255, 255, 255}});
  // Clamping keeps the outer quarters plain under bilinear filtering; with repeat, the left edge
  // would blend with the white texel from the right.
  texture->SetWrapMode(WrapMode::Clamp);
  Material material(Shader::Find("Unlit/Texture"));
  material.SetMainTexture(texture);
  auto quad = RenderTest::Quad(2, 2);

  texture->SetFilterMode(FilterMode::Point);
  Graphics::DrawMeshNow(*quad, Matrix4x4::Identity(), material);
  const auto point = Graphics::ReadPixels({0, 32, 64, 1});
  // Pixel 24 has u = 24.5 / 64 = 0.38, in the black half; pixel 40 has 0.63, in the white half.
  EXPECT_EQ(point[24].r, 0);
  EXPECT_EQ(point[40].r, 255);

  // The new mode has to take effect on the next draw without another Apply.
  texture->SetFilterMode(FilterMode::Bilinear);
  Graphics::DrawMeshNow(*quad, Matrix4x4::Identity(), material);
  const auto bilinear = Graphics::ReadPixels({0, 32, 64, 1});
  EXPECT_EQ(bilinear[4].r, 0);
  // The texel centres lie at u = 0.25 and 0.75. Pixel 31 has u = 31.5 / 64 = 0.492, so white
  // weighs (0.492 - 0.25) / 0.5 = 0.484, about 124 of 255. Pixels 4 and 60 lie outside the two
  // centres and stay pure.
  EXPECT_NEAR(bilinear[31].r, 124, 6);
  EXPECT_EQ(bilinear[60].r, 255);
}

// Tiled twice: repeat shows the texture twice, clamp stretches its edge.
TEST_F(TextureTest, WrapModesUnderTiling) {
  auto texture = RenderTest::Uploaded(2, 1, {{255, 0, 0, 255}, {0, 0, 255, 255}}, FilterMode::Point);
  Material material(Shader::Find("Unlit/Texture"));
  material.SetMainTexture(texture);
  // Pixel 40 samples at u = 40.5 / 64 * 2 = 1.27. Repeat makes that 0.27, red; clamp stops at the
  // blue edge; mirror gives 2 - 1.27 = 0.73, blue. Pixel 60 at 1.89 mirrors to 0.11, red.
  material.SetTextureScale("_MainTex", {2, 1});
  EXPECT_EQ(material.GetTextureScale("_MainTex"), (Vector2{2, 1}));
  auto quad = RenderTest::Quad(2, 2);

  texture->SetWrapMode(WrapMode::Repeat);
  Graphics::DrawMeshNow(*quad, Matrix4x4::Identity(), material);
  auto row = Graphics::ReadPixels({0, 32, 64, 1});
  EXPECT_EQ(row[40], (Color32{255, 0, 0, 255}));  // second repetition starts red

  texture->SetWrapMode(WrapMode::Clamp);
  Graphics::DrawMeshNow(*quad, Matrix4x4::Identity(), material);
  row = Graphics::ReadPixels({0, 32, 64, 1});
  EXPECT_EQ(row[40], (Color32{0, 0, 255, 255}));

  texture->SetWrapMode(WrapMode::Mirror);
  Graphics::DrawMeshNow(*quad, Matrix4x4::Identity(), material);
  row = Graphics::ReadPixels({0, 32, 64, 1});
  EXPECT_EQ(row[40], (Color32{0, 0, 255, 255}));  // mirrored: blue again first
  EXPECT_EQ(row[60], (Color32{255, 0, 0, 255}));
}

// A mip chain made on upload: one-texel stripes shrunk to 5 pixels average
// to grey everywhere, while sampling level 0 alone gives near-black and
// near-white pixels.
TEST_F(TextureTest, MipChainIsBuiltOnUpload) {
  auto texture = std::make_shared<Texture2D>(64, 64, TextureFormat::RGBA32, true);
  std::vector<Color32> pixels(64 * 64);
  // The width is even, so the parity of i is the parity of the column and the stripes run
  // vertically.
  for (int i = 0; i < 64 * 64; ++i) pixels[i] = i % 2 ? Color32{255, 255, 255, 255} : Color32{0, 0, 0, 255};
  texture->SetPixels32(pixels);
  texture->SetFilterMode(FilterMode::Trilinear);
  // The first argument builds the smaller levels from level 0; the minified draw below samples
  // those.
  texture->Apply(true, false);
  Material material(Shader::Find("Unlit/Texture"));
  material.SetMainTexture(texture);
  // One clip unit is 32 pixels, so the quad is 5 pixels wide, from x = 29.5 to 34.5. Its left edge
  // runs through the centre of pixel 29, which makes 29 to 33 the columns to read. 64 texels on 5
  // pixels is about 13 per pixel, far enough down the chain for black and white to average to
  // about 128.
  Graphics::DrawMeshNow(*RenderTest::Quad(5 / 32.0f, 5 / 32.0f), Matrix4x4::Identity(), material);
  const auto row = Graphics::ReadPixels({29, 31, 5, 1});
  for (const Color32& pixel : row) EXPECT_NEAR(pixel.r, 128, 16);
}

// ReadPixels copies a block of the active target into a readable texture,
// skipping what lies outside.
TEST_F(TextureTest, ReadPixelsFromTheActiveTarget) {
  auto target = std::make_shared<RenderTexture>(4, 4);
  RenderTexture::SetActive(target);
  Graphics::Clear(false, true, {0, 1, 0, 1});
  Texture2D texture(3, 3, TextureFormat::RGB24);
  // The block asks for x and y 2 to 5, but the 4 x 4 target ends at 3. Only the 2 x 2 pixels that
  // exist are copied, to (1, 1) through (2, 2) of the texture.
  texture.ReadPixels({2, 2, 4, 4}, 1, 1);
  RenderTexture::SetActive(nullptr);
  // The untouched pixel reads as opaque because RGB24 stores no alpha.
  EXPECT_EQ(texture.GetPixel32(0, 0), (Color32{0, 0, 0, 255}));  // untouched
  EXPECT_EQ(texture.GetPixel32(1, 1), (Color32{0, 255, 0, 255}));
  EXPECT_EQ(texture.GetPixel32(2, 2), (Color32{0, 255, 0, 255}));
}

TEST_F(TextureTest, RenderTargetLifecycle) {
  auto target = std::make_shared<RenderTexture>(8, 8, 24);
  EXPECT_FALSE(target->IsCreated());
  // The target gets its GPU storage on first use, here by becoming active, not in its constructor.
  RenderTexture::SetActive(target);
  EXPECT_TRUE(target->IsCreated());
  Graphics::Clear(true, true, {1, 0, 0, 1});
  EXPECT_EQ(Graphics::ReadPixels({0, 0, 1, 1})[0], (Color32{255, 0, 0, 255}));

  // Releasing the active target makes the screen active again.
  target->Release();
  EXPECT_FALSE(target->IsCreated());
  EXPECT_EQ(RenderTexture::Active(), nullptr);

  // Used again, it comes back empty.
  RenderTexture::SetActive(target);
  // Transparent black and not the red from before: the contents are lost with the release.
  EXPECT_EQ(Graphics::ReadPixels({0, 0, 1, 1})[0], (Color32{0, 0, 0, 0}));
  RenderTexture::SetActive(nullptr);
}

TEST_F(TextureTest, SharedPlainTextures) {
  EXPECT_EQ(Texture2D::White(), Texture2D::White());
  // ReadBackPixels works although the shared textures keep no CPU copy.
  EXPECT_EQ(Texture2D::White()->ReadBackPixels()[0], (Color32{255, 255, 255, 255}));
  EXPECT_EQ(Texture2D::Black()->ReadBackPixels()[0], (Color32{0, 0, 0, 255}));
  EXPECT_FALSE(Texture2D::Black()->IsReadable());
}

TEST_F(TextureTest, DestroyedTextureSamplesAsTheDefault) {
  auto texture = RenderTest::Uploaded(1, 1, {{255, 0, 0, 255}});
  Material material(Shader::Find("Unlit/Texture"));
  material.SetMainTexture(texture);
  texture->Destroy();
  EXPECT_TRUE(texture->IsDestroyed());
  // Black background and red texture leave white with one explanation: the quad was drawn, with
  // the default in place of the destroyed texture.
  Graphics::Clear(false, true, Color::Black());
  Graphics::DrawMeshNow(*RenderTest::Quad(2, 2), Matrix4x4::Identity(), material);
  EXPECT_EQ(Graphics::ReadPixels({32, 32, 1, 1})[0], (Color32{255, 255, 255, 255}));
}

}  // namespace
