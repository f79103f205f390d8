// Immediate drawing: read-back at the edges, blits and the scissor.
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

// Draws, blits and clears through the static Graphics calls and checks single pixels with
// ReadPixels, which reads whichever target is active. SetUp makes the screen active before
// clearing it to opaque blue, so blue in a result means that nothing was drawn there. The active
// target, the scissor and the view-projection are state shared between tests; a test that changes
// one puts it back before it ends.
class GraphicsTest : public ::testing::Test {
protected:
  void SetUp() override {
    RenderTest::Context();
    RenderTexture::SetActive(nullptr);
    Graphics::Clear(false, true, {0, 0, 1, 1});
  }
};

TEST_F(GraphicsTest, ReadPixelsOutsideTheTargetAreTransparent) {
  // The block covers x -1 to 1 and y 62 to 64, bottom row first, so pixel (x, y) sits at (y - 62)
  // * 3 + (x + 1). Column -1 and row 64 lie outside the 64 x 64 screen.
  const auto block = Graphics::ReadPixels({-1, 62, 3, 3});
  ASSERT_EQ(block.size(), 9u);
  EXPECT_EQ(block[0], (Color32{0, 0, 0, 0}));                // (-1, 62)
  EXPECT_EQ(block[1], (Color32{0, 0, 255, 255}));            // (0, 62)
  EXPECT_EQ(block[3 * 2 + 1], (Color32{0, 0, 0, 0}));        // (0, 64)
  EXPECT_TRUE(Graphics::ReadPixels({100, 100, 2, 2}) == std::vector<Color32>(4, Color32{0, 0, 0, 0}));
}

TEST_F(GraphicsTest, BlitCopiesScalesAndRefusesItsOwnTarget) {
  auto source = RenderTest::Uploaded(2, 2, {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 255}}, FilterMode::Point);
  auto target = std::make_shared<RenderTexture>(4, 4);
  // Point filtering turns each source texel into a 2 x 2 block, so the bottom row reads red, red,
  // green, green. The blit leaves its target active, which is why ReadPixels below needs no
  // SetActive.
  Graphics::Blit(source, target);
  EXPECT_EQ(RenderTexture::Active(), target);
  const auto pixels = Graphics::ReadPixels({0, 0, 4, 4});
  EXPECT_EQ(pixels[0], (Color32{255, 0, 0, 255}));
  EXPECT_EQ(pixels[3], (Color32{0, 255, 0, 255}));
  EXPECT_EQ(pixels[15], (Color32{255, 255, 255, 255}));

  // The refused blit must leave both the pixels and the active target as they were.
  Graphics::Blit(target, target);
  EXPECT_EQ(Graphics::ReadPixels({0, 0, 1, 1})[0], (Color32{255, 0, 0, 255}));
  RenderTexture::SetActive(nullptr);
}

// A blit without a source keeps the material's own textures.
TEST_F(GraphicsTest, BlitWithoutSourceUsesTheMaterialsTexture) {
  auto green = RenderTest::Uploaded(1, 1, {{0, 255, 0, 255}});
  Material material(Shader::Find("Unlit/Texture"));
  material.SetMainTexture(green);
  auto target = std::make_shared<RenderTexture>(2, 2);
  Graphics::Blit(nullptr, target, material);
  EXPECT_EQ(Graphics::ReadPixels({1, 1, 1, 1})[0], (Color32{0, 255, 0, 255}));
  RenderTexture::SetActive(nullptr);
}

// The shared white stand-in for an unset texture is made on first use, in
// the middle of binding a material's textures; the texture bound before it
// must stay bound.
TEST_F(GraphicsTest, MakingTheFallbackTextureKeepsEarlierBindings) {
  const auto shader = Shader::FromSource("Test/TwoTextures", R"(#include "Common.glsl"
#pragma blend off
uniform sampler2D _First;
uniform sampler2D _Second;
VARYING vec2 v_uv;
#ifdef VERTEX
void main() {
  v_uv = a_TexCoord0;
  gl_Position = ObjectToClip(a_Position);
}
#endif
#ifdef FRAGMENT
out vec4 fragColor;
void main() { fragColor = texture(_First, v_uv) * texture(_Second, v_uv); }
#endif
)");
  // _Second stays unset, so it samples white and green * white gives green. If making the white
  // texture replaced the binding of _First, the product would be white instead.
  Texture2D::White()->Destroy();  // the next unset texture makes it anew
  Material material(shader);
  material.SetTexture("_First", RenderTest::Uploaded(1, 1, {{0, 255, 0, 255}}));
  auto target = std::make_shared<RenderTexture>(2, 2);
  Graphics::Blit(nullptr, target, material);
  EXPECT_EQ(Graphics::ReadPixels({0, 0, 1, 1})[0], (Color32{0, 255, 0, 255}));
  RenderTexture::SetActive(nullptr);
}

TEST_F(GraphicsTest, ScissorLimitsDrawing) {
  Material white(Shader::Find("Unlit/Color"));
  Graphics::SetScissor(RectInt{0, 0, 32, 64});
  Graphics::DrawMeshNow(*RenderTest::Quad(2, 2), Matrix4x4::Identity(), white);
  // The scissor outlasts the draw, so it is lifted here. Its 32 pixel width covers columns 0 to
  // 31, which makes 31 the last white column and 32 the first blue one.
  Graphics::SetScissor(std::nullopt);
  const auto row = Graphics::ReadPixels({0, 10, 64, 1});
  EXPECT_EQ(row[31], (Color32{255, 255, 255, 255}));
  EXPECT_EQ(row[32], (Color32{0, 0, 255, 255}));
  EXPECT_FALSE(Graphics::Scissor());
}

TEST_F(GraphicsTest, ViewProjectionAppliesToImmediateDraws) {
  Material white(Shader::Find("Unlit/Color"));
  // Pixel coordinates: (0, 0) bottom-left, (64, 64) top-right.
  Graphics::SetViewProjection(Matrix4x4::Ortho(0, 64, 0, 64, -1, 1));
  // The quad spans -4 to 4 around its origin; moved by 4 it covers pixels 0 to 7 in both
  // directions.
  Graphics::DrawMeshNow(*RenderTest::Quad(8, 8), Matrix4x4::Translate({4, 4, 0}), white);
  Graphics::SetViewProjection(Matrix4x4::Identity());
  EXPECT_EQ(Graphics::ReadPixels({7, 7, 1, 1})[0], (Color32{255, 255, 255, 255}));
  EXPECT_EQ(Graphics::ReadPixels({8, 8, 1, 1})[0], (Color32{0, 0, 255, 255}));
}

}  // namespace
