/*
 * Checks the flat band mesh that CreateLineMesh lays along closed outlines, and the line
 * intersection helper next to it. The mesh is a strip of vertex pairs, left vertex first: a real
 * corner adds two pairs and one closing pair ends the outline, so a square gives 4 * 4 + 2 = 18
 * vertices. CornerAt turns four of those vertices back into one corner, which the tests compare
 * with values worked out from the outline and the width.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "platform/render/Mesh.h"
#include "play_screen/ShadowMaker/LineMeshMaker.h"

namespace {

using Maker = ShadowMaker::LightReceiver::LineMeshMaker;
using Platform::Render::Vector2;
using Platform::Render::Vector3;

// The points run counter-clockwise with sides of length 1; the clockwise test lists the same
// corners the other way round.
const Maker::Outlines kSquare = {{{0, 0}, {1, 0}, {1, 1}, {0, 1}}};

Vector2 XY(Vector3 v) { return {v.x, v.y}; }
float Distance(Vector2 a, Vector2 b) { return (a - b).Length(); }

// A corner's inner point and one bevel point from its two pairs: the inner
// point is the vertex both pairs share.
struct Corner {
  Vector2 inner, bevelA, bevelC;
};
// Needs four vertices from firstVertex on. The comparison is exact: equal first vertices mean the
// inner point is on the left, otherwise it is taken to be on the right without a check.
Corner CornerAt(const Platform::Render::Mesh& mesh, std::size_t firstVertex) {
  const auto& v = mesh.Vertices();
  const Vector2 a = XY(v[firstVertex]), b = XY(v[firstVertex + 1]), c = XY(v[firstVertex + 2]),
                d = XY(v[firstVertex + 3]);
  if (a == c) return {a, b, d};
  return {b, a, c};
}

}  // namespace

TEST(LineMeshMaker, SquareGivesBevelledBandWithInnerPointsOnTheDiagonals) {
  const auto mesh = Maker::CreateLineMesh(kSquare, -0.25f, 0.1f);
  EXPECT_EQ(mesh->Name(), "LineMesh");
  ASSERT_EQ(mesh->Vertices().size(), 18u);
  // The 18 vertices are 9 pairs with 8 quads between them, and two triangles a quad make 16.
  ASSERT_EQ(mesh->Indices().size(), 16u * 3);
  EXPECT_EQ(mesh->Topology(), Platform::Render::MeshTopology::Triangles);

  const Vector2 centre{0.5f, 0.5f};
  // The first corner handled is at point 1, the last at point 0.
  for (std::size_t k = 0; k < 4; ++k) {
    const Vector2 corner = kSquare[0][(k + 1) % 4];
    const Corner found = CornerAt(*mesh, k * 4);
    // Half of the 0.1 width along both axes: corner (1, 0) must give the inner point (0.95, 0.05).
    const Vector2 towardsCentre{centre.x > corner.x ? 0.05f : -0.05f, centre.y > corner.y ? 0.05f : -0.05f};
    EXPECT_NEAR(found.inner.x, corner.x + towardsCentre.x, 1e-5f) << "corner " << k;
    EXPECT_NEAR(found.inner.y, corner.y + towardsCentre.y, 1e-5f) << "corner " << k;
    // The cut runs across the outward diagonal at 0.05 from the corner.
    const Vector2 outwards = (corner - centre) * (1 / Distance(corner, centre));
    for (Vector2 bevel : {found.bevelA, found.bevelC}) {
      EXPECT_NEAR(Dot(bevel - corner, outwards), 0.05f, 1e-5f) << "corner " << k;
    }
    // A right-angled corner cut at half the width has a bevel of 2 * 0.05 * tan(22.5 degrees),
    // about 0.041.
    EXPECT_NEAR(Distance(found.bevelA, found.bevelC), 2 * 0.05f * std::tan(std::numbers::pi_v<float> / 8), 1e-5f);
  }
  // Counter-clockwise corners turn left: the inner point is the left vertex.
  EXPECT_EQ(XY(mesh->Vertices()[0]), CornerAt(*mesh, 0).inner);
  // The closing pair repeats the first pair.
  EXPECT_EQ(mesh->Vertices()[16], mesh->Vertices()[0]);
  EXPECT_EQ(mesh->Vertices()[17], mesh->Vertices()[1]);
  for (std::size_t i = 0; i < 18; ++i) {
    EXPECT_EQ(mesh->Vertices()[i].z, -0.25f);
    EXPECT_EQ(mesh->UVs(0)[i], (i % 2 == 0 ? Vector2{0, 0} : Vector2{1, 1})) << i;
  }
  // Vertices 0 and 1 are the first pair, 2 and 3 the second; the two triangles share the diagonal
  // from 0 to 3 and must keep this winding.
  const std::vector<std::uint32_t> firstQuad(mesh->Indices().begin(), mesh->Indices().begin() + 6);
  EXPECT_EQ(firstQuad, (std::vector<std::uint32_t>{0, 3, 1, 0, 2, 3}));
  EXPECT_EQ(mesh->Indices().back(), 17u);
}

// The first corner handled is (0, 1), so its inner point is (0.05, 0.95), now at the odd index of
// the pair.
TEST(LineMeshMaker, ClockwiseCornersTurnRightAndPutTheInnerPointOnTheRight) {
  const Maker::Outlines clockwise = {{{0, 0}, {0, 1}, {1, 1}, {1, 0}}};
  const auto mesh = Maker::CreateLineMesh(clockwise, 0, 0.1f);
  ASSERT_EQ(mesh->Vertices().size(), 18u);
  const Corner first = CornerAt(*mesh, 0);
  EXPECT_EQ(XY(mesh->Vertices()[1]), first.inner);
  EXPECT_NEAR(first.inner.x, 0.05f, 1e-5f);
  EXPECT_NEAR(first.inner.y, 0.95f, 1e-5f);
}

TEST(LineMeshMaker, StraightMiddlePointAddsNoVertices) {
  // Point (1, 0) lies on the side from (0, 0) to (2, 0). The four real corners still give 18
  // vertices, at x near 0 or 2.
  const Maker::Outlines outline = {{{0, 0}, {1, 0}, {2, 0}, {2, 1}, {0, 1}}};
  const auto mesh = Maker::CreateLineMesh(outline, 0, 0.1f);
  EXPECT_EQ(mesh->Vertices().size(), 18u);
  for (const Vector3& v : mesh->Vertices()) EXPECT_GT(std::abs(v.x - 1), 0.5f) << "no vertex near (1, 0)";
}

TEST(LineMeshMaker, SharpCornerBetweenLongSidesPullsTheInnerPointToItsLimit) {
  // A spike of 0.02 radians at (10, 0), sides of about 10.
  const Maker::Outlines spike = {{{0, -0.1f}, {10, 0}, {0, 0.1f}}};
  const float width = 0.5f;
  const auto mesh = Maker::CreateLineMesh(spike, 0, width);
  ASSERT_GE(mesh->Vertices().size(), 4u);
  const Corner tip = CornerAt(*mesh, 0);
  // The length of a side, about 10.0005. Without a limit the inner point would lie about 0.25 /
  // sin(0.01) = 25 from the tip, far past the ends of the sides.
  const float h = std::sqrt(100.0f + 0.01f);
  EXPECT_NEAR(Distance(tip.bevelA, tip.inner), width / 2 + h, 1e-3f);
  EXPECT_NEAR(Distance(tip.bevelC, tip.inner), width / 2 + h, 0.05f);
}

TEST(LineMeshMaker, SecondOutlineIndicesStartAfterTheFirstOutlinesVertices) {
  Maker::Outlines two = kSquare;
  two.push_back({{3, 0}, {4, 0}, {4, 1}, {3, 1}});
  const auto mesh = Maker::CreateLineMesh(two, 0, 0.1f);
  ASSERT_EQ(mesh->Vertices().size(), 36u);
  ASSERT_EQ(mesh->Indices().size(), 32u * 3);
  const auto& indices = mesh->Indices();
  // The first outline takes 16 triangles, so the second one's indices start at 48 and must stay
  // within vertices 18 to 35.
  const auto second = indices.begin() + 16 * 3;
  EXPECT_EQ(*std::min_element(second, indices.end()), 18u);
  EXPECT_EQ(*std::max_element(second, indices.end()), 35u);
  EXPECT_EQ(*std::max_element(indices.begin(), second), 17u);
}

TEST(LineMeshMaker, DegenerateOutlinesGiveNoInvalidVertices) {
  struct Case {
    const char* name;
    Maker::Outlines outlines;
    std::size_t vertices;
  };
  const Case cases[] = {
      {"points on one line", {{{0, 0}, {1, 0}, {2, 0}}}, 0},
      {"a spike of two points", {{{0, 0}, {1, 0}}}, 0},
      {"one point", {{{3, 4}}}, 0},
      {"no points", {{}}, 0},
      {"one point repeated", {{{1, 1}, {1, 1}, {1, 1}}}, 0},
      {"a square with a repeated point", {{{0, 0}, {1, 0}, {1, 0}, {1, 1}, {0, 1}}}, 14},
      {"a degenerate outline before a square", {{{0, 0}, {1, 0}}, kSquare[0]}, 18},
  };
  for (const Case& c : cases) {
    std::unique_ptr<Platform::Render::Mesh> mesh;
    ASSERT_NO_THROW(mesh = Maker::CreateLineMesh(c.outlines, 0, 0.1f)) << c.name;
    EXPECT_EQ(mesh->Vertices().size(), c.vertices) << c.name;
    // n / 2 pairs give n / 2 - 1 quads of six indices: 14 vertices give 36. Zero is handled apart
    // because the unsigned subtraction would wrap round.
    EXPECT_EQ(mesh->Indices().size(), c.vertices == 0 ? 0 : (c.vertices / 2 - 1) * 6) << c.name;
    for (const Vector3& v : mesh->Vertices()) {
      EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y)) << c.name;
    }
  }
}

TEST(LineMeshMaker, IntersectionOfTwoLines) {
  Vector2 point{7, 7};
  // The arguments are a point and a direction for each line: y = 1 and x = 2 meet at (2, 1).
  EXPECT_TRUE(Maker::GetIntersectionPointCoordinates({0, 1}, {1, 0}, {2, 0}, {0, 1}, point));
  EXPECT_NEAR(point.x, 2, 1e-6f);
  EXPECT_NEAR(point.y, 1, 1e-6f);
  // Set to another value again, to show that a refusal overwrites the point with zero rather than
  // leaving it.
  point = {7, 7};
  EXPECT_FALSE(Maker::GetIntersectionPointCoordinates({0, 0}, {1, 0}, {0, 1}, {1, 0.005f}, point)) << "nearly parallel";
  EXPECT_EQ(point, (Vector2{0, 0}));
}
