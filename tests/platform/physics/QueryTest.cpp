/*
 * Checks the world's spatial queries: overlaps with a box, circle, point or body, and ray and
 * circle casts. Each test places colliders at known spots, runs a query that fills found or hits
 * and returns the count, then compares order, distances and normals with values worked out from
 * the geometry. The later tests cover filtering by layer and trigger, colliders taken out of the
 * simulation, and degenerate input.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "support/PhysicsFixtures.h"

namespace PhysicsTest {
namespace {

// Every test gets a fresh fixture and so an empty world. The two vectors are reused between
// queries, with each query's results starting again at index 0.
struct Queries : ::testing::Test {
  World world;
  std::vector<Collider*> found;
  std::vector<RaycastHit> hits;
};

TEST_F(Queries, BoxOverlapTakesTheFullSizeAndTestsShapesExactly) {
  // The box spans x -1 to 1 and y -0.5 to 0.5. Were the size taken as half extents, it would reach
  // x = 2 and also find the circle at 1.5.
  CircleCollider& near = AddCircle(world, {0.9f, 0.0f}, 0.05f, BodyType::Static);
  AddCircle(world, {1.5f, 0.0f}, 0.05f, BodyType::Static);
  // The centre is about 0.064 from the corner at (1, 0.5), more than the radius of 0.05.
  AddCircle(world, {1.05f, 0.54f}, 0.05f, BodyType::Static);  // beside the corner: bounds meet, shapes do not
  ASSERT_EQ(world.OverlapBox({0.0f, 0.0f}, {2.0f, 1.0f}, {}, found), 1u);
  EXPECT_EQ(found[0], &near);
}

TEST_F(Queries, OverlapsComeNearestFirst) {
  // Created farthest first, so creation order cannot pass for distance order. From the origin the
  // shapes are 0 (it lies inside), 1.3 and 2.5 away.
  BoxCollider& far = AddBox(world, {3.0f, 0.0f}, {1.0f, 1.0f}, BodyType::Static);
  CircleCollider& middle = AddCircle(world, {-1.8f, 0.0f}, 0.5f, BodyType::Static);
  BoxCollider& containing = AddBox(world, {0.2f, 0.0f}, {1.0f, 1.0f}, BodyType::Static);
  ASSERT_EQ(world.OverlapCircle({0.0f, 0.0f}, 3.0f, {}, found), 3u);
  EXPECT_EQ(found[0], &containing);
  EXPECT_EQ(found[1], &middle);
  EXPECT_EQ(found[2], &far);
  ASSERT_EQ(world.OverlapBox({0.0f, 0.0f}, {6.0f, 2.0f}, {}, found), 3u);
  EXPECT_EQ(found[0], &containing);
  EXPECT_EQ(found[1], &middle);
  ASSERT_EQ(world.OverlapPoint({0.5f, 0.4f}, {}, found), 1u);
  EXPECT_EQ(found[0], &containing);
}

TEST_F(Queries, RayHitsComeInDistanceOrderOncePerCollider) {
  BoxCollider& second = AddBox(world, {6.0f, 0.0f}, {2.0f, 2.0f}, BodyType::Static);
  CircleCollider& first = AddCircle(world, {3.0f, 0.0f}, 1.0f, BodyType::Static);
  BoxCollider& third = AddBox(world, {10.0f, 0.0f}, {1.0f, 4.0f}, BodyType::Static);
  AddBox(world, {5.0f, 5.0f}, {1.0f, 1.0f}, BodyType::Static);  // off the ray
  // The direction has length 2, yet the distances below are in world units, so it must be
  // normalised: the near faces lie at 3 - 1 = 2, 6 - 1 = 5 and 10 - 0.5 = 9.5.
  ASSERT_EQ(world.Raycast({0.0f, 0.0f}, {2.0f, 0.0f}, 20.0f, {}, hits), 3u);
  EXPECT_EQ(hits[0].collider, &first);
  EXPECT_NEAR(hits[0].distance, 2.0f, 1e-4f);
  EXPECT_EQ(hits[1].collider, &second);
  EXPECT_NEAR(hits[1].distance, 5.0f, 1e-4f);
  EXPECT_NEAR(hits[1].normal.x, -1.0f, 1e-5f);
  EXPECT_EQ(hits[2].collider, &third);
  EXPECT_NEAR(hits[2].distance, 9.5f, 1e-4f);
  // The fraction is relative to the requested length of 20, here 0.475.
  EXPECT_NEAR(hits[2].fraction, 9.5f / 20.0f, 1e-5f);

  // A length of 4.5 reaches the circle at 2 but not the box at 5.
  EXPECT_EQ(world.Raycast({0.0f, 0.0f}, {1.0f, 0.0f}, 4.5f, {}, hits), 1u) << "limited by distance";
  EXPECT_EQ(world.Raycast({0.0f, 0.0f}, {-1.0f, 0.0f}, 20.0f, {}, hits), 0u);
  EXPECT_EQ(world.Raycast({0.0f, 0.0f}, {0.0f, 0.0f}, 20.0f, {}, hits), 0u) << "no direction";
  EXPECT_EQ(world.Raycast({0.0f, 0.0f}, {1.0f, 0.0f}, INFINITY, {}, hits), 3u);
}

TEST_F(Queries, RayStartingInsideHitsAtZero) {
  BoxCollider& around = AddBox(world, {0.0f, 0.0f}, {2.0f, 2.0f}, BodyType::Static);
  ASSERT_EQ(world.Raycast({0.0f, 0.0f}, {0.0f, -1.0f}, 5.0f, {}, hits), 1u);
  EXPECT_EQ(hits[0].collider, &around);
  EXPECT_FLOAT_EQ(hits[0].distance, 0.0f);
  // With no surface crossed, the normal is the reverse of the ray's direction: cast down, it
  // points up.
  EXPECT_NEAR(hits[0].normal.y, 1.0f, 1e-6f);
}

// Distance at which a circle of radius r moving from o along unit d first
// touches a circle (c, R): |o + t d - c| = r + R.
float TouchDistance(Vec2 o, Vec2 d, Vec2 c, float sum) {
  // Squaring |m + t d| = sum with d of unit length gives t² + 2bt + (m·m - sum²) = 0.
  const Vec2 m = o - c;
  const float b = Dot(m, d);
  // The smaller root is the first touch. For o (0, 1), c (2, 0.8), d (1, 0) and sum 0.9: b = -2,
  // m·m = 4.04, the root is of 0.77, and t is about 1.12. A path that misses gives a negative
  // radicand and so NaN.
  return -b - std::sqrt(b * b - (Dot(m, m) - sum * sum));
}

TEST_F(Queries, CircleCastDistancesMatchTheAnalyticValues) {
  const float r = 0.3f;
  BoxCollider& wall = AddBox(world, {5.0f, 0.0f}, {1.0f, 4.0f}, BodyType::Static);      // face at x = 4.5
  CircleCollider& ball = AddCircle(world, {2.0f, 0.8f}, 0.6f, BodyType::Static);        // off-centre
  BoxCollider& corner = AddBox(world, {8.0f, 2.45f}, {2.0f, 1.0f}, BodyType::Static);   // bottom corner at (7, 1.95)
  // The moving circle covers y 0.7 to 1.3, so it passes below the corner box, whose underside is
  // at 1.95, and hits only two colliders.
  ASSERT_EQ(world.CircleCast({0.0f, 1.0f}, r, {1.0f, 0.0f}, 20.0f, {}, hits), 2u);
  EXPECT_EQ(hits[0].collider, &ball);
  EXPECT_NEAR(hits[0].distance, TouchDistance({0.0f, 1.0f}, {1.0f, 0.0f}, {2.0f, 0.8f}, 0.9f), 1e-3f);
  EXPECT_EQ(hits[1].collider, &wall);
  EXPECT_NEAR(hits[1].distance, 4.5f - r, 1e-3f);
  EXPECT_NEAR(hits[1].point.x, 4.5f, 1e-3f);
  EXPECT_NEAR(hits[1].normal.x, -1.0f, 1e-4f);
  EXPECT_NEAR(hits[1].centroid.x, 4.5f - r, 1e-3f);

  // Passing under a box's corner: the circle touches the vertex.
  ASSERT_EQ(world.CircleCast({6.0f, 1.7f}, r, {1.0f, 0.0f}, 5.0f, {}, hits), 1u);
  EXPECT_EQ(hits[0].collider, &corner);
  // A vertex has no radius of its own, so the sum is just r. The circle's top runs at y = 2.0,
  // only 0.05 above the corner, and touches after about 0.83.
  EXPECT_NEAR(hits[0].distance, TouchDistance({6.0f, 1.7f}, {1.0f, 0.0f}, {7.0f, 1.95f}, r), 1e-3f);

  // Diagonal cast onto the top of the wall box.
  const Vec2 d{std::sqrt(0.5f), -std::sqrt(0.5f)};
  ASSERT_GE(world.CircleCast({2.0f, 5.0f}, r, d, 10.0f, {}, hits), 1u);
  EXPECT_EQ(hits[0].collider, &wall);
  // The wall's top is at y = 2, so the centre stops at 2.3 after dropping 2.7, which is about 3.82
  // along the diagonal. It is then at x = 4.7, over the flat top and not at the corner.
  EXPECT_NEAR(hits[0].distance, (5.0f - (2.0f + r)) / std::sqrt(0.5f), 1e-3f);
}

TEST_F(Queries, LayerMasksAboveBitFifteenAndTriggersFilterHits) {
  BoxCollider& onSeventeen = AddBox(world, {2.0f, 0.0f}, {1.0f, 1.0f}, BodyType::Static);
  BoxCollider& onThirty = AddBox(world, {4.0f, 0.0f}, {1.0f, 1.0f}, BodyType::Static);
  BoxCollider& trigger = AddBox(world, {6.0f, 0.0f}, {1.0f, 1.0f}, BodyType::Static);
  // Layers 17 and 30 do not fit a 16-bit mask, so a filter cut to that width would lose them.
  onSeventeen.SetLayer(17);
  onThirty.SetLayer(30);
  trigger.SetLayer(30);
  trigger.SetTrigger(true);

  ASSERT_EQ(world.Raycast({0, 0}, {1, 0}, 10.0f, {LayerBit(30)}, hits), 2u);
  EXPECT_EQ(hits[0].collider, &onThirty);
  EXPECT_EQ(hits[1].collider, &trigger);
  // The second filter field set to false drops triggers; left at its default, as above, it lets
  // them through.
  ASSERT_EQ(world.Raycast({0, 0}, {1, 0}, 10.0f, {LayerBit(30), false}, hits), 1u);
  EXPECT_EQ(hits[0].collider, &onThirty);
  ASSERT_EQ(world.CircleCast({0, 0}, 0.2f, {1, 0}, 10.0f, {LayerBit(17)}, hits), 1u);
  EXPECT_EQ(hits[0].collider, &onSeventeen);
  EXPECT_EQ(world.OverlapCircle({4.0f, 0.0f}, 3.0f, {LayerBit(17) | LayerBit(30), false}, found), 2u);
  // The box covers all three colliders, but none is on layer 16, next to the used 17.
  EXPECT_EQ(world.OverlapBox({4.0f, 0.0f}, {10.0f, 2.0f}, {LayerBit(16)}, found), 0u);
  EXPECT_EQ(world.Raycast({0, 0}, {1, 0}, 10.0f, {kDefaultRaycastLayers}, hits), 3u);
}

TEST_F(Queries, DisabledCollidersAndUnsimulatedBodiesAreNotFound) {
  BoxCollider& box = AddBox(world, {2.0f, 0.0f}, {1.0f, 1.0f}, BodyType::Static);
  // Disabling takes out one collider, SetSimulated(false) below its whole body; both must be
  // reversible.
  box.SetEnabled(false);
  EXPECT_EQ(world.Raycast({0, 0}, {1, 0}, 10.0f, {}, hits), 0u);
  box.SetEnabled(true);
  box.AttachedBody().SetSimulated(false);
  EXPECT_EQ(world.OverlapPoint({2.0f, 0.0f}, {}, found), 0u);
  box.AttachedBody().SetSimulated(true);
  EXPECT_EQ(world.OverlapPoint({2.0f, 0.0f}, {}, found), 1u);
}

TEST_F(Queries, BodyOverlapFindsOtherBodiesEvenWhileOutOfTheSimulation) {
  BoxCollider& a = AddBox(world, {0.0f, 0.0f}, {2.0f, 2.0f});
  BoxCollider& b = AddBox(world, {1.5f, 0.0f}, {2.0f, 2.0f});
  CircleCollider& trigger = AddCircle(world, {-1.2f, 0.0f}, 0.5f, BodyType::Static);
  trigger.SetTrigger(true);
  AddBox(world, {5.0f, 0.0f}, {1.0f, 1.0f});
  a.AttachedBody().AddCircleCollider().SetOffset({0.0f, 0.2f});  // its own colliders are not listed

  // The asking body may be out of the simulation, although such a body is not found by queries
  // itself. Its box spans x -1 to 1, which overlaps b from 0.5 and the trigger up to -0.7.
  a.AttachedBody().SetSimulated(false);
  ASSERT_EQ(world.OverlapBody(a.AttachedBody(), {}, found), 2u);
  EXPECT_EQ(found[0], &b);
  EXPECT_EQ(found[1], &trigger);
  EXPECT_EQ(world.OverlapBody(a.AttachedBody(), {kAllLayers, false}, found), 1u);
}

// Non-finite positions or sizes, negative radii, lengths of zero or less and directions too short
// to normalise give a count of 0. Size 0, radius 0 and an infinite cast length are valid input and
// still find colliders.
TEST_F(Queries, BadQueriesFindNothingAndNeverFail) {
  AddBox(world, {0.0f, 0.0f}, {2.0f, 2.0f}, BodyType::Static);
  AddCircle(world, {3.0f, 0.0f}, 0.5f, BodyType::Static);
  const float nan = std::nanf("");
  EXPECT_EQ(world.OverlapBox({0.0f, 0.0f}, {0.0f, 0.0f}, {}, found), 1u) << "a point-sized box still finds what holds it";
  EXPECT_EQ(world.OverlapBox({nan, 0.0f}, {1.0f, 1.0f}, {}, found), 0u);
  EXPECT_EQ(world.OverlapBox({0.0f, 0.0f}, {INFINITY, 1.0f}, {}, found), 0u);
  EXPECT_EQ(world.OverlapCircle({0.0f, 0.0f}, -1.0f, {}, found), 0u);
  EXPECT_EQ(world.OverlapCircle({0.0f, nan}, 1.0f, {}, found), 0u);
  EXPECT_EQ(world.OverlapPoint({INFINITY, 0.0f}, {}, found), 0u);
  EXPECT_EQ(world.Raycast({0.0f, 0.0f}, {1.0f, 0.0f}, 0.0f, {}, hits), 0u);
  EXPECT_EQ(world.Raycast({0.0f, 0.0f}, {1.0f, 0.0f}, -5.0f, {}, hits), 0u);
  EXPECT_EQ(world.Raycast({nan, 0.0f}, {1.0f, 0.0f}, 5.0f, {}, hits), 0u);
  EXPECT_EQ(world.Raycast({-5.0f, 0.0f}, {1e-30f, 0.0f}, 5.0f, {}, hits), 0u);
  EXPECT_EQ(world.Raycast({-5.0f, 0.0f}, {nan, 0.0f}, 5.0f, {}, hits), 0u);
  EXPECT_EQ(world.Raycast({-1e30f, 0.0f}, {1.0f, 0.0f}, 5.0f, {}, hits), 0u);
  EXPECT_EQ(world.CircleCast({-5.0f, 0.0f}, -0.5f, {1.0f, 0.0f}, 10.0f, {}, hits), 0u);
  EXPECT_EQ(world.CircleCast({-5.0f, 0.0f}, 0.0f, {1.0f, 0.0f}, 10.0f, {}, hits), 2u) << "radius 0 casts like a ray";
  // From x = -5 to the box's left face at -1.
  EXPECT_NEAR(hits[0].distance, 4.0f, 1e-4f);
  EXPECT_EQ(world.CircleCast({-5.0f, 0.0f}, 0.5f, {1.0f, 0.0f}, INFINITY, {}, hits), 2u);
}

}  // namespace
}  // namespace PhysicsTest
