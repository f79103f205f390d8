/*
 * Checks Utl's RGB to Lab conversion and its texture helpers. The Lab tests need no graphics
 * device, while the texture tests run on GraphicsFixture, build small inputs and compare the
 * pixels read back with expected bytes. Where a helper could disturb outside state, such as the
 * active render target or a source's filter mode, the test sets that state first and confirms it
 * is unchanged afterwards. Unsupported formats must give null and a logged error.
 */
#include "photogeo/PhotoGeo/Utl.h"

#include <gtest/gtest.h>

#include <memory>
#include <string_view>
#include <vector>

#include "foundation/support/LogCapture.h"
#include "support/GraphicsFixture.h"

namespace {

using Platform::Render::Color;
using TambleEngine::Edit::Modules::PhotoGeo::Core::Utl;

// The expected l, a and b are in packed form, where 0.5 in both a and b means no tint, as white,
// black and grey show.
struct LabCase {
  const char* name;
  Color rgb;
  float l, a, b;
};

TEST(PhotoGeoUtlRgbToLab, MatchesTheReferenceColours) {
  const LabCase cases[] = {
      {"white", {1, 1, 1, 1}, 1.0f, 0.5f, 0.5f},          {"black", {0, 0, 0, 1}, 0.0f, 0.5f, 0.5f},
      {"red", {1, 0, 0, 1}, 0.5323f, 0.8154f, 0.7646f},   {"green", {0, 1, 0, 1}, 0.8774f, 0.1607f, 0.8275f},
      {"blue", {0, 0, 1, 1}, 0.3230f, 0.8118f, 0.0753f},  {"grey", {0.5f, 0.5f, 0.5f, 1}, 0.5339f, 0.5f, 0.5f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto lab = Utl::RgbToLab(c.rgb);
    EXPECT_NEAR(lab.x, c.l, 6e-4f);
    EXPECT_NEAR(lab.y, c.a, 6e-4f);
    EXPECT_NEAR(lab.z, c.b, 6e-4f);
    // The overload taking separate components must agree with the Color one exactly, not just
    // within the tolerance above.
    const auto components = Utl::RgbToLab(c.rgb.r, c.rgb.g, c.rgb.b);
    EXPECT_EQ(components, lab);
  }
}

TEST(PhotoGeoUtlRgbToLab, IgnoresAlphaAndConvertsListsInOrder) {
  EXPECT_EQ(Utl::RgbToLab(Color{1, 0, 0, 0}), Utl::RgbToLab(Color{1, 0, 0, 1}));
  // The empty inner list must keep its place, so that green is still found at index 2 and list
  // positions go on matching the input.
  const auto lists = Utl::RgbToLab({{Color{1, 1, 1, 1}, Color{0, 0, 1, 1}}, {}, {Color{0, 1, 0, 1}}});
  ASSERT_EQ(lists.size(), 3u);
  ASSERT_EQ(lists[0].size(), 2u);
  EXPECT_TRUE(lists[1].empty());
  EXPECT_EQ(lists[0][1], Utl::RgbToLab(0, 0, 1));
  EXPECT_EQ(lists[2][0], Utl::RgbToLab(0, 1, 0));
}

}  // namespace

namespace {

using namespace PhotoPipelineTest;
using Platform::Render::Color32;
using Platform::Render::FilterMode;
using Platform::Render::RenderTexture;
using Platform::Render::RenderTextureFormat;
using Platform::Render::TextureFormat;
using Platform::Render::WrapMode;

class UtlTextureTest : public GraphicsFixture {};

TEST_F(UtlTextureTest, ToTexture2DReadsTheWholeTargetWithItsNameAndModes) {
  std::vector<Color> colors(12);
  // Red rises and blue falls in steps of 1/11, so all twelve texels differ and a flipped, shifted
  // or cropped read would show.
  for (int i = 0; i < 12; ++i) colors[i] = {i / 11.0f, 0.5f, 1.0f - i / 11.0f, 1};
  auto target = MakeTarget(4, 3, colors, "Source");
  target->SetWrapMode(WrapMode::Mirror);
  // Another target, of a different size and colour, is active during the call. Reading from it
  // instead of the argument would fail the pixel check, and leaving the argument active would fail
  // the Active check.
  auto active = MakeTarget(2, 2, Color{0, 0, 0, 1}, "Active");
  RenderTexture::SetActive(active);

  const auto readable = Utl::ToTexture2D(target, true, TextureFormat::RGBA32);
  ASSERT_TRUE(readable);
  EXPECT_EQ(RenderTexture::Active(), active);
  EXPECT_EQ(readable->Name(), "Source");
  EXPECT_EQ(readable->GetFilterMode(), FilterMode::Point);
  EXPECT_EQ(readable->GetWrapMode(), WrapMode::Mirror);
  EXPECT_TRUE(readable->IsReadable());
  EXPECT_FALSE(readable->HasMipChain());
  EXPECT_EQ(readable->GetPixels32(), ReadTarget(target));

  // This texture reports itself as not readable, so its pixels are compared through ReadBackPixels
  // instead of GetPixels32.
  const auto gpuOnly = Utl::ToTexture2D(target, false, TextureFormat::RGBA32);
  ASSERT_TRUE(gpuOnly);
  EXPECT_FALSE(gpuOnly->IsReadable());
  EXPECT_EQ(gpuOnly->ReadBackPixels(), ReadTarget(target));
}

TEST_F(UtlTextureTest, ToTexture2DRefusesAFormatTheDeviceCannotHold) {
  auto target = MakeTarget(2, 2, Color{1, 0, 0, 1}, "Layers");
  TestSupport::LogCapture log;
  // The cast makes a format value the device does not support; the error must carry both that
  // number and the target's name.
  EXPECT_EQ(Utl::ToTexture2D(target, true, static_cast<TextureFormat>(9)), nullptr);
  EXPECT_TRUE(log.Contains("PhotoGeo.Util.Texture2D: TextureFormat 9 not supported (Layers).", TambleEngine::Debug::LogType::Error));
}

TEST_F(UtlTextureTest, RescaleDrawsIntoANewTargetAndKeepsTheSourceFiltering) {
  auto source = MakeTexture(4, 4, Color{0, 1, 0, 1});
  source->SetFilterMode(FilterMode::Bilinear);
  // The requested Point differs from the source's Bilinear, so a filter mode left behind on the
  // source would be caught below.
  const auto target = Utl::Rescale(source, 2, 3, RenderTextureFormat::ARGB32, FilterMode::Point);
  ASSERT_TRUE(target);
  EXPECT_EQ(target->Name(), "Rescale");
  EXPECT_EQ(target->Width(), 2);
  EXPECT_EQ(target->Height(), 3);
  EXPECT_EQ(target->Depth(), 0);
  EXPECT_EQ(source->GetFilterMode(), FilterMode::Bilinear);
  // The source is one flat colour, so every texel is known whatever the scale or filtering.
  for (const auto& texel : ReadTarget(target)) EXPECT_EQ(texel, (Color32{0, 255, 0, 255}));

  TestSupport::LogCapture log;
  EXPECT_EQ(Utl::Rescale(source, 2, 2, static_cast<RenderTextureFormat>(5), FilterMode::Point), nullptr);
  EXPECT_TRUE(log.Contains("PhotoGeo.Util.Rescale: RenderTextureFormat 5not supported.", TambleEngine::Debug::LogType::Error));
}

TEST_F(UtlTextureTest, CutoutKeepsThePhotoOnlyOnOpaqueLayers) {
  // Layers by column: 0, 1, 2, none.
  std::vector<Color> layers(8);
  // A layer index is stored in red as index / 255, so columns 0 to 2 hold bytes 0, 1 and 2. Column
  // 3 holds 1.0, byte 255, which stands for no layer.
  for (int i = 0; i < 8; ++i) layers[i] = {i % 4 == 3 ? 1.0f : (i % 4) / 255.0f, 0, 0, 1};
  auto photo = MakeTexture(4, 2, Color{0.2f, 0.4f, 0.6f, 1});
  photo->SetFilterMode(FilterMode::Bilinear);
  auto layer = MakeTarget(4, 2, layers, "Layer");
  // The list gives one opacity per layer: 0 and 2 are kept and 1 is hidden. Column 3 has no entry
  // and must come out cleared too.
  const auto cutout = Utl::GenerateCutoutTexture(photo, layer, {1, 0, 1});
  ASSERT_TRUE(cutout);
  EXPECT_EQ(photo->GetFilterMode(), FilterMode::Bilinear);
  EXPECT_EQ(cutout->Name(), "CutoutTexture");
  EXPECT_FALSE(cutout->IsReadable());
  const auto pixels = cutout->ReadBackPixels();
  const Color32 kept = Color32::FromColor({0.2f, 0.4f, 0.6f, 1});
  for (int i = 0; i < 8; ++i) {
    const int x = i % 4;
    // Dropped pixels lose their colour as well as their alpha.
    EXPECT_EQ(pixels[i], x == 0 || x == 2 ? kept : (Color32{0, 0, 0, 0})) << i;
  }
}

TEST_F(UtlTextureTest, SeparateColorChannelRKeepsTheRedChannelAndTheInputsModes) {
  auto input = MakeTexture(2, 1, std::vector<Color>{{0.2f, 0.9f, 0.1f, 0.5f}, {1, 0, 1, 0}}, "Input");
  input->SetWrapMode(WrapMode::Mirror);
  // The output starts out null, so the helper has to create the target itself.
  std::shared_ptr<RenderTexture> output;
  Utl::SeparateColorChannelR(input, output);
  ASSERT_TRUE(output);
  EXPECT_EQ(output->Name(), "Input");
  EXPECT_EQ(output->GetFilterMode(), FilterMode::Point);
  EXPECT_EQ(output->GetWrapMode(), WrapMode::Mirror);
  const auto pixels = ReadTarget(output);
  // Red 0.2 becomes byte 51 and is copied to green and blue. Alpha comes out as 255 although the
  // inputs have 0.5 and 0.
  EXPECT_EQ(pixels[0], (Color32{51, 51, 51, 255}));
  EXPECT_EQ(pixels[1], (Color32{255, 255, 255, 255}));
}

}  // namespace
