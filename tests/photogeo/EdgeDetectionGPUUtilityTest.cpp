// The edge detector's companion: the material cache and its messages, the
// ping-pong pair, the temporary pool, the count encoding and read-back, and
// the processor-side image functions.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "engine_objects/support/MediaSupport.h"
#include "foundation/support/LogCapture.h"
#include "photogeo/EdgeDetectionGPU/Utility.h"
#include "platform/engine/Application.h"
#include "platform/render/Material.h"
#include "platform/render/Shader.h"
#include "support/EdgeDetectionFixture.h"

namespace {

using namespace EdgeDetectionTest;
using TambleEngine::Debug;
using TestSupport::LogCapture;

class EdgeDetectionGPUUtilityTest : public EdgeDetectionFixture {};

// Gives the value a channel reads back as after being stored in eight bits. For example 0.5 is
// 127.5 of 255 and is stored as 128, so it returns as about 0.502 and a comparison with 0.5 would
// fail.
float Color32ToFloat(int byte) { return static_cast<float>(byte) / 255.0f; }

TEST_F(EdgeDetectionGPUUtilityTest, MaterialsAreMadeOncePerShader) {
  const auto gray = Utility::LoadMaterial("Gray");
  ASSERT_TRUE(gray);
  // The short name is looked up under the "EdgeDetectionGPU/" prefix, and a second request returns
  // the same material object. Keywords set on it therefore remain for the next user of that name.
  EXPECT_EQ(gray->GetShader()->Name(), "EdgeDetectionGPU/Gray");
  EXPECT_EQ(Utility::LoadMaterial("Gray"), gray);
  EXPECT_NE(Utility::LoadMaterial("Sobel"), gray);
}

TEST_F(EdgeDetectionGPUUtilityTest, MissingShaderIsLoggedAndGivesNoMaterial) {
  LogCapture log;
  EXPECT_EQ(Utility::LoadMaterial("NoSuchPass"), nullptr);
  // The two messages mark two lookups: the warning comes when the prefixed name is not found, the
  // error when the bare name fails as well.
  EXPECT_TRUE(log.Contains("Unable to find shader: NoSuchPass", Debug::LogType::Warning));
  EXPECT_TRUE(log.Contains("Unable to load shader: NoSuchPass", Debug::LogType::Error));

  // A stage without its material leaves the pair as it was.
  Utility::SwapTexture pair(4, 4, 2);
  const auto source = pair.Source();
  // A null material means no swap, so the next stage reads the same picture as if this one had
  // been left out.
  Utility::Blit(pair, nullptr);
  EXPECT_EQ(pair.Source(), source);
}

TEST_F(EdgeDetectionGPUUtilityTest, ShaderOutsideThePrefixIsTheFallback) {
  LogCapture log;
  const auto material = Utility::LoadMaterial("Hidden/Blit");
  ASSERT_TRUE(material);
  EXPECT_EQ(material->GetShader()->Name(), "Hidden/Blit");
  // The warning is expected even though a material is returned, because the prefixed lookup comes
  // first and misses before the name is tried as given.
  EXPECT_TRUE(log.Contains("Unable to find shader: Hidden/Blit", Debug::LogType::Warning));
}

TEST_F(EdgeDetectionGPUUtilityTest, UnsupportedShaderIsLoggedAndGivesNoMaterial) {
  // The shader is registered under its prefixed name, so the lookup succeeds and the refusal comes
  // from the support check. That is why the message differs from the one for a missing shader.
  RenderTest::ExtraShaders shaders({std::pair<std::string, std::string>{"EdgeDetectionGPU/BrokenPass", RenderTest::kBrokenShader}});
  LogCapture log;
  EXPECT_EQ(Utility::LoadMaterial("BrokenPass"), nullptr);
  EXPECT_TRUE(log.Contains("Shader is not supported at path: BrokenPass", Debug::LogType::Error));
}

TEST_F(EdgeDetectionGPUUtilityTest, KeywordsSwitchOnAndOff) {
  const auto material = Utility::LoadMaterial("Sobel");
  Utility::EnableKeyword("KSIZE3", true, material);
  EXPECT_TRUE(material->IsKeywordEnabled("KSIZE3"));
  Utility::EnableKeyword("KSIZE3", false, material);
  EXPECT_FALSE(material->IsKeywordEnabled("KSIZE3"));
  // A null material must be tolerated. There is nothing to compare, so the test simply has to get
  // past this call.
  Utility::EnableKeyword("KSIZE3", true, nullptr);
}

TEST_F(EdgeDetectionGPUUtilityTest, PairSwapsAndReusesItsTexturesWhileTheSizeStays) {
  Utility::SwapTexture pair(8, 6, 2);
  ASSERT_EQ(pair.Count(), 2);
  const auto first = pair.Source();
  const auto second = pair.Target();
  EXPECT_NE(first, second);
  EXPECT_EQ(first->GetWrapMode(), Platform::Render::WrapMode::Mirror);
  EXPECT_EQ(first->GetFilterMode(), Platform::Render::FilterMode::Point);
  pair.Swap();
  EXPECT_EQ(pair.Source(), second);
  EXPECT_EQ(pair.Target(), first);

  // Same size and count: the textures stay, and so does the swapped order, so a picture already in
  // the pair is still the source.
  pair.Update(8, 6, 2);
  EXPECT_EQ(pair.Source(), second);

  pair.Update(10, 6, 3);
  EXPECT_EQ(pair.Width(), 10);
  EXPECT_EQ(pair.Count(), 3);
  for (const auto& texture : pair.Textures()) EXPECT_EQ(texture->Width(), 10);
  // New textures were made, but the index keeps the value the earlier swap gave it. Code that
  // fills the pair must go through Source and Target and not assume that the first texture is the
  // source.
  EXPECT_EQ(pair.Index(), 1);

  pair.Clear();
  EXPECT_EQ(pair.Width(), -1);
  EXPECT_EQ(pair.Height(), -1);
  EXPECT_EQ(pair.Count(), 0);
  EXPECT_EQ(pair.Index(), 1);
  // The index is still 1 while no textures are left, so Source has to check for the empty pair
  // before using it.
  EXPECT_EQ(pair.Source(), nullptr);
}

TEST_F(EdgeDetectionGPUUtilityTest, PairCopiesATextureWithPointFilteringAndRestoresItsMode) {
  Picture picture(4, 2, Color::Black());
  // A single white pixel among black ones would show any shift or blending in the copy, and both
  // colours are stored exactly, which allows the exact comparison below.
  picture.At(1, 0) = Color::White();
  auto texture = Utility::ToTexture(picture.pixels, 4, 2);
  texture->SetFilterMode(Platform::Render::FilterMode::Bilinear);
  Utility::SwapTexture pair(texture, 2);
  EXPECT_EQ(texture->GetFilterMode(), Platform::Render::FilterMode::Bilinear);
  const auto copied = Read(pair.Source());
  for (std::size_t i = 0; i < copied.size(); ++i) EXPECT_EQ(copied[i], picture.pixels[i]) << i;
}

TEST_F(EdgeDetectionGPUUtilityTest, PoolHandsGivenBackTexturesOutAgain) {
  RenderTexturePool pool;
  const auto a = pool.Get(16, 16);
  pool.Release(a);
  EXPECT_EQ(pool.Get(16, 16), a);
  // The first texture is out again at this point, so an equal request must get a different one. A
  // free texture is matched by its size, as the 8 by 16 request shows.
  EXPECT_NE(pool.Get(16, 16), a);
  EXPECT_NE(pool.Get(8, 16), a);
  pool.Release(a);
  // A second release of the same texture must not add it twice, or two later callers would share
  // one target. A texture the pool did not hand out, as in the next step, is not taken in either.
  pool.Release(a);
  EXPECT_EQ(pool.FreeCount(), 1u);
  pool.Release(std::make_shared<Platform::Render::RenderTexture>(4, 4));
  EXPECT_EQ(pool.FreeCount(), 1u);
  // The widths 4 to 23 are all different, so no request can be met from the free list and each
  // release offers one more texture until the limit holds.
  for (int i = 0; i < 20; ++i) pool.Release(pool.Get(4 + i, 4));
  EXPECT_EQ(pool.FreeCount(), RenderTexturePool::kMaxFree);
}

TEST_F(EdgeDetectionGPUUtilityTest, CountsTravelInOneTexelMostSignificantByteFirst) {
  const Color encoded = Utility::Encode(0x01020304u);
  EXPECT_FLOAT_EQ(encoded.r, 1 / 255.0f);
  EXPECT_FLOAT_EQ(encoded.g, 2 / 255.0f);
  EXPECT_FLOAT_EQ(encoded.b, 3 / 255.0f);
  EXPECT_FLOAT_EQ(encoded.a, 4 / 255.0f);
  // The values sit on byte borders: 255 fills the last channel alone, while 256 moves to blue as 1
  // and leaves alpha 0. The largest value sets all four channels to 1.
  for (std::uint32_t value : {0u, 1u, 255u, 256u, 65535u, 1228800u, 0xFFFFFFFFu}) {
    EXPECT_EQ(Utility::Decode(Utility::Encode(value)), value);
    // Through an 8-bit texture as well.
    const auto texture = Utility::ToTexture({Utility::Encode(value)}, 1, 1);
    EXPECT_EQ(Utility::Decode(texture->GetPixel(0, 0)), value);
  }
}

TEST_F(EdgeDetectionGPUUtilityTest, CountIsReadFromRowZeroOnOpenGLAndTheLastRowElsewhere) {
  Picture picture(2, 3, Utility::Encode(0));
  // Rows 0 and 2 carry different counts, so the result tells which row was read. 70000 is 0x011170
  // and needs three channels, which also checks that they are joined in the right order.
  picture.At(0, 0) = Utility::Encode(70000);
  picture.At(0, 2) = Utility::Encode(12);
  const auto target = Upload(picture);
  EXPECT_EQ(Utility::CountPixels(target, "OpenGLES3"), 70000u);
  EXPECT_EQ(Utility::CountPixels(target, "OpenGLCore"), 70000u);
  EXPECT_EQ(Utility::CountPixels(target, "Direct3D11"), 12u);
  EXPECT_EQ(Utility::CountPixels(target, "Vulkan"), 12u);
  EXPECT_EQ(Utility::CountPixels(target), 70000u);
}

TEST_F(EdgeDetectionGPUUtilityTest, ReadBackKeepsTheActiveTarget) {
  Picture picture(3, 2, Color::Black());
  picture.At(2, 1) = Color{1, 0, 0, 1};
  const auto target = Upload(picture);
  const auto other = Upload(picture);
  Platform::Render::RenderTexture::SetActive(other);
  // The block starts at (1, 1) and is two wide and one high, so its second entry is the red pixel
  // at (2, 1).
  const auto block = Utility::GetPixels(target, 1, 1, 2, 1);
  ASSERT_EQ(block.size(), 2u);
  EXPECT_EQ(block[1], (Color{1, 0, 0, 1}));
  EXPECT_EQ(Platform::Render::RenderTexture::Active(), other);
  Platform::Render::RenderTexture::SetActive(nullptr);
}

TEST_F(EdgeDetectionGPUUtilityTest, ProcessorTextureBlitsThroughAMaterial) {
  Picture picture(2, 1, Color{0.2f, 0.6f, 1.0f, 1});
  const auto gray = Utility::LoadMaterial("Gray");
  // The material is shared through the cache, so keywords left on by an earlier run could still be
  // active. All are switched off before the one under test is switched on.
  for (const char* keyword : {"RED", "GREEN", "BLUE", "GRAY", "CIEDE"}) Utility::EnableKeyword(keyword, false, gray);
  Utility::EnableKeyword("GREEN", true, gray);
  const auto result = Utility::Blit(Utility::ToTexture(picture.pixels, 2, 1), gray);
  ASSERT_TRUE(result);
  EXPECT_NEAR(result->GetPixel(1, 0).r, 0.6f, 0.01f);
  EXPECT_NEAR(result->GetPixel(1, 0).b, 0.6f, 0.01f);
  EXPECT_EQ(result->GetWrapMode(), Platform::Render::WrapMode::Mirror);
  EXPECT_EQ(RenderTexturePool::Shared().TakenCount(), 0u);
}

TEST_F(EdgeDetectionGPUUtilityTest, ColourAndListFunctions) {
  EXPECT_NEAR(Utility::RGB2GRAY(Color{1, 0, 0, 1}), 0.2126f, 1e-6f);
  EXPECT_NEAR(Utility::RGB2GRAY(Color{1, 1, 1, 1}), 1.0f, 1e-6f);
  EXPECT_EQ(Utility::RGB2GRAY(std::vector<Color>{Color{0, 1, 0, 1}, Color{0, 0, 1, 1}}),
            (std::vector<float>{0.7152f, 0.0722f}));
  EXPECT_EQ(Utility::GRAY2RGB(0.25f), (Color{0.25f, 0.25f, 0.25f, 1}));
  EXPECT_EQ(Utility::GRAY2RGB(std::vector<float>{0.5f}), (std::vector<Color>{{0.5f, 0.5f, 0.5f, 1}}));
  // The smallest value maps to 0 and the largest to 1: 4 becomes (4 - 2) / (6 - 2) = 0.5. Equal
  // values have no range to divide by and give zeros.
  EXPECT_EQ(Utility::Normalize({2, 4, 6}), (std::vector<float>{0, 0.5f, 1}));
  EXPECT_EQ(Utility::Normalize({3, 3}), (std::vector<float>{0, 0}));
  EXPECT_TRUE(Utility::Normalize({}).empty());
  // Three colours cannot fill two by two pixels, so no texture is made.
  EXPECT_EQ(Utility::ToTexture(std::vector<Color>(3), 2, 2), nullptr);
}

TEST_F(EdgeDetectionGPUUtilityTest, GaussKernelIsNormalisedAndLogged) {
  LogCapture log;
  const auto kernel = Utility::GaussKernel(3);
  ASSERT_EQ(kernel.size(), 3u);
  float sum = 0;
  for (const auto& row : kernel) {
    for (float value : row) sum += value;
  }
  EXPECT_NEAR(sum, 1.0f, 1e-5f);
  // The weights are exp(-d * d / 2) at distance d: 1 in the centre, exp(-0.5) for the four direct
  // neighbours and exp(-1) for the four corners. Divided by their sum of about 4.90, the centre
  // gets about 0.204.
  const float centre = 1.0f / (1 + 4 * std::exp(-0.5f) + 4 * std::exp(-1.0f));
  EXPECT_NEAR(kernel[1][1], centre, 1e-5f);
  EXPECT_FLOAT_EQ(kernel[0][1], kernel[1][0]);
  EXPECT_FLOAT_EQ(kernel[0][0], kernel[2][2]);
  // One message is logged for each of the nine weights. The count is taken before the next kernel
  // is made, since that call could log too.
  EXPECT_EQ(log.Count(Debug::LogType::Log), 9u);
  EXPECT_EQ(Utility::GaussKernel(1), (std::vector<std::vector<float>>{{1.0f}}));
}

TEST_F(EdgeDetectionGPUUtilityTest, FormatStretchesRedToGreyAndMakesItOpaque) {
  auto texture = Utility::ToTexture({Color{0.2f, 0, 0, 0.5f}, Color{0.6f, 1, 0, 0}, Color{0.4f, 0, 1, 1}}, 3, 1);
  Utility::Format(*texture, true);
  EXPECT_NEAR(texture->GetPixel(0, 0).r, 0.0f, 0.01f);
  EXPECT_EQ(texture->GetPixel(1, 0), (Color{1, 1, 1, 1}));
  // Red runs from 0.2 to 0.6, so 0.4 lands halfway at 0.5 and is written to green as well. The old
  // green and blue values have no influence.
  EXPECT_NEAR(texture->GetPixel(2, 0).g, 0.5f, 0.01f);
  EXPECT_FLOAT_EQ(texture->GetPixel(0, 0).a, 1.0f);

  auto kept = Utility::ToTexture({Color{0.2f, 0.4f, 0, 0}}, 1, 1);
  Utility::Format(*kept, false);
  EXPECT_NEAR(kept->GetPixel(0, 0).g, 0.4f, 0.01f);
  EXPECT_FLOAT_EQ(kept->GetPixel(0, 0).a, 1.0f);
}

TEST_F(EdgeDetectionGPUUtilityTest, DestroyImmediateDeactivatesTheActiveTarget) {
  const auto target = Utility::CreateRenderTexture(4, 4, false);
  Platform::Render::RenderTexture::SetActive(target);
  Utility::DestroyImmediate(target);
  EXPECT_EQ(Platform::Render::RenderTexture::Active(), nullptr);
  EXPECT_TRUE(target->IsDestroyed() || !target->IsCreated());
  Utility::DestroyImmediate(nullptr);
}

TEST_F(EdgeDetectionGPUUtilityTest, DebugDumpSavesACopyOfEitherKindOfTexture) {
  Picture picture(4, 4, Color{0.2f, 0, 0, 0.5f});
  picture.At(1, 1) = Color{0.6f, 0, 0, 1};
  const auto texture = Utility::ToTexture(picture.pixels, 4, 4);
  const auto album = Platform::Engine::Application::PersistentDataPath() / "Gallery" / Interface::kDebugAlbum;
  Interface::ToDisk(texture, "processor", true);
  Interface::ToDisk(Upload(picture), "target", false);
  Interface::ToDisk(nullptr, "none", false);
  EXPECT_TRUE(std::filesystem::exists(album / "processor.jpg"));
  EXPECT_TRUE(std::filesystem::exists(album / "target.jpg"));
  EXPECT_FALSE(std::filesystem::exists(album / "none.jpg"));
  // The texture handed in is left as it was.
  EXPECT_EQ(texture->GetPixel(0, 0).a, Color32ToFloat(128));
}

TEST_F(EdgeDetectionGPUUtilityTest, BuiltInImagesLoadWithMirrorWrapAndPointFilter) {
  MediaTest::ShippedAssets assets({{"textures/edgetest.png", MediaTest::Png(3, 2, MediaTest::Gradient(3, 2))}});
  const auto texture = Utility::LoadTexture("textures/edgetest");
  ASSERT_TRUE(texture);
  EXPECT_EQ(texture->Width(), 3);
  EXPECT_EQ(texture->GetWrapMode(), Platform::Render::WrapMode::Mirror);
  EXPECT_EQ(texture->GetFilterMode(), Platform::Render::FilterMode::Point);
  EXPECT_EQ(Utility::LoadTexture("textures/missing"), nullptr);
  // A path that climbs out of the asset folder gives null in the same way as a missing image.
  EXPECT_EQ(Utility::LoadTexture("../outside"), nullptr);
}

}  // namespace
