// Meshes: the sheet quad built from a crop quad, the stored form, and what
// a malformed stored mesh does.
#include <gtest/gtest.h>

#include "engine_objects/Creator.h"
#include "engine_objects/Native/Mesh.h"
#include "engine_objects/Quad.h"
#include "foundation/BinaryCollectionArray.h"
#include "foundation/support/LogCapture.h"
#include "platform/render/Mesh.h"
#include "platform/render/support/RenderTestSupport.h"

using namespace TambleEngine;
using namespace TambleEngine::DataType;
using PV2 = Platform::Render::Vector2;
using PV3 = Platform::Render::Vector3;

namespace {

class NativeMeshTest : public ::testing::Test {
protected:
  // Runs before each test, so the context call has been made by the time a test builds its first
  // mesh.
  void SetUp() override { RenderTest::Context(); }

  // Each inner array is one corner as {x, y}, and the corners keep their array order. The vertex,
  // UV and triangle expectations count corners in that order: 0 is lower left, 1 upper left, 2
  // upper right and 3 lower right in a plain square.
  static std::unique_ptr<Quad> MakeQuad(std::array<std::array<float, 2>, 4> corners) {
    return std::make_unique<Quad>(Creator::Vector2(corners[0][0], corners[0][1]),
                                  Creator::Vector2(corners[1][0], corners[1][1]),
                                  Creator::Vector2(corners[2][0], corners[2][1]),
                                  Creator::Vector2(corners[3][0], corners[3][1]));
  }

  BinaryCollectionArray collection;
};

TEST_F(NativeMeshTest, UnitQuadKeepsTheAspectRatioWithoutScaling) {
  auto quad = Creator::Quad();
  const auto mesh = Native::Mesh::GenerateMesh(*quad, 2.0f, false);
  ASSERT_TRUE(mesh);
  // The unit square is centred, which gives ±0.5 on both axes, and y is then divided by the aspect
  // ratio: 0.5 / 2 = 0.25. Width is left alone.
  EXPECT_EQ(mesh->Vertices(), (std::vector<PV3>{{-0.5f, -0.25f, 0}, {-0.5f, 0.25f, 0}, {0.5f, 0.25f, 0},
                                                    {0.5f, -0.25f, 0}}));
  // The UVs are the crop corners themselves; the aspect ratio does not touch them.
  EXPECT_EQ(mesh->UVs(0), (std::vector<PV2>{{0, 0}, {0, 1}, {1, 1}, {1, 0}}));
}

// The crop area spans one unit along its longer side once scaled.
TEST_F(NativeMeshTest, ScalingToTheUnitQuadUsesTheRectAndPivot) {
  // The crop covers half a unit each way. Scaling doubles it and centres it on its own middle, so
  // the corners land on ±0.5 instead of ±0.25.
  auto quad = MakeQuad({{{0, 0}, {0, 0.5f}, {0.5f, 0.5f}, {0.5f, 0}}});
  const auto mesh = Native::Mesh::GenerateMesh(*quad, 1.0f, true);
  ASSERT_TRUE(mesh);
  EXPECT_EQ(mesh->Vertices(), (std::vector<PV3>{{-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0},
                                                    {0.5f, -0.5f, 0}}));
}

// In the second case diagonal 0-2 is about 0.57 long against 1.41 for 1-3, and the third case is
// the reverse. The two triangles run along the shared diagonal in opposite directions, which gives
// both the same winding.
TEST_F(NativeMeshTest, SplitsAlongTheShorterDiagonal) {
  struct Case {
    const char* name;
    std::array<std::array<float, 2>, 4> corners;
    std::vector<std::uint32_t> triangles;
  };
  const Case cases[] = {
      {"square: equal diagonals take 1-3", {{{0, 0}, {0, 1}, {1, 1}, {1, 0}}}, {1, 3, 0, 3, 1, 2}},
      {"0-2 shorter", {{{0.3f, 0.3f}, {0, 1}, {0.7f, 0.7f}, {1, 0}}}, {0, 2, 3, 2, 0, 1}},
      {"1-3 shorter", {{{0, 0}, {0.3f, 0.7f}, {1, 1}, {0.7f, 0.3f}}}, {1, 3, 0, 3, 1, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto mesh = Native::Mesh::GenerateMesh(*MakeQuad(c.corners), 1.0f, false);
    EXPECT_EQ(mesh->Indices(0), c.triangles);
  }
}

TEST_F(NativeMeshTest, EmptyMeshStoresAnEmptyObjectAndReadsItBackEmpty) {
  auto mesh = Creator::Mesh();
  EXPECT_EQ(mesh->Serialize(collection).dump(), "{}");
  auto read = Creator::Mesh();
  read->Deserialize(Json::object(), collection);
  // The cast to a reference throws if the factory made some other mesh type, so the null check is
  // about a native mesh.
  EXPECT_EQ(dynamic_cast<Native::Mesh&>(*read).GetMesh(), nullptr);
}

TEST_F(NativeMeshTest, StoredMeshReadsBackWithBothUvChannelsAndTriangles) {
  auto engine = Native::Mesh::GenerateMesh(*Creator::Quad(), 1.5f, true);
  // All eight values differ, so swapped channels, corners or coordinates would show up in the
  // comparison.
  engine->SetUVs(1, {{0.1f, 0.2f}, {0.3f, 0.4f}, {0.5f, 0.6f}, {0.7f, 0.8f}});
  Native::Mesh written(engine);
  const std::string text = written.Serialize(collection).dump();
  // Nothing went into the binary collection: the mesh is held entirely by the JSON text.
  EXPECT_EQ(collection.GetBytes().size(), 0u);

  Native::Mesh read;
  read.Deserialize(Json::parse(text), collection);
  ASSERT_TRUE(read.GetMesh());
  EXPECT_EQ(read.GetMesh()->Vertices(), engine->Vertices());
  EXPECT_EQ(read.GetMesh()->UVs(0), engine->UVs(0));
  EXPECT_EQ(read.GetMesh()->UVs(1), engine->UVs(1));
  EXPECT_EQ(read.GetMesh()->Indices(0), engine->Indices(0));
  EXPECT_EQ(read.Serialize(collection).dump(), text);
  written.Clear();
  read.Destroy();
}

TEST_F(NativeMeshTest, MissingCoordinatesReadAsZero) {
  Native::Mesh read;
  read.Deserialize(Json::parse(R"({"positions": [{"x": 1}, {}, {"y": 2, "z": 3}], "triangles": [0, 1, 2]})"),
                   collection);
  ASSERT_TRUE(read.GetMesh());
  EXPECT_EQ(read.GetMesh()->Vertices(), (std::vector<PV3>{{1, 0, 0}, {0, 0, 0}, {0, 2, 3}}));
  read.Destroy();
}

// A malformed mesh is logged and leaves the mesh that was there.
// A broken stored mesh is refused (the level reading it fails) and the mesh
// held stays as it was.
TEST_F(NativeMeshTest, MalformedStoredMeshIsRefusedAndChangesNothing) {
  // Three positions allow indices 0 to 2, so 3 is one too many. 4294967296 is 2^32, which would
  // wrap to a valid 0 if it were narrowed to 32 bits before the range check. Two indices make no
  // whole triangle, and the remaining rows have the wrong JSON type at some level.
  const char* kCases[] = {
      R"({"positions": [{}, {}, {}], "triangles": [0, 1, 3]})",
      R"({"positions": [{}, {}, {}], "triangles": [0, -1, 2]})",
      R"({"positions": [{}, {}, {}], "triangles": [0, 1]})",
      R"({"positions": [{}, {}, {}], "triangles": [0, 1.5, 2]})",
      R"({"positions": [{}, {}, {}], "triangles": [0, 1, 4294967296]})",
      R"({"positions": {"x": 1}, "triangles": []})",
      R"({"positions": [{"x": "one"}], "triangles": []})",
      R"({"positions": [{}, {}, {}], "uvs0": 7, "triangles": [0, 1, 2]})",
      R"({"positions": [1, 2, 3], "triangles": []})",
      R"([])",
  };
  for (const char* text : kCases) {
    SCOPED_TRACE(text);
    auto engine = Native::Mesh::GenerateMesh(*Creator::Quad(), 1, false);
    Native::Mesh mesh(engine);
    EXPECT_THROW(mesh.Deserialize(Json::parse(text), collection), std::exception);
    // The same mesh must still be held, and its four vertices show that it was not emptied before
    // the bad data was noticed.
    EXPECT_EQ(mesh.GetMesh(), engine);
    EXPECT_EQ(engine->Vertices().size(), 4u);
    mesh.Destroy();
  }
}

TEST_F(NativeMeshTest, ReadingReplacesAndDestroysTheHeldMesh) {
  auto old = Native::Mesh::GenerateMesh(*Creator::Quad(), 1, false);
  Native::Mesh mesh(old);
  mesh.Deserialize(Json::parse(R"({"positions": [{}, {"x": 1}, {"y": 1}], "triangles": [0, 1, 2]})"), collection);
  ASSERT_NE(mesh.GetMesh(), old);
  // The test's own reference to the replaced mesh shows that it was destroyed, not just let go.
  EXPECT_TRUE(old->Vertices().empty());
  EXPECT_EQ(mesh.GetMesh()->Vertices().size(), 3u);
  // Taken before Destroy, because GetMesh gives null afterwards.
  auto held = mesh.GetMesh();
  mesh.Destroy();
  EXPECT_EQ(mesh.GetMesh(), nullptr);
  EXPECT_TRUE(held->Vertices().empty());
}

TEST_F(NativeMeshTest, QuadWithoutFourCornersGivesNoMesh) {
  Quad quad(Creator::Vector2(0, 0), Creator::Vector2(0, 1), Creator::Vector2(1, 1), Creator::Vector2(1, 0));
  // Reading replaces the four constructor corners with two, a state that the constructor's four
  // arguments do not give.
  quad.Deserialize(Json::parse(R"({"polyline": [{"x": 0, "y": 0}, {"x": 1, "y": 1}]})"), collection);
  // Starts after the quad was read, so the single error counted below comes from GenerateMesh.
  TestSupport::LogCapture log;
  EXPECT_EQ(Native::Mesh::GenerateMesh(quad, 1, false), nullptr);
  EXPECT_EQ(log.Count(Debug::LogType::Error), 1u);
}

}  // namespace
