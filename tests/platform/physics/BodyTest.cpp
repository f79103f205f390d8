/*
 * Runs small physics worlds through fixed steps and compares bodies, colliders and contact reports
 * with values worked out by hand. The fixtures supply the ground, boxes, circles and a recorder of
 * contacts. The world tests also destroy bodies during and between steps, and compare a reused
 * world with a new one.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PolygonCollider.h"
#include "support/PhysicsFixtures.h"

namespace PhysicsTest {
namespace {

TEST(Body, MassIsAutomaticUntilSetAndFollowsTheColliders) {
  World world;
  Body& body = world.CreateBody(BodyType::Dynamic);
  BoxCollider& box = body.AddBoxCollider();
  box.SetSize({2.0f, 3.0f});
  EXPECT_TRUE(body.UseAutoMass());
  // The automatic mass equals the area here, 2 * 3 = 6.
  EXPECT_NEAR(body.Mass(), 6.0f, 1e-4f);

  body.SetMass(2.0f);
  EXPECT_FALSE(body.UseAutoMass());
  // The area is now 16, yet the mass set by hand must stay at 2. It shows up only when automatic
  // mass is switched on again below.
  box.SetSize({4.0f, 4.0f});
  body.SetFreezeRotation(true);
  body.SetType(BodyType::Kinematic);
  body.SetType(BodyType::Dynamic);
  EXPECT_NEAR(body.Mass(), 2.0f, 1e-5f) << "kept through shape, freeze and type changes";

  // Zero, negative and non-finite masses are ignored and leave the previous value.
  for (const float bad : {0.0f, -1.0f, NAN, INFINITY}) body.SetMass(bad);
  EXPECT_NEAR(body.Mass(), 2.0f, 1e-5f);
  body.SetUseAutoMass(true);
  EXPECT_NEAR(body.Mass(), 16.0f, 1e-4f);
}

TEST(Body, ForceOverOneStepChangesVelocityByForceOverMass) {
  World world;
  world.SetGravity({0.0f, 0.0f});
  Body& body = world.CreateBody(BodyType::Dynamic);
  body.AddBoxCollider();
  body.SetMass(2.0f);
  // A force of -20 on a mass of 2 accelerates by -10, so one step adds -10 * kStep. Gravity is
  // off, so nothing else contributes.
  body.AddForce({0.0f, -20.0f});
  world.Step(kStep);
  EXPECT_NEAR(body.Velocity().y, -10.0f * kStep, 1e-5f);
  world.Step(kStep);
  EXPECT_NEAR(body.Velocity().y, -10.0f * kStep, 1e-5f) << "a force lasts one step";
}

TEST(Body, AnglesAreDegreesAndDragSlowsLikeTheEngine) {
  World world;
  world.SetGravity({0.0f, 0.0f});
  Body& body = world.CreateBody(BodyType::Dynamic, {1.0f, 2.0f}, 90.0f);
  body.AddCircleCollider();
  EXPECT_NEAR(body.Rotation(), 90.0f, 1e-4f);
  // Turned by 90 degrees, the local point (1, 0) becomes (0, 1); added to the position (1, 2),
  // that gives y = 3.
  EXPECT_NEAR(body.WorldPoint({1.0f, 0.0f}).y, 3.0f, 1e-5f);
  body.SetAngularVelocity(-180.0f);
  EXPECT_NEAR(body.AngularVelocity(), -180.0f, 1e-3f);
  // Half a second at -180 degrees per second turns the body by -90, from 90 back to 0.
  world.Step(0.5f);
  EXPECT_NEAR(body.Rotation(), 0.0f, 1e-3f);

  body.SetAngularVelocity(0.0f);
  body.SetLinearDrag(1.0f);
  body.SetVelocity({4.0f, 0.0f});
  world.Step(kStep);
  // Drag divides the velocity by 1 + drag * step, rather than subtracting a share of it.
  EXPECT_NEAR(body.Velocity().x, 4.0f / (1.0f + kStep), 1e-5f);
}

TEST(Body, InputThatIsNotFiniteIsRefusedAndHugeInputCapped) {
  World world;
  AddGround(world);
  Body& body = world.CreateBody(BodyType::Dynamic, {0.0f, 2.0f});
  body.AddBoxCollider();
  // Each of these calls must leave the earlier value in place, because a single NaN in the
  // simulation would spread to whatever the body touches.
  body.SetPosition({NAN, 1.0f});
  body.SetVelocity({INFINITY, 0.0f});
  body.SetAngularVelocity(NAN);
  body.AddForce({0.0f, NAN});
  body.SetRotation(INFINITY);
  body.SetGravityScale(NAN);
  body.SetLinearDrag(-3.0f);
  EXPECT_EQ(body.Position(), Vec2(0.0f, 2.0f));
  EXPECT_EQ(body.Velocity(), Vec2(0.0f, 0.0f));
  EXPECT_FLOAT_EQ(body.GravityScale(), 1.0f);
  EXPECT_FLOAT_EQ(body.LinearDrag(), 0.0f);

  body.SetVelocity({1e30f, -1e30f});
  // A finite but huge value is cut to the limit and not refused. The steps below check that the
  // capped inputs together still give finite results.
  EXPECT_FLOAT_EQ(body.Velocity().x, kMaxMagnitude);
  body.AddForce({1e30f, 1e30f});
  body.SetAngularVelocity(1e30f);
  StepFor(world, 0.5f);
  EXPECT_TRUE(body.Position().IsFinite());
  EXPECT_TRUE(std::isfinite(body.Rotation()));
}

TEST(Body, StaticBodiesIgnoreVelocityAndOutOfSimulationBodiesStayPut) {
  World world;
  Body& wall = world.CreateBody(BodyType::Static);
  wall.SetVelocity({3.0f, 0.0f});
  EXPECT_EQ(wall.Velocity(), Vec2(0.0f, 0.0f));
  Body& parked = world.CreateBody(BodyType::Dynamic, {0.0f, 5.0f});
  parked.AddBoxCollider();
  // Taken out of the simulation, the body hangs in the air for a full second; put back, it must
  // fall by more than 1 within half a second.
  parked.SetSimulated(false);
  StepFor(world, 1.0f);
  EXPECT_EQ(parked.Position(), Vec2(0.0f, 5.0f));
  parked.SetSimulated(true);
  StepFor(world, 0.5f);
  EXPECT_LT(parked.Position().y, 4.0f);
}

TEST(Body, BouncinessComesFromTheMaterial) {
  for (const float bounciness : {0.0f, 0.8f}) {
    World world;
    AddGround(world);
    Body& ball = AddCircle(world, {0.0f, 3.0f}, 0.5f).AttachedBody();
    ball.SetMaterial({0.4f, bounciness});
    float highestAfterBounce = 0.0f;
    bool bounced = false;
    for (int i = 0; i < 150; ++i) {
      world.Step(kStep);
      // Only a clear upward speed counts as a bounce, so small corrections at the contact do not.
      // Heights are recorded from then on, as the starting height of 3 would otherwise be the
      // maximum.
      if (ball.Velocity().y > 0.5f) bounced = true;
      if (bounced) highestAfterBounce = std::max(highestAfterBounce, ball.Position().y);
    }
    if (bounciness > 0.0f) {
      EXPECT_GT(highestAfterBounce, 1.5f);
    } else {
      EXPECT_FALSE(bounced);
    }
  }
}

TEST(World, DestroyingBodiesKeepsTheRestListedAndTouchingPartnersSafe) {
  World world;
  BoxCollider& ground = AddGround(world);
  Recorder groundHears;
  ground.SetContactListener(&groundHears);
  std::vector<Body*> boxes;
  // Four boxes stand apart on the ground at x = 0, 2, 4 and 6, so each makes its own contact.
  for (int i = 0; i < 4; ++i) boxes.push_back(&AddBox(world, {i * 2.0f, 0.5f}).AttachedBody());
  StepFor(world, 0.2f);
  ASSERT_EQ(groundHears.Count("enter"), 4);
  // Both boxes are destroyed while they touch the ground, one from the middle of the list and one
  // from its end.
  world.DestroyBody(*boxes[1]);
  world.DestroyBody(*boxes[3]);
  ASSERT_EQ(world.BodyCount(), 3u);
  int listed = 0;
  // Counts the survivors by address, so the test does not depend on the order in which the world
  // lists its bodies.
  for (std::size_t i = 0; i < world.BodyCount(); ++i) {
    Body& body = world.GetBody(i);
    listed += (&body == boxes[0] || &body == boxes[2] || &body == &ground.AttachedBody()) ? 1 : 0;
  }
  EXPECT_EQ(listed, 3);
  StepFor(world, 0.2f);
  EXPECT_EQ(groundHears.Count("exit"), 0) << "no report names a destroyed collider";
  // Lifting a living box must still report its exit, which shows that the listener works after the
  // partners were destroyed.
  boxes[0]->SetPosition({0.0f, 5.0f});
  world.Step(kStep);
  EXPECT_EQ(groundHears.Count("exit"), 1);
}

// A pile is chaotic: any difference in the engine's state shows in where it settles.
std::vector<Vec2> SettlePile(World& world) {
  // Builds ten columns and six rows, 1.1 apart, with x from -5.0 to 4.9 and y from 1.0 to 6.5.
  // Boxes and circles alternate by column. The places are copied before all bodies, the ground
  // included, are destroyed, so the world is returned empty.
  AddGround(world);
  std::vector<Body*> bodies;
  for (int i = 0; i < 60; ++i) {
    const Vec2 at{(i % 10) * 1.1f - 5.0f, 1.0f + (i / 10) * 1.1f};
    bodies.push_back(i % 2 == 0 ? &AddBox(world, at).AttachedBody() : &AddCircle(world, at, 0.5f).AttachedBody());
  }
  StepFor(world, 3.0f);
  std::vector<Vec2> places;
  for (Body* body : bodies) places.push_back(body->Position());
  while (world.BodyCount() > 0) world.DestroyBody(world.GetBody(0));
  return places;
}

TEST(World, AWorldEmptiedAndFilledAgainPlaysLikeANewOne) {
  World fresh;
  const std::vector<Vec2> first = SettlePile(fresh);
  World reused;
  reused.SetGravity({0.0f, -12.0f});
  // Empties the world twice with a gravity of its own, to show that being emptied does not reset
  // that setting.
  for (int run = 0; run < 2; ++run) {
    Body& probe = AddBox(reused, {0.0f, 0.0f}).AttachedBody();
    reused.Step(kStep);
    EXPECT_NEAR(probe.Velocity().y, -12.0f * kStep, 1e-4f) << "the gravity set stays";
    reused.DestroyBody(probe);
  }
  // Both worlds need the same gravity before their piles can be compared.
  reused.SetGravity(fresh.Gravity());
  // The comparison is exact, without a tolerance: even a tiny difference in leftover state must
  // count.
  EXPECT_EQ(SettlePile(reused), first);
  EXPECT_EQ(SettlePile(reused), first) << "and again";

  // Emptied while reports go out: the reports still reach the listeners of the next run.
  BoxCollider& ground = AddGround(reused);
  // Destroys every body, including the two in contact, from inside the report. The base class
  // records the collision first, while its colliders still exist.
  struct DestroyAll final : Recorder {
    World* world = nullptr;
    void OnCollisionEnter(const Collision& c) override {
      Recorder::OnCollisionEnter(c);
      while (world->BodyCount() > 0) world->DestroyBody(world->GetBody(0));
    }
  } destroyer;
  destroyer.world = &reused;
  ground.SetContactListener(&destroyer);
  // Starts just above the ground, so the contact begins within the steps that follow.
  AddBox(reused, {0.0f, 0.6f});
  StepFor(reused, 0.2f);
  EXPECT_EQ(reused.BodyCount(), 0u);
  EXPECT_EQ(SettlePile(reused), first);
  BoxCollider& again = AddGround(reused);
  Recorder hears;
  again.SetContactListener(&hears);
  AddBox(reused, {0.0f, 0.6f});
  StepFor(reused, 0.2f);
  // The new listener gets its one report, so nothing from the emptied run holds back or repeats
  // contacts.
  EXPECT_EQ(hears.Count("enter"), 1);
}

TEST(Colliders, BoundsAreTheWorldBoxOfThePieces) {
  World world;
  Body& body = world.CreateBody(BodyType::Static, {10.0f, 5.0f});
  BoxCollider& box = body.AddBoxCollider();
  box.SetSize({4.0f, 3.0f});
  box.SetOffset({0.0f, 0.5f});
  // The centre is (10, 5) plus the offset (0, 0.5), and half the size is (2, 1.5): x runs from 8
  // to 12 and y from 4 to 7.
  const Aabb bounds = box.Bounds();
  EXPECT_NEAR(bounds.min.x, 8.0f, 1e-5f);
  EXPECT_NEAR(bounds.min.y, 4.0f, 1e-5f);
  EXPECT_NEAR(bounds.max.x, 12.0f, 1e-5f);
  EXPECT_NEAR(bounds.max.y, 7.0f, 1e-5f);

  box.SetEnabled(false);
  EXPECT_NEAR(box.Bounds().max.y, 7.0f, 1e-5f) << "also while disabled";
  // A box without width has no shape, and its bounds then have size zero.
  box.SetSize({0.0f, 1.0f});
  EXPECT_EQ(box.ShapeCount(), 0u);
  EXPECT_EQ(box.Bounds().Size(), Vec2(0.0f, 0.0f));
}

TEST(Colliders, LocalTransformPlacesRotatesAndScalesTheShape) {
  World world;
  Body& body = world.CreateBody(BodyType::Static);
  BoxCollider& box = body.AddBoxCollider();
  box.SetSize({2.0f, 1.0f});
  box.SetLocalTransform({{3.0f, 0.0f}, 90.0f, {2.0f, 1.0f}});  // 4 x 1 turned upright at (3, 0)
  // The scale applies before the turn, so the 4 lies along y afterwards: x from 2.5 to 3.5 and y
  // from -2 to 2.
  Aabb bounds = box.Bounds();
  EXPECT_NEAR(bounds.min.x, 2.5f, 1e-4f);
  EXPECT_NEAR(bounds.max.x, 3.5f, 1e-4f);
  EXPECT_NEAR(bounds.min.y, -2.0f, 1e-4f);
  EXPECT_NEAR(bounds.max.y, 2.0f, 1e-4f);

  CircleCollider& circle = body.AddCircleCollider();
  circle.SetRadius(1.0f);
  circle.SetLocalTransform({{}, 0.0f, {0.5f, -3.0f}});  // the larger scale wins
  // A circle cannot be stretched, so it takes the larger scale without its sign: radius 1 * 3,
  // width 6.
  EXPECT_NEAR(circle.Bounds().Size().x, 6.0f, 1e-4f);
}

TEST(Colliders, CapsuleIsABoxWithTwoCirclesOfTheCapsulesArea) {
  World world;
  Body& body = world.CreateBody(BodyType::Dynamic);
  CapsuleCollider& capsule = body.AddCapsuleCollider();
  EXPECT_EQ(capsule.Direction(), CapsuleDirection::Vertical);
  EXPECT_EQ(capsule.Size(), Vec2(0.5f, 1.0f));
  ASSERT_EQ(capsule.ShapeCount(), 3u);
  const float r = 0.25f;
  // The middle is a 0.5 by 0.5 box, and the two half circles at the ends make one full circle. The
  // inner halves of the circles overlap the box and must not count twice in the mass.
  EXPECT_NEAR(body.Mass(), 0.5f * 0.5f + std::numbers::pi_v<float> * r * r, 1e-4f);
  EXPECT_NEAR(capsule.Bounds().Size().y, 1.0f, 1e-5f);
  EXPECT_NEAR(capsule.Bounds().Size().x, 0.5f, 1e-5f);

  // The size is still 0.5 by 1, so the capsule is now 0.5 long and 1 thick, and one circle of
  // diameter 1 remains.
  capsule.SetDirection(CapsuleDirection::Horizontal);
  EXPECT_EQ(capsule.ShapeCount(), 1u) << "shorter along its direction than thick: one circle";
  EXPECT_NEAR(capsule.Bounds().Size().x, 1.0f, 1e-5f);
  capsule.SetSize({3.0f, 1.0f});
  EXPECT_NEAR(capsule.Bounds().Size().x, 3.0f, 1e-5f);
  EXPECT_NEAR(capsule.Bounds().Size().y, 1.0f, 1e-5f);
}

TEST(Colliders, OneWayUpFollowsRotationButNotAFlip) {
  World world;
  Body& body = world.CreateBody(BodyType::Static, {}, 90.0f);
  BoxCollider& box = body.AddBoxCollider();
  // Up is (0, 1) turned by the body's 90 degrees, which gives (-1, 0).
  EXPECT_NEAR(box.OneWayUp().x, -1.0f, 1e-6f);
  // The local -90 cancels the body's 90, so up is (0, 1) again. The negative y scale would turn it
  // to (0, -1) if flips counted.
  box.SetLocalTransform({{}, -90.0f, {1.0f, -1.0f}});
  EXPECT_NEAR(box.OneWayUp().y, 1.0f, 1e-6f);
}

}  // namespace
}  // namespace PhysicsTest
