/*
 * Checks that outlines of many kinds, including broken ones, are split into convex pieces a
 * physics shape can use. The first tests call the decomposition directly and compare its pieces
 * with the outline by area and by point sampling. The later ones go through PolygonCollider and
 * check the resulting shapes, the body's mass and that a step still works. The helpers at the top
 * judge pieces by their own geometry, without relying on how the decomposition cut them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>

#include "platform/physics/ConvexDecomposition.h"
#include "platform/physics/PolygonCollider.h"
#include "support/PhysicsFixtures.h"

namespace PhysicsTest {
namespace {

using Path = std::vector<Vec2>;

// The areas are signed, so a piece with the wrong winding is subtracted and makes the total fall
// short instead of going unnoticed.
float Area(const std::vector<Path>& pieces) {
  float total = 0.0f;
  for (const Path& piece : pieces) total += ConvexDecomposition::SignedArea(piece);
  return total;
}

bool StrictlyConvex(const Path& piece) {
  for (std::size_t i = 0; i < piece.size(); ++i) {
    const Vec2 a = piece[(i + piece.size() - 1) % piece.size()];
    const Vec2 b = piece[i];
    const Vec2 c = piece[(i + 1) % piece.size()];
    // Each corner must turn strictly left. A straight run such as (0,0), (1,0), (2,0) has a cross
    // product of 0 and fails, and so does a repeated vertex.
    if (Cross(b - a, c - b) <= 0.0f) return false;
  }
  return true;
}

// Even-odd rule: counts the edges crossed by a ray going right from p, and an odd number means
// inside. For an empty path the start value of j wraps around, but the loop body never runs.
bool Inside(const Path& path, Vec2 p) {
  bool inside = false;
  for (std::size_t i = 0, j = path.size() - 1; i < path.size(); j = i++) {
    const Vec2 a = path[i];
    const Vec2 b = path[j];
    // The two comparisons with p.y must differ, which skips horizontal edges, so the division
    // never sees b.y equal to a.y. A vertex exactly on the ray's height counts as below, so the
    // two edges meeting there are not counted inconsistently.
    if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
  }
  return inside;
}

// Every valid piece Box2D can take: 3..8 vertices, convex, with area.
void ExpectValidShapes(const Collider& collider) {
  for (std::size_t i = 0; i < collider.ShapeCount(); ++i) {
    const ColliderShape shape = collider.Shape(i);
    if (shape.isCircle) continue;
    // A failing ASSERT returns from this helper only; the calling test carries on.
    ASSERT_GE(shape.vertexCount, 3);
    ASSERT_LE(shape.vertexCount, kMaxPolygonVertices);
    // Only the first vertexCount entries belong to the shape, so the rest of the vertex storage is
    // left out of the check.
    const Path piece(shape.vertices.begin(), shape.vertices.begin() + shape.vertexCount);
    EXPECT_TRUE(StrictlyConvex(piece));
    EXPECT_GT(ConvexDecomposition::SignedArea(piece), 0.0f);
  }
}

// A comb with three teeth: 12 points, concave.
const Path kComb{{0, 0}, {5, 0}, {5, 3}, {4, 3}, {4, 1}, {3, 1}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}};

TEST(ConvexDecomposition, ConcaveOutlineBecomesConvexPiecesCoveringTheSameArea) {
  const std::vector<Path> paths{kComb};
  const auto pieces = ConvexDecomposition::Decompose(paths);
  ASSERT_FALSE(pieces.empty());
  for (const Path& piece : pieces) {
    EXPECT_LE(piece.size(), 8u);
    EXPECT_TRUE(StrictlyConvex(piece));
  }
  EXPECT_NEAR(Area(pieces), ConvexDecomposition::SignedArea(kComb), 1e-4f);

  // Pieces tile the outline: inside points lie in exactly one piece, outside in none.
  std::mt19937 random(7);
  // The samples reach half a unit beyond the 5 x 3 comb on each side, so points outside are tested
  // as well.
  std::uniform_real_distribution<float> x(-0.5f, 5.5f);
  std::uniform_real_distribution<float> y(-0.5f, 3.5f);
  for (int i = 0; i < 2000; ++i) {
    const Vec2 p{x(random), y(random)};
    int covering = 0;
    for (const Path& piece : pieces) covering += Inside(piece, p) ? 1 : 0;
    // Comparing the exact number finds both kinds of error: 0 inside the outline is a gap, and 2
    // is an overlap that the area check could miss if a gap made up for it.
    EXPECT_EQ(covering, Inside(kComb, p) ? 1 : 0) << p.x << ", " << p.y;
  }
}

TEST(ConvexDecomposition, EitherWindingGivesTheSameArea) {
  Path reversed(kComb.rbegin(), kComb.rend());
  // The comb's area is a 5 x 1 base plus three teeth of 1 x 2, so 5 + 6 = 11. The result must be
  // positive even though this input runs clockwise.
  EXPECT_NEAR(Area(ConvexDecomposition::Decompose(std::vector<Path>{reversed})), 11.0f, 1e-4f);
}

TEST(ConvexDecomposition, PathsInsideOthersAreHolesAndIslandsInHolesAreSolid) {
  // The three squares are wound the same way, so the result has to come from how deeply they are
  // nested and not from their direction.
  const Path outer{{0, 0}, {10, 0}, {10, 10}, {0, 10}};
  const Path hole{{2, 2}, {8, 2}, {8, 8}, {2, 8}};
  const Path island{{4, 4}, {6, 4}, {6, 6}, {4, 6}};
  const auto pieces = ConvexDecomposition::Decompose(std::vector<Path>{outer, hole, island});
  EXPECT_NEAR(Area(pieces), 100.0f - 36.0f + 4.0f, 1e-3f);
  const auto covering = [&](Vec2 p) {
    int n = 0;
    for (const Path& piece : pieces) n += Inside(piece, p) ? 1 : 0;
    return n;
  };
  // At height 5 the points cross the rings from the left: x = 1 is in the solid rim, x = 3 in the
  // hole and x = 5 on the island.
  EXPECT_EQ(covering({1.0f, 5.0f}), 1);
  EXPECT_EQ(covering({3.0f, 5.0f}), 0);
  EXPECT_EQ(covering({5.0f, 5.0f}), 1);
}

TEST(ConvexDecomposition, VeryLongOutlinesAreThinnedNotRefused) {
  Path circle;
  for (int i = 0; i < 100000; ++i) {
    const float a = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / 100000.0f;
    circle.push_back({10.0f * std::cos(a), 10.0f * std::sin(a)});
  }
  const auto pieces = ConvexDecomposition::Decompose(std::vector<Path>{circle});
  // The tolerance limits how far the outline may be thinned. An even polygon with n corners on
  // this circle loses about 2067 / n² of area, so staying within 0.05 takes roughly 200 corners.
  EXPECT_NEAR(Area(pieces), std::numbers::pi_v<float> * 100.0f, 0.05f);
  for (const Path& piece : pieces) EXPECT_TRUE(StrictlyConvex(piece));

  std::mt19937 random(3);
  std::uniform_real_distribution<float> coordinate(-1.0f, 1.0f);
  // Random points joined in order cross themselves countless times, so no area is expected here;
  // only the form of the pieces that come back is checked.
  Path tangle(20000);
  for (Vec2& p : tangle) p = {coordinate(random), coordinate(random)};
  for (const Path& piece : ConvexDecomposition::Decompose(std::vector<Path>{tangle})) {
    EXPECT_LE(piece.size(), 8u);
    EXPECT_TRUE(StrictlyConvex(piece));
  }
}

TEST(PolygonCollider, ConcaveOutlineGivesTheBodyTheOutlinesMass) {
  World world;
  Body& body = world.CreateBody(BodyType::Dynamic);
  PolygonCollider& polygon = body.AddPolygonCollider();
  polygon.SetPaths({kComb});
  ASSERT_GT(polygon.ShapeCount(), 1u);
  ExpectValidShapes(polygon);
  // At density 1 the mass equals the covered area, so overlapping pieces would make the body too
  // heavy.
  EXPECT_NEAR(body.Mass(), 11.0f, 1e-4f);  // density 1

  // Scaled by (2, -1): flipped, twice as wide, the same pieces placed anew.
  polygon.SetLocalTransform({{1.0f, 0.0f}, 0.0f, {2.0f, -1.0f}});
  ExpectValidShapes(polygon);
  EXPECT_NEAR(body.Mass(), 22.0f, 1e-3f);
}

TEST(PolygonCollider, DegenerateOutlinesNeverFail) {
  const float nan = std::nanf("");
  const std::vector<std::pair<const char*, std::vector<Path>>> cases{
      {"empty", {}},
      {"empty path", {{}}},
      {"two points", {{{0, 0}, {1, 1}}}},
      {"collinear", {{{0, 0}, {1, 0}, {2, 0}, {3, 0}}}},
      {"all the same point", {{{1, 1}, {1, 1}, {1, 1}, {1, 1}}}},
      {"duplicates", {{{0, 0}, {0, 0}, {1, 0}, {1, 0}, {1, 1}, {1, 1}, {0, 1}, {0, 0}}}},
      {"sliver", {{{0, 0}, {4, 0}, {4, 1e-6f}}}},
      {"thin strip", {{{0, 0}, {4, 0}, {4, 0.001f}, {0, 0.001f}}}},
      {"tiny", {{{0, 0}, {1e-4f, 0}, {1e-4f, 1e-4f}}}},
      {"spike", {{{0, 0}, {2, 0}, {2, 2}, {3, 5}, {2, 2}, {0, 2}}}},
      {"figure eight touching at a point", {{{0, 0}, {1, 1}, {2, 0}, {2, 2}, {1, 1}, {0, 2}}}},
      {"touching itself along an edge", {{{0, 0}, {3, 0}, {3, 1}, {2, 1}, {2, 2}, {1, 2}, {1, 1}, {2, 1}, {3, 1}, {3, 3}, {0, 3}}}},
      {"bow tie", {{{0, 0}, {2, 2}, {2, 0}, {0, 2}}}},
      {"not finite", {{{0, 0}, {nan, 1}, {1, 0}, {1, 1}, {INFINITY, 3}}}},
      {"huge", {{{-1e30f, -1e30f}, {1e30f, -1e30f}, {0, 1e30f}}}},
      {"overlapping outlines", {{{0, 0}, {2, 0}, {2, 2}, {0, 2}}, {{1, 1}, {3, 1}, {3, 3}, {1, 3}}}},
      {"hole touching the outline", {{{0, 0}, {4, 0}, {4, 4}, {0, 4}}, {{0, 1}, {2, 1}, {2, 3}, {0, 3}}}},
      {"identical outlines", {{{0, 0}, {1, 0}, {1, 1}}, {{0, 0}, {1, 0}, {1, 1}}}},
  };
  // An outline may end up with no pieces at all, and nothing here demands any. What counts is that
  // the pieces that do exist are valid and that stepping a body with such a collider keeps its
  // position finite.
  for (const auto& [name, paths] : cases) {
    SCOPED_TRACE(name);
    World world;
    AddGround(world, -5.0f);
    Body& body = world.CreateBody(BodyType::Dynamic, {0.0f, 0.0f});
    PolygonCollider& polygon = body.AddPolygonCollider();
    polygon.SetPaths(paths);
    ExpectValidShapes(polygon);
    StepFor(world, 0.5f);
    EXPECT_TRUE(body.Position().IsFinite());
  }
}

TEST(PolygonCollider, RandomOutlinesAlwaysGiveValidPieces) {
  std::mt19937 random(1234);
  std::uniform_real_distribution<float> coordinate(-3.0f, 3.0f);
  std::uniform_int_distribution<int> count(3, 30);
  std::uniform_int_distribution<int> snap(0, 3);
  World world;
  for (int round = 0; round < 300; ++round) {
    Path path(static_cast<std::size_t>(count(random)));
    for (Vec2& p : path) {
      p = {coordinate(random), coordinate(random)};
      // About one point in four is snapped to whole numbers. The range from -3 to 3 has only 49
      // such places, so paths of up to 30 points often hit the same place or line twice.
      if (snap(random) == 0) p = {std::round(p.x), std::round(p.y)};  // repeats and collinear runs
    }
    Body& body = world.CreateBody(BodyType::Dynamic);
    PolygonCollider& polygon = body.AddPolygonCollider();
    // The empty second path makes sure that a path without points next to a real one does no harm.
    polygon.SetPaths({path, {}});
    ExpectValidShapes(polygon);
    world.Step(kStep);
    // The world is shared by the 300 rounds, so the body is removed before the next outline is
    // tried.
    world.DestroyBody(body);
  }
}

TEST(PolygonCollider, ScaledToNothingKeepsNoPieces) {
  World world;
  Body& body = world.CreateBody(BodyType::Dynamic);
  PolygonCollider& polygon = body.AddPolygonCollider();
  polygon.SetPaths({kComb});
  polygon.SetLocalTransform({{}, 0.0f, {0.0f, 1.0f}});
  EXPECT_EQ(polygon.ShapeCount(), 0u);
  // The comb shrinks to 0.0005 x 0.0003, which is not zero but too small to leave a usable piece.
  polygon.SetLocalTransform({{}, 0.0f, {1e-4f, 1e-4f}});
  EXPECT_EQ(polygon.ShapeCount(), 0u);
  // The paths themselves survive the unusable scales, so the default transform brings the pieces
  // back without setting them again.
  polygon.SetLocalTransform({});
  EXPECT_GT(polygon.ShapeCount(), 0u);
}

}  // namespace
}  // namespace PhysicsTest
