/*
 * Runs the Morph pass on tiny render targets and reads the texels back, with the layer number held
 * in the red byte and 255 standing for no layer. One test follows how far flagged layers spread
 * for two kernel sizes, the next how unusable arguments leave the output pointer null and log an
 * error. The last test asks for the shaders by name and builds their kernel variants, so a shader
 * that fails to compile is reported with its error log.
 */
#include "photogeo/PhotoGeo/PostprocessingGPU.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/render/Shader.h"

#include "foundation/support/LogCapture.h"
#include "support/GraphicsFixture.h"

namespace {

using namespace PhotoPipelineTest;
using Platform::Render::RenderTexture;
using TambleEngine::Edit::Modules::PhotoGeo::Core::PostprocessingGPU;

class PostprocessingGPUTest : public GraphicsFixture {};

constexpr Color kNone{1, 1, 1, 1};
// The layer number survives the round trip through an 8-bit channel: layer 5 is stored as 5/255
// and reads back as 5.
Color LayerColor(int layer) { return {layer / 255.0f, 0.5f, 1, 1}; }

TEST_F(PostprocessingGPUTest, MorphGrowsTheFlaggedLayersByTheKernel) {
  // 9 x 1 row: layer 2 at x = 2, layer 5 at x = 7, no layer elsewhere;
  // layer 3 at x = 4 is not flagged.
  std::vector<Color> colors(9, kNone);
  colors[2] = LayerColor(2);
  colors[4] = LayerColor(3);
  colors[7] = LayerColor(5);
  auto layer = MakeTarget(9, 1, colors, "Layer");
  // The flags are indexed by layer number, so six entries cover layers 0 to 5, and layer 3 stays
  // at zero.
  std::vector<float> flags(6, 0.0f);
  flags[2] = flags[5] = 1;

  std::shared_ptr<RenderTexture> out;
  // Kernel 3 reaches one pixel to each side: layer 2 takes x = 1 to 3 and layer 5 takes x = 6 to
  // 8, while x = 4 is out of reach and keeps layer 3.
  PostprocessingGPU::Morph(layer, flags, 3, out);
  ASSERT_TRUE(out);
  EXPECT_EQ(out->Name(), "LayerRenderTarget");
  std::vector<int> layers;
  for (const auto& texel : ReadTarget(out)) layers.push_back(Layer(texel));
  EXPECT_EQ(layers, (std::vector<int>{255, 2, 2, 2, 3, 255, 5, 5, 5}));

  // The source is again the untouched row, not the first result, so the reach of two pixels is
  // counted from x = 2 and x = 7.
  PostprocessingGPU::Morph(layer, flags, 5, out);
  layers.clear();
  for (const auto& texel : ReadTarget(out)) layers.push_back(Layer(texel));
  // The unflagged layer 3 at x = 4 is overgrown as well; x = 5 reaches
  // layer 5 only.
  EXPECT_EQ(layers, (std::vector<int>{2, 2, 2, 2, 2, 5, 5, 5, 5}));
}

TEST_F(PostprocessingGPUTest, MorphRefusesKernelsAndLayerListsItHasNoVariantFor) {
  auto layer = MakeTarget(2, 2, kNone, "Layer");
  // The output starts non-null, so the null after the first call shows that Morph cleared it; the
  // source keeps its own reference.
  std::shared_ptr<RenderTexture> out = layer;
  TestSupport::LogCapture log;
  PostprocessingGPU::Morph(layer, {1}, 4, out);
  EXPECT_EQ(out, nullptr);
  // Adding 2 keeps the parity of the largest kernel, which is accepted below, so the size alone is
  // the ground for refusal.
  PostprocessingGPU::Morph(layer, {1}, PostprocessingGPU::kernelSizeMax + 2, out);
  EXPECT_EQ(out, nullptr);
  PostprocessingGPU::Morph(layer, std::vector<float>(PostprocessingGPU::layerCountMax + 1, 1.0f), 3, out);
  EXPECT_EQ(out, nullptr);
  EXPECT_TRUE(log.Contains("TambleEngine.Edit.Modules.PhotoGeo.Core.PostprocessingGPU.Morph: Kernel size 4 not valid.",
                           TambleEngine::Debug::LogType::Error));
  // One entry for each refused call, so none is silent and none logs twice.
  EXPECT_EQ(log.Entries().size(), 3u);
  PostprocessingGPU::Morph(layer, {1}, PostprocessingGPU::kernelSizeMax, out);
  EXPECT_TRUE(out);
}

}  // namespace

namespace {

// Every shader of the colour passes builds, with each kernel variant.
TEST_F(PostprocessingGPUTest, ThePipelineShadersBuildInEveryVariant) {
  struct Variants {
    const char* shader;
    const char* keyword;
    int maxKernel;
  };
  const Variants all[] = {
      {"TambleEngine/Edit/DeltaE", nullptr, 0},           {"TambleEngine/Edit/CropLayerDeltaE", nullptr, 0},
      {"TambleEngine/Edit/MaskLayerDeltaE", nullptr, 0},  {"TambleEngine/Edit/MorphLayerDeltaE", nullptr, 0},
      {"TambleEngine/Edit/DeltaEThreshold", nullptr, 0},  {"TambleEngine/Edit/Cutout", nullptr, 0},
      {"TambleEngine/Edit/SeparateColorChannelR", nullptr, 0},
      {"TambleEngine/Edit/LabelsLayer", "k", 11},         {"TambleEngine/Edit/Morph", "x", PostprocessingGPU::kernelSizeMax},
  };
  for (const auto& entry : all) {
    const auto shader = Platform::Render::Shader::Find(entry.shader);
    ASSERT_TRUE(shader) << entry.shader;
    EXPECT_TRUE(shader->IsSupported()) << entry.shader << ": " << shader->ErrorLog();
    // A null keyword skips this loop. Otherwise the step of 2 visits odd sizes alone: "k" with 11
    // gives k1, k3, k5, k7, k9 and k11.
    for (int k = 1; entry.keyword && k <= entry.maxKernel; k += 2) {
      const std::string keyword = entry.keyword + std::to_string(k);
      EXPECT_TRUE(shader->Program(0, {keyword})) << entry.shader << " " << keyword << ": " << shader->ErrorLog();
    }
  }
}

}  // namespace
