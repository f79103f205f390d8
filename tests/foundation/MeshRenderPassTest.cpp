// Full-screen passes: the quad, where Execute draws, and the errors of
// missing or unsupported shaders.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/MeshRenderPass.h"
#include "platform/render/Graphics.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Shader.h"
#include "platform/render/Texture2D.h"
#include "platform/render/support/Meshes.h"
#include "platform/render/support/RenderTestSupport.h"
#include "support/ErrorLogCapture.h"

namespace {

using TambleEngine::Utility::Native::MeshRenderPass;
using namespace Platform::Render;

using ErrorLog = FoundationTest::ErrorLogCapture;

class MeshRenderPassTest : public ::testing::Test {
protected:
  void SetUp() override {
    RenderTest::Context();
    target_ = std::make_shared<RenderTexture>(8, 8);
    RenderTexture::SetActive(target_);
    Graphics::Clear(false, true, Color::Clear());
  }
  void TearDown() override { RenderTexture::SetActive(nullptr); }

  // Bottom row red, top row blue, 1 x 2.
  static std::shared_ptr<Texture2D> TwoRows() {
    return RenderTest::Uploaded(1, 2, {{255, 0, 0, 255}, {0, 0, 255, 255}}, FilterMode::Point);
  }

  std::shared_ptr<RenderTexture> target_;
};

TEST_F(MeshRenderPassTest, QuadCornersUvsAndTriangles) {
  const MeshRenderPass pass("TambleEngine/Edit/GetPixel");
  const Mesh& mesh = *pass.Mesh();
  EXPECT_TRUE(mesh.IsReadable());
  EXPECT_EQ(mesh.Vertices(), (std::vector<Vector3>{{-1, -1, 0}, {-1, 1, 0}, {1, 1, 0}, {1, -1, 0}}));
  EXPECT_EQ(mesh.UVs(0), (std::vector<Vector2>{{0, 1}, {0, 0}, {1, 0}, {1, 1}}));
  EXPECT_EQ(mesh.Indices(0), (std::vector<std::uint32_t>{0, 1, 2, 2, 3, 0}));
  EXPECT_EQ(pass.Material()->GetShader()->Name(), "TambleEngine/Edit/GetPixel");
}

// Without a matrix the quad covers the whole target; v runs from the top of
// the quad down, so texture row 0 lands at the top of the target.
TEST_F(MeshRenderPassTest, ExecuteWithoutMatrixCoversTheWholeTarget) {
  MeshRenderPass pass("TambleEngine/Edit/GetPixel");
  pass.Material()->SetMainTexture(TwoRows());
  pass.Execute(0);
  const auto pixels = Graphics::ReadPixels({0, 0, 8, 8});
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      const Color32 expected = y >= 4 ? Color32{255, 0, 0, 255} : Color32{0, 0, 255, 255};
      ASSERT_EQ(pixels[y * 8 + x], expected) << x << "," << y;
    }
  }
}

TEST_F(MeshRenderPassTest, ExecuteWithMatrixDrawsWhereItPlacesTheQuad) {
  MeshRenderPass pass("TambleEngine/Edit/GetPixel");
  pass.Material()->SetMainTexture(TwoRows());
  pass.Execute(0, Matrix4x4::Scale({0.5f, 0.5f, 1}));
  const auto pixels = Graphics::ReadPixels({0, 0, 8, 8});
  EXPECT_EQ(pixels[0], (Color32{0, 0, 0, 0}));            // corner untouched
  EXPECT_EQ(pixels[2 * 8 + 2], (Color32{0, 0, 255, 255}));  // inside, lower half
  EXPECT_EQ(pixels[5 * 8 + 5], (Color32{255, 0, 0, 255}));  // inside, upper half
}

// A camera's view-projection in force does not move the pass.
TEST_F(MeshRenderPassTest, ExecuteIgnoresTheCurrentViewProjection) {
  MeshRenderPass pass("TambleEngine/Edit/GetPixel");
  pass.Material()->SetMainTexture(TwoRows());
  Graphics::SetViewProjection(Matrix4x4::Scale({0.1f, 0.1f, 1}));
  pass.Execute(0);
  Graphics::SetViewProjection(Matrix4x4::Identity());
  EXPECT_EQ(Graphics::ReadPixels({0, 0, 1, 1})[0], (Color32{0, 0, 255, 255}));
}

// The brush pass paints towards red with the keyword, erases towards green
// without it, weighted by the brush's alpha.
TEST_F(MeshRenderPassTest, DrawPassPaintsAndErases) {
  auto brush = RenderTest::Uploaded(1, 1, {{255, 255, 255, 255}});
  MeshRenderPass paint("TambleEngine/Edit/Draw");
  paint.Material()->SetMainTexture(brush);
  paint.Material()->EnableKeyword("PAINT");
  paint.Execute(0);
  EXPECT_EQ(Graphics::ReadPixels({3, 3, 1, 1})[0], (Color32{255, 0, 0, 255}));
  MeshRenderPass erase("TambleEngine/Edit/Draw");
  erase.Material()->SetMainTexture(brush);
  erase.Execute(0, Matrix4x4::Translate({1, 0, 0}));  // right half only
  EXPECT_EQ(Graphics::ReadPixels({1, 3, 1, 1})[0], (Color32{255, 0, 0, 255}));
  EXPECT_EQ(Graphics::ReadPixels({6, 3, 1, 1})[0], (Color32{0, 255, 0, 255}));
}

// Layer 3 with differences 0.2 and 0.8 against a threshold of 0.5: only the
// weak match loses its layer; layer 4 stays as it is.
TEST_F(MeshRenderPassTest, DeltaEThresholdDropsWeakMatchesOfOneLayer) {
  auto layers = RenderTest::Uploaded(3, 1, {{3, 51, 0, 255}, {3, 204, 0, 255}, {4, 204, 0, 255}}, FilterMode::Point);
  target_ = std::make_shared<RenderTexture>(3, 1);
  RenderTexture::SetActive(target_);
  MeshRenderPass pass("TambleEngine/Edit/DeltaEThreshold");
  pass.Material()->SetMainTexture(layers);
  pass.Material()->SetFloat("_Threshold", 0.5f);
  pass.Mesh()->SetUVs(1, std::vector<Vector2>(4, Vector2{3 / 255.0f, 0}));
  // The quad's v runs downwards; one row, so that does not matter here.
  pass.Execute(0);
  const auto pixels = Graphics::ReadPixels({0, 0, 3, 1});
  EXPECT_EQ(pixels[0], (Color32{3, 51, 0, 255}));
  EXPECT_EQ(pixels[1], (Color32{255, 255, 0, 255}));
  EXPECT_EQ(pixels[2], (Color32{4, 204, 0, 255}));
}

TEST_F(MeshRenderPassTest, MissingShaderIsLoggedAndDrawsNothing) {
  ErrorLog log;
  MeshRenderPass pass("TambleEngine/Edit/Missing");
  EXPECT_EQ(log.errors, std::vector<std::string>{"TambleEngine.Utility.Native.MeshRenderPass.Init: Unable to find shader."});
  pass.Execute(0);
  EXPECT_EQ(Graphics::ReadPixels({0, 0, 1, 1})[0], (Color32{0, 0, 0, 0}));
}

TEST_F(MeshRenderPassTest, UnsupportedShaderIsLogged) {
  RenderTest::ExtraShaders extra({{std::string("Test/BrokenPass"), std::string(RenderTest::kBrokenShader)}});
  ErrorLog log;
  MeshRenderPass pass("Test/BrokenPass");
  EXPECT_EQ(log.errors, std::vector<std::string>{
                            "TambleEngine.Utility.Native.MeshRenderPass.Init: Shader (Test/BrokenPass) not supported."});
  EXPECT_TRUE(pass.Material()->GetShader());
}

}  // namespace
