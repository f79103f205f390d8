/*
 * Checks what contact listeners are told, when they are told, and what they may do to the world
 * while being told. Recorders store the reports as entries, and the tests step the world and
 * compare those entries with the motion of the bodies. Reports go out after a step, so a change
 * made between steps shows up only once the world has been stepped again. The later tests destroy
 * or disable colliders from inside a listener, while reports for other pairs are still waiting.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/physics/CapsuleCollider.h"
#include "support/PhysicsFixtures.h"

namespace PhysicsTest {
namespace {

// A 1 x 1 box (mass 1) falling onto the ground, both listening.
struct Landing : ::testing::Test {
  // The world has to be declared first, because members are initialised in order and the two
  // colliders below are created in it.
  World world;
  BoxCollider& ground = AddGround(world);
  BoxCollider& box = AddBox(world, {0.0f, 3.0f});
  Recorder groundHears;
  Recorder boxHears;

  void SetUp() override {
    ground.SetContactListener(&groundHears);
    box.SetContactListener(&boxHears);
  }
  // The value keeps its sign, so it is negative while the box falls; the tests negate it where
  // they need a magnitude.
  float ImpactSpeed() { return box.AttachedBody().Velocity().y; }
};

TEST_F(Landing, RecordsCarryNormalImpulseAndRelativeVelocity) {
  float lastSpeed = 0.0f;
  for (int i = 0; i < 200 && boxHears.Count("enter") == 0; ++i) {
    // The speed is read before the step, since the step that reports the landing also stops the
    // box. When the loop ends this holds the last speed before impact.
    lastSpeed = ImpactSpeed();
    world.Step(kStep);
    // The landing step may add one entry for the box and one for the ground, two in all. A third
    // would mean a repeated report or a stay in the same step.
    ASSERT_LT(boxHears.entries.size() + groundHears.entries.size(), 3u);
  }
  const Recorder::Entry& mine = *boxHears.First("enter");
  EXPECT_EQ(mine.other, &ground);
  // A flat box edge on flat ground touches at its two corners, so the stopping impulse is split
  // over two points and has to be summed.
  ASSERT_EQ(mine.points.size(), 2u);
  float impulse = 0.0f;
  for (const ContactPoint& p : mine.points) {
    EXPECT_NEAR(p.normal.x, 0.0f, 1e-4f);
    EXPECT_NEAR(p.normal.y, 1.0f, 1e-4f) << "pushes the box up";
    EXPECT_NEAR(p.relativeVelocity.y, -lastSpeed, 0.05f) << "the ground approaching the box";
    EXPECT_NEAR(p.point.y, 0.0f, 0.05f);
    EXPECT_EQ(p.collider, &box);
    EXPECT_EQ(p.otherCollider, &ground);
    impulse += p.normalImpulse;
  }
  // Stopping a mass of 1 takes an impulse of mass times the lost speed. The tolerance leaves room
  // for the gravity of the step itself.
  EXPECT_NEAR(impulse, -lastSpeed * box.AttachedBody().Mass(), 0.3f) << "stops the box";
  EXPECT_NEAR(mine.relativeVelocity.y, -lastSpeed, 0.05f);

  const Recorder::Entry& theirs = *groundHears.First("enter");
  EXPECT_EQ(theirs.other, &box);
  ASSERT_EQ(theirs.points.size(), 2u);
  // The same contact seen from the ground: the normal and the relative velocity change sign and
  // the colliders swap places, while the impulse keeps its magnitude.
  EXPECT_NEAR(theirs.points[0].normal.y, -1.0f, 1e-4f);
  EXPECT_NEAR(theirs.points[0].relativeVelocity.y, lastSpeed, 0.05f);
  EXPECT_EQ(theirs.points[0].collider, &ground);
  EXPECT_FLOAT_EQ(theirs.points[0].normalImpulse, mine.points[0].normalImpulse);
}

TEST_F(Landing, EnterStayExitFollowTheTouching) {
  StepFor(world, 1.0f);
  ASSERT_EQ(boxHears.Count("enter"), 1);
  ASSERT_EQ(boxHears.entries.front().kind, "enter");
  const int stays = boxHears.Count("stay");
  EXPECT_GT(stays, 5);
  // The exact count below holds only for an awake pair, because sleeping pairs send no stays.
  ASSERT_TRUE(box.AttachedBody().IsAwake());
  world.Step(kStep);
  EXPECT_EQ(boxHears.Count("stay"), stays + 1);

  // Lifting the box off the ground creates no report by itself; the next step finds the pair apart
  // and tells both sides. An exit carries no points, as nothing touches any more.
  box.AttachedBody().SetPosition({0.0f, 5.0f});
  world.Step(kStep);
  EXPECT_EQ(boxHears.Count("exit"), 1);
  EXPECT_EQ(groundHears.Count("exit"), 1);
  EXPECT_TRUE(boxHears.entries.back().points.empty());
  StepFor(world, 2.0f);
  EXPECT_EQ(boxHears.Count("enter"), 2);
}

TEST_F(Landing, SleepingPairsStopReportingStays) {
  for (int i = 0; i < 500 && box.AttachedBody().IsAwake(); ++i) world.Step(kStep);
  ASSERT_FALSE(box.AttachedBody().IsAwake());
  const std::size_t heard = boxHears.entries.size();
  StepFor(world, 0.5f);
  EXPECT_EQ(boxHears.entries.size(), heard);
  box.AttachedBody().WakeUp();
  world.Step(kStep);
  // Waking resumes with a stay and not a second enter, because the pair never parted while it
  // slept.
  EXPECT_EQ(boxHears.entries.back().kind, "stay");
}

TEST_F(Landing, DisablingReportsExitNextStep) {
  StepFor(world, 1.2f);
  box.SetEnabled(false);
  EXPECT_EQ(boxHears.Count("exit"), 0) << "reports come after steps only";
  world.Step(kStep);
  EXPECT_EQ(boxHears.Count("exit"), 1);
  EXPECT_EQ(groundHears.Count("exit"), 1);
}

TEST_F(Landing, AColliderDestroyedWhileTouchingSendsNoExitAlsoWhenItsPlaceIsReused) {
  StepFor(world, 1.0f);
  ASSERT_EQ(groundHears.Count("enter"), 1);
  groundHears.entries.clear();
  boxHears.entries.clear();
  world.DestroyBody(box.AttachedBody());
  // Made before the next step, in the place the box left: the parting noted
  // for the box must not turn into a report about this one.
  BoxCollider& newcomer = AddBox(world, {20.0f, 10.0f});
  newcomer.SetContactListener(&boxHears);
  world.Step(kStep);
  EXPECT_EQ(groundHears.Count("exit"), 0);
  for (const Recorder::Entry& entry : groundHears.entries) EXPECT_NE(entry.other, &newcomer);
  EXPECT_EQ(boxHears.Count("exit"), 0);
}

TEST(ContactReports, SeveralPiecesOfOneColliderMakeOneCollision) {
  World world;
  BoxCollider& ground = AddGround(world);
  // The capsule is 1 high and its body sits at 0.5, so its underside is on the ground from the
  // start and no fall is needed.
  Body& body = world.CreateBody(BodyType::Dynamic, {0.0f, 0.5f});
  CapsuleCollider& capsule = body.AddCapsuleCollider();
  capsule.SetDirection(CapsuleDirection::Horizontal);
  capsule.SetSize({3.0f, 1.0f});
  Recorder heard;
  capsule.SetContactListener(&heard);
  StepFor(world, 0.5f);
  // Contacts of the separate pieces must be merged per pair of colliders: one enter, with the
  // points gathered in one list.
  EXPECT_EQ(heard.Count("enter"), 1);
  EXPECT_EQ(heard.entries.front().other, &ground);
  EXPECT_GE(heard.entries.back().points.size(), 2u);
}

TEST(ContactReports, TriggersReportOverlapsAndPushNothing) {
  World world;
  BoxCollider& zone = AddBox(world, {0.0f, 0.0f}, {2.0f, 2.0f}, BodyType::Static);
  zone.SetTrigger(true);
  CircleCollider& ball = AddCircle(world, {0.0f, 3.0f}, 0.25f);
  Recorder zoneHears;
  zone.SetContactListener(&zoneHears);
  StepFor(world, 1.5f);
  // The zone spans y from -1 to 1, so a ball of radius 0.25 overlaps it between about 1.25 and
  // -1.25. Being below -2 proves that it has left, which the single exit relies on.
  EXPECT_LT(ball.AttachedBody().Position().y, -2.0f) << "fell straight through";
  EXPECT_EQ(zoneHears.Count("trigger-enter"), 1);
  EXPECT_GT(zoneHears.Count("trigger-stay"), 0);
  EXPECT_EQ(zoneHears.Count("trigger-exit"), 1);
  EXPECT_EQ(zoneHears.Count("enter"), 0);
}

// Listeners may destroy what they hear about; the rest of the reports
// skip it and nothing dangles.
struct Destroyer : ContactListener {
  // Has to be set before the first step, because the callback dereferences it.
  World* world = nullptr;
  int heard = 0;
  void OnCollisionEnter(const Collision& c) override {
    ++heard;
    world->DestroyBody(c.otherCollider->AttachedBody());
  }
};

TEST(ContactReports, DestroyingDuringReportsIsSafe) {
  World world;
  BoxCollider& ground = AddGround(world);
  Destroyer destroyer;
  destroyer.world = &world;
  ground.SetContactListener(&destroyer);
  Recorder boxHears;
  // The centres are 1.5 apart and the boxes 1 wide, so they do not touch each other. They start
  // equally high, 0.1 above the ground, and land together, so bodies are destroyed while reports
  // for the others are still pending.
  for (int i = 0; i < 5; ++i) AddBox(world, {i * 1.5f - 3.0f, 0.6f}).SetContactListener(&boxHears);
  StepFor(world, 0.5f);
  EXPECT_EQ(destroyer.heard, 5);
  EXPECT_EQ(world.BodyCount(), 1u);
  EXPECT_EQ(boxHears.Count("enter"), 0) << "their own reports were dropped with them";
}

// Disables what it lands on while holding the points it was given.
struct Disabler : ContactListener {
  std::vector<ContactPoint> kept;
  void OnCollisionEnter(const Collision& c) override {
    // The span is only a view. The points are copied after the collider is disabled, so this fails
    // if removing the contact also invalidates the points of the current report.
    const std::span<const ContactPoint> points = c.Contacts();
    c.otherCollider->SetEnabled(false);
    kept.insert(kept.end(), points.begin(), points.end());
  }
};

TEST(ContactReports, PointsStayReadableWhenListenersRemoveContacts) {
  World world;
  BoxCollider& ground = AddGround(world);
  Disabler disabler;
  ground.SetContactListener(&disabler);
  // The recorders are held by pointer so that their addresses stay the same when the vector grows;
  // the colliders keep those addresses as listeners.
  std::vector<std::unique_ptr<Recorder>> boxes;
  for (int i = 0; i < 4; ++i) {
    boxes.push_back(std::make_unique<Recorder>());
    AddBox(world, {i * 1.5f - 3.0f, 0.6f}).SetContactListener(boxes.back().get());
  }
  StepFor(world, 0.3f);
  // Four boxes with two corner points each give eight. The normals point down because the ground
  // is the one listening.
  ASSERT_EQ(disabler.kept.size(), 8u);
  for (const ContactPoint& p : disabler.kept) EXPECT_NEAR(p.normal.y, -1.0f, 1e-4f);
  for (const auto& box : boxes) {
    ASSERT_EQ(box->Count("enter"), 1) << "reports of a pair already gathered still arrive";
    const Recorder::Entry& enter = *box->First("enter");
    ASSERT_EQ(enter.points.size(), 2u);
    EXPECT_NEAR(enter.points[0].normal.y, 1.0f, 1e-4f);
    // Disabling inside the callback does not withdraw the enter already gathered for the box; the
    // exit follows from a later step.
    EXPECT_EQ(box->Count("exit"), 1);
  }
}

}  // namespace
}  // namespace PhysicsTest
