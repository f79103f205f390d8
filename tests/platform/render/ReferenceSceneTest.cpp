// Fixed scenes rendered headless and compared with the stored reference
// frames under reference/.
#include <gtest/gtest.h>

#include "platform/render/Camera.h"
#include "platform/render/Graphics.h"
#include "platform/render/Material.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/Screenshot.h"
#include "platform/render/Shader.h"
#include "support/Meshes.h"
#include "support/RenderTestSupport.h"

namespace {

using namespace Platform::Render;

class ReferenceSceneTest : public ::testing::Test {
protected:
  void SetUp() override { RenderTest::Context(); }
};

// Two quads share one transparent material; each renderer's block gives its
// own texture tint and tiling, the material stays untouched.
TEST_F(ReferenceSceneTest, TexturedQuadsThroughOneMaterialWithPropertyBlocks) {
  RenderWorld world;
  Camera* camera = world.CreateCamera();
  camera->SetOrthographicSize(2);
  camera->SetBackgroundColor({0.1f, 0.1f, 0.3f, 1});

  auto material = std::make_shared<Material>(Shader::Find("TambleEngine/Play/Transparent"));
  ASSERT_TRUE(material->GetShader() && material->GetShader()->IsSupported()) << material->GetShader()->ErrorLog();
  const auto checker = RenderTest::Checker(4, {255, 255, 255, 255}, {40, 40, 40, 255});
  auto quad = RenderTest::Quad(1.5f, 1.5f);

  Renderer* left = world.CreateRenderer();
  left->SetMesh(quad);
  left->SetSharedMaterial(material);
  left->SetLocalToWorld(Matrix4x4::Translate({-0.9f, 0, 0}));
  MaterialPropertyBlock block;
  block.SetTexture("_MainTex", checker);
  block.SetColor("_Color", {1, 0.3f, 0.3f, 1});
  left->SetPropertyBlock(block);

  Renderer* right = world.CreateRenderer();
  right->SetMesh(quad);
  right->SetSharedMaterial(material);
  right->SetLocalToWorld(Matrix4x4::TRS({0.9f, 0, 0}, 30, {1, 1, 1}));
  block.SetColor("_Color", {0.3f, 1, 0.3f, 0.8f});
  block.SetVector("_ScaleOffset", {0.5f, 0.5f, 0.25f, 0.25f});
  right->SetPropertyBlock(block);

  world.Render();
  RenderTest::ExpectMatchesReference(Screenshot::CaptureScreen(), "textured_quads_property_blocks");
  EXPECT_FALSE(material->HasProperty("_Color"));
}

// Vertex-coloured triangles, a line loop and sorting: the red square is made
// last but has the lowest order, so it is drawn under the others.
TEST_F(ReferenceSceneTest, ColouredTrianglesLinesAndSortingOrder) {
  RenderWorld world;
  Camera* camera = world.CreateCamera();
  camera->SetOrthographicSize(1);
  camera->SetBackgroundColor(Color::Black());
  auto colour = std::make_shared<Material>(Shader::Find("Unlit/Color"));

  auto triangles = std::make_shared<Mesh>();
  triangles->SetVertices({{-0.9f, -0.9f, 0}, {0.5f, -0.9f, 0}, {-0.2f, 0.6f, 0}});
  triangles->SetColors({{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}});
  triangles->SetTriangles({0, 1, 2});
  Renderer* fan = world.CreateRenderer();
  fan->SetMesh(triangles);
  fan->SetSharedMaterial(colour);
  fan->SetSortingOrder(1);

  auto lines = std::make_shared<Mesh>();
  lines->SetVertices({{-0.95f, -0.95f, 0}, {0.95f, -0.95f, 0}, {0.95f, 0.95f, 0}, {-0.95f, 0.95f, 0}});
  lines->SetIndices({0, 1, 1, 2, 2, 3, 3, 0}, MeshTopology::Lines);
  Renderer* frame = world.CreateRenderer();
  frame->SetMesh(lines);
  frame->SetSharedMaterial(colour);
  frame->SetSortingOrder(2);

  Renderer* square = world.CreateRenderer();
  square->SetMesh(RenderTest::Quad(0.8f, 0.8f));
  square->SetSharedMaterial(colour);
  MaterialPropertyBlock red;
  red.SetColor("_Color", {1, 0.2f, 0.2f, 1});
  square->SetPropertyBlock(red);
  square->SetLocalToWorld(Matrix4x4::Translate({0.35f, 0.35f, 0}));
  square->SetSortingOrder(0);

  world.Render();
  RenderTest::ExpectMatchesReference(Screenshot::CaptureScreen(), "coloured_triangles_lines_sorting");
}

// A camera draws into a 16 x 16 target; the target is blitted onto the
// screen (point filtered, so its texels stay sharp) and, through a tinting
// material, into a second (bilinear) target shown in the lower-left quarter.
TEST_F(ReferenceSceneTest, RenderTargetBlit) {
  auto target = std::make_shared<RenderTexture>(16, 16);
  target->SetFilterMode(FilterMode::Point);
  RenderWorld world;
  Camera* camera = world.CreateCamera();
  camera->SetTargetTexture(target);
  camera->SetOrthographicSize(1);
  camera->SetBackgroundColor({1, 1, 0, 1});
  Renderer* renderer = world.CreateRenderer();
  renderer->SetMesh(RenderTest::Quad(1, 1));
  renderer->SetSharedMaterial(std::make_shared<Material>(Shader::Find("Unlit/Color")));
  MaterialPropertyBlock blue;
  blue.SetColor("_Color", {0, 0, 1, 1});
  renderer->SetPropertyBlock(blue);
  renderer->SetLocalToWorld(Matrix4x4::TRS({0, 0, 0}, 45, {1, 1, 1}));
  // A marker in the top-right corner shows that nothing comes out flipped.
  Renderer* marker = world.CreateRenderer();
  marker->SetMesh(RenderTest::Quad(0.5f, 0.5f));
  marker->SetSharedMaterial(renderer->SharedMaterial());
  MaterialPropertyBlock red;
  red.SetColor("_Color", {1, 0, 0, 1});
  marker->SetPropertyBlock(red);
  marker->SetLocalToWorld(Matrix4x4::Translate({0.75f, 0.75f, 0}));
  world.Render();
  EXPECT_EQ(RenderTexture::Active(), nullptr);

  Graphics::Blit(target, nullptr);

  auto tinted = std::make_shared<RenderTexture>(16, 16);
  Material tint(Shader::Find("Unlit/Texture"));
  tint.SetColor("_Color", {1, 0.5f, 0.5f, 1});
  Graphics::Blit(target, tinted, tint, 0);
  EXPECT_EQ(RenderTexture::Active(), tinted);
  RenderTexture::SetActive(nullptr);

  Material show(Shader::Find("Unlit/Texture"));
  show.SetMainTexture(tinted);
  Graphics::DrawMeshNow(*RenderTest::Quad(1, 1), Matrix4x4::Translate({-0.5f, -0.5f, 0}), show);

  RenderTest::ExpectMatchesReference(Screenshot::CaptureScreen(), "render_target_blit");
}

}  // namespace
