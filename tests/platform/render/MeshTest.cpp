// Meshes: validation of indices, readability, bounds and drawing sub-meshes.
#include <gtest/gtest.h>

#include "platform/render/Graphics.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/Shader.h"
#include "support/Meshes.h"
#include "support/RenderTestSupport.h"

namespace {

using namespace Platform::Render;

// Fills meshes on the CPU to check their validation and bounds, then draws them through
// MeshDrawTest and reads the centre pixel of the screen. Indices are checked against the vertices
// when they are set, so vertices have to be set first. Replacing the vertices later does not
// repeat that check, and the draw itself has to skip a sub-mesh whose indices no longer fit.
TEST(MeshTest, IndicesAreCheckedAgainstVerticesAndTopology) {
  Mesh mesh;
  mesh.SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
  // Three ways to fail: index 3 with only vertices 0 to 2, a triangle list whose length is not a
  // multiple of 3, and a line list of odd length. None of them may leave a sub-mesh behind.
  EXPECT_THROW(mesh.SetTriangles({0, 1, 3}), std::invalid_argument);
  EXPECT_THROW(mesh.SetTriangles({0, 1}), std::invalid_argument);
  EXPECT_THROW(mesh.SetIndices({0, 1, 2}, MeshTopology::Lines), std::invalid_argument);
  EXPECT_EQ(mesh.SubMeshCount(), 0);

  mesh.SetTriangles({0, 1, 2});
  // Setting sub-mesh 2 while only 0 exists grows the list to three and leaves sub-mesh 1 empty.
  mesh.SetIndices({0, 1, 1, 2}, MeshTopology::Lines, 2);
  EXPECT_EQ(mesh.SubMeshCount(), 3);
  EXPECT_EQ(mesh.Topology(2), MeshTopology::Lines);
  EXPECT_TRUE(mesh.Indices(1).empty());
  EXPECT_EQ(mesh.Indices(2), (std::vector<std::uint32_t>{0, 1, 1, 2}));
}

TEST(MeshTest, BoundsFollowTheVertices) {
  Mesh mesh;
  mesh.SetVertices({{-1, 2, 0}, {3, -2, 1}, {0, 0, 0}});
  // Per axis the centre is (min + max) / 2 and the size max - min: x runs from -1 to 3, giving 1
  // and 4.
  EXPECT_EQ(mesh.GetBounds().center, (Vector3{1, 0, 0.5f}));
  EXPECT_EQ(mesh.GetBounds().size, (Vector3{4, 4, 1}));
  mesh.Clear();
  EXPECT_EQ(mesh.GetBounds().size, (Vector3{0, 0, 0}));
}

TEST(MeshTest, UvChannelsAreZeroAndOne) {
  Mesh mesh;
  mesh.SetVertices({{0, 0, 0}});
  mesh.SetUVs(1, {{0.5f, 0.25f}});
  EXPECT_EQ(mesh.UVs(1)[0], (Vector2{0.5f, 0.25f}));
  EXPECT_TRUE(mesh.UVs(0).empty());
  // The channel number is checked even when the list is empty.
  EXPECT_THROW(mesh.SetUVs(2, {}), std::out_of_range);
}

// Clears the screen to black before each test, so a black centre means no draw reached it. Quad(2,
// 2) under the identity matrix spans -1 to 1 and fills the screen.
class MeshDrawTest : public ::testing::Test {
protected:
  void SetUp() override {
    RenderTest::Context();
    material_ = std::make_shared<Material>(Shader::Find("Unlit/Color"));
    Graphics::Clear(false, true, Color::Black());
  }
  static Color32 Centre() { return Graphics::ReadPixels({32, 32, 1, 1})[0]; }
  std::shared_ptr<Material> material_;
};

// Uploaded without keeping the CPU copy, the mesh still draws but can no
// longer be changed.
TEST_F(MeshDrawTest, NoLongerReadableMeshDrawsButRefusesChanges) {
  auto mesh = RenderTest::Quad(2, 2);
  mesh->UploadMeshData(true);
  EXPECT_FALSE(mesh->IsReadable());
  EXPECT_TRUE(mesh->Vertices().empty());
  // The bounds must survive the loss of the vertices they came from.
  EXPECT_EQ(mesh->GetBounds().size, (Vector3{2, 2, 0}));
  EXPECT_THROW(mesh->SetVertices({}), std::logic_error);
  Graphics::DrawMeshNow(*mesh, Matrix4x4::Identity(), *material_);
  EXPECT_EQ(Centre(), (Color32{255, 255, 255, 255}));
}

// Vertices replaced by fewer than the indices need: that sub-mesh is not
// drawn instead of reading past the vertex data.
TEST_F(MeshDrawTest, StaleIndicesAreNotDrawn) {
  auto mesh = RenderTest::Quad(2, 2);
  mesh->SetVertices({{-1, -1, 0}, {1, -1, 0}});
  Graphics::DrawMeshNow(*mesh, Matrix4x4::Identity(), *material_);
  EXPECT_EQ(Centre(), (Color32{0, 0, 0, 255}));
}

// Colours of another length than the vertices are not used: white.
TEST_F(MeshDrawTest, MismatchedColourChannelDrawsWhite) {
  auto mesh = RenderTest::Quad(2, 2);
  mesh->SetColors({{1, 0, 0, 1}});
  Graphics::DrawMeshNow(*mesh, Matrix4x4::Identity(), *material_);
  EXPECT_EQ(Centre(), (Color32{255, 255, 255, 255}));
  mesh->SetColors({{1, 0, 0, 1}, {1, 0, 0, 1}, {1, 0, 0, 1}, {1, 0, 0, 1}});
  Graphics::DrawMeshNow(*mesh, Matrix4x4::Identity(), *material_);
  EXPECT_EQ(Centre(), (Color32{255, 0, 0, 255}));
}

TEST_F(MeshDrawTest, DestroyedMeshDrawsNothingUntilRefilled) {
  auto mesh = RenderTest::Quad(2, 2);
  Graphics::DrawMeshNow(*mesh, Matrix4x4::Identity(), *material_);
  mesh->Destroy();
  EXPECT_EQ(mesh->SubMeshCount(), 0);
  // The first draw left the centre white, so without this clear the check below could not tell
  // whether the destroyed mesh was drawn.
  Graphics::Clear(false, true, Color::Black());
  Graphics::DrawMeshNow(*mesh, Matrix4x4::Identity(), *material_);
  EXPECT_EQ(Centre(), (Color32{0, 0, 0, 255}));
  mesh->SetVertices({{-1, -1, 0}, {1, -1, 0}, {0, 1, 0}});
  mesh->SetTriangles({0, 1, 2});
  Graphics::DrawMeshNow(*mesh, Matrix4x4::Identity(), *material_);
  EXPECT_EQ(Centre(), (Color32{255, 255, 255, 255}));
}

TEST_F(MeshDrawTest, SingleSubMeshDraw) {
  auto mesh = std::make_shared<Mesh>();
  mesh->SetVertices({{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}, {0.9f, 0.9f, 0}});
  mesh->SetTriangles({0, 1, 4}, 0);     // lower-right half, not over the centre row's left
  mesh->SetTriangles({0, 1, 2, 2, 3, 0}, 1);  // whole target
  Graphics::DrawMeshNow(*mesh, Matrix4x4::Identity(), *material_, Graphics::kAllPasses, nullptr, 0);
  // The centre of pixel (2, 40) is about (-0.92, 0.27) in clip space, above the diagonal edge from
  // (-1, -1) to (0.9, 0.9). Sub-mesh 0 misses it and sub-mesh 1 covers it, so the colour tells
  // which one was drawn.
  EXPECT_EQ(Graphics::ReadPixels({2, 40, 1, 1})[0], (Color32{0, 0, 0, 255}));
  Graphics::DrawMeshNow(*mesh, Matrix4x4::Identity(), *material_, Graphics::kAllPasses, nullptr, 1);
  EXPECT_EQ(Graphics::ReadPixels({2, 40, 1, 1})[0], (Color32{255, 255, 255, 255}));
}

}  // namespace
