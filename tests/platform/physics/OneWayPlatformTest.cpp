/*
 * Drives boxes at one-way platforms and checks where they end up: carried when they arrive from
 * the open side, let through from below, from the side or from the closed side. The fixture's
 * world holds one platform, while tests that need other geometry or several runs build their own
 * local world. Outcomes are read from body positions after a fixed number of steps, and in one
 * test from the reports of a Recorder.
 */
#include <gtest/gtest.h>

#include "support/PhysicsFixtures.h"

namespace PhysicsTest {
namespace {

// A thin static one-way platform with its top at y = 0.
struct OneWay : ::testing::Test {
  World world;
  // Must stay declared after world, because its initialiser builds the platform in it.
  BoxCollider& platform = MakePlatform();

  BoxCollider& MakePlatform() {
    BoxCollider& box = AddBox(world, {0.0f, -0.1f}, {6.0f, 0.2f}, BodyType::Static);
    box.SetOneWay(true);
    return box;
  }
};

TEST_F(OneWay, BoxFallingFastFromAboveRestsOnIt) {
  // At 60 units per second a 0.02 s step covers 1.2 units, six times the platform's thickness of
  // 0.2, so a fast box could skip it between two steps.
  for (const float speed : {0.0f, 20.0f, 60.0f}) {
    World fresh;
    BoxCollider& top = AddBox(fresh, {0.0f, -0.1f}, {6.0f, 0.2f}, BodyType::Static);
    top.SetOneWay(true);
    Body& box = AddBox(fresh, {0.0f, 6.0f}).AttachedBody();
    box.SetVelocity({0.0f, -speed});
    StepFor(fresh, 3.0f);
    // A unit box resting on a top at y = 0 has its centre at 0.5.
    EXPECT_NEAR(box.Position().y, 0.5f, 0.03f) << "speed " << speed;
    EXPECT_NEAR(box.Velocity().y, 0.0f, 0.05f) << "speed " << speed;
  }
}

TEST_F(OneWay, BoxThrownFromBelowPassesThroughAndLandsOnTop) {
  Body& box = AddBox(world, {0.0f, -3.0f}).AttachedBody();
  Recorder recorder;
  box.GetCollider(0).SetContactListener(&recorder);
  box.SetVelocity({0.0f, 14.0f});
  float highest = box.Position().y;
  // Stands for "nothing reported yet"; the -99 test in the loop lets only the first report set it.
  float heightAtFirstReport = -100.0f;
  for (int i = 0; i < 200; ++i) {
    world.Step(kStep);
    highest = std::max(highest, box.Position().y);
    if (heightAtFirstReport < -99.0f && !recorder.entries.empty()) heightAtFirstReport = box.Position().y;
  }
  EXPECT_GT(highest, 3.0f);
  // On the way up the box's top meets the underside with its centre near -0.7, so a report from
  // that passage would fail this.
  EXPECT_GT(heightAtFirstReport, 0.4f) << "contacts passed through must not be reported";
  EXPECT_NEAR(box.Position().y, 0.5f, 0.03f) << "falling back, it lands on the open side";
  EXPECT_EQ(recorder.Count("enter"), 1);
}

TEST_F(OneWay, BoxMovingSidewaysIntoAThickPlatformPassesThrough) {
  World fresh;
  BoxCollider& block = AddBox(fresh, {0.0f, 1.0f}, {2.0f, 2.0f}, BodyType::Static);
  block.SetOneWay(true);
  AddGround(fresh, 0.0f);
  Body& box = AddBox(fresh, {-4.0f, 0.5f}, {0.8f, 0.8f}).AttachedBody();
  box.SetGravityScale(0.0f);
  // Unhindered, the box travels 9 units in 1.5 s, from -4 to 5; a solid block would stop it near x
  // = -1.4.
  box.SetVelocity({6.0f, 0.0f});
  StepFor(fresh, 1.5f);
  EXPECT_GT(box.Position().x, 2.0f) << "a side hit is not from the open side";
}

TEST_F(OneWay, BoxSteppingOverFromLevelGroundIsCarried) {
  World fresh;
  AddGround(fresh, 0.0f, 4.0f);  // spans x -2..2
  // The ledge spans x 2 to 5 with its top at y = 0, flush with the ground's right end.
  Body& ledge = fresh.CreateBody(BodyType::Static, {3.5f, -0.1f});
  BoxCollider& ledgeBox = ledge.AddBoxCollider();
  ledgeBox.SetSize({3.0f, 0.2f});
  ledgeBox.SetOneWay(true);
  Body& box = AddBox(fresh, {1.0f, 0.5f}, {0.8f, 0.8f}).AttachedBody();
  box.SetFreezeRotation(true);
  box.SetMaterial({0.0f, 0.0f});
  for (int i = 0; i < 60; ++i) {
    // Only x is driven; keeping the current y velocity lets gravity press the box down or drop it
    // if the ledge fails to carry it.
    box.SetVelocity({2.0f, box.Velocity().y});
    fresh.Step(kStep);
  }
  EXPECT_GT(box.Position().x, 2.8f);
  EXPECT_NEAR(box.Position().y, 0.4f, 0.05f);
}

TEST_F(OneWay, TurningThePlatformOverTurnsItsOpenSide) {
  Body& platformBody = platform.AttachedBody();
  // Half a turn leaves the symmetric box covering the same area, so only the open side changes.
  platformBody.SetRotation(180.0f);
  EXPECT_NEAR(platform.OneWayUp().y, -1.0f, 1e-5f);
  Body& falling = AddBox(world, {0.0f, 4.0f}).AttachedBody();
  StepFor(world, 2.0f);
  EXPECT_LT(falling.Position().y, -1.0f) << "landing on the closed side passes";
}

TEST_F(OneWay, ContactsFromBelowStayIgnoredUntilTheyPart) {
  // A box rising slowly stops inside the platform and falls back through.
  Body& box = AddBox(world, {0.0f, -1.2f}, {0.5f, 0.5f}).AttachedBody();
  box.SetVelocity({0.0f, 4.8f});
  StepFor(world, 1.5f);
  EXPECT_LT(box.Position().y, -1.0f);
}

}  // namespace
}  // namespace PhysicsTest
