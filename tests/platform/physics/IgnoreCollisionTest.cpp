/*
 * Checks the two ways to stop colliders from touching: ignoring a single pair, and switching off a
 * pair of layers. The tests drop one unit box above another and read the result from its resting
 * height: about 1.5 if it lands on the lower box and 0.5 if it passes through to the ground.
 * Several repeat this with sleeping bodies, which must wake for the change to have an effect.
 * Others cover how long an ignore lasts: it is counted per pair and ends with its collider.
 */
#include <gtest/gtest.h>

#include "support/PhysicsFixtures.h"

namespace PhysicsTest {
namespace {

// A box resting on the ground with a second box dropped on top of it.
struct Stack : ::testing::Test {
  // Declared first because the colliders below are created in it, in the order of their
  // declaration.
  World world;
  BoxCollider& ground = AddGround(world);
  BoxCollider& lower = AddBox(world, {0.0f, 0.5f});
  BoxCollider& upper = AddBox(world, {0.0f, 3.0f});

  Body& Upper() { return upper.AttachedBody(); }
  Body& Lower() { return lower.AttachedBody(); }
  // Adds the horizontal and vertical distance of the centres. Unit boxes that just touch, stacked
  // or side by side, are 1 apart, and boxes lying in the same place are 0 apart; the tests ask for
  // 0.9 to allow a little overlap.
  float Apart() {
    return std::abs(Upper().Position().x - Lower().Position().x) + std::abs(Upper().Position().y - Lower().Position().y);
  }
  void SettleUntilAsleep() {
    // The step limit keeps the test from hanging if the boxes never come to rest; the assertions
    // below then report it.
    for (int i = 0; i < 500 && (Upper().IsAwake() || Lower().IsAwake()); ++i) world.Step(kStep);
    ASSERT_FALSE(Upper().IsAwake());
    ASSERT_FALSE(Lower().IsAwake());
  }
};

TEST_F(Stack, IgnoredPairPassesThroughAndCollidesAgainOnceTheIgnoreEnds) {
  world.IgnoreCollision(upper, lower);
  StepFor(world, 2.0f);
  EXPECT_NEAR(Upper().Position().y, 0.5f, 0.05f) << "the upper box fell through to the ground";

  // By now both boxes rest at the same height in the same place, so ending the ignore has to
  // resolve a full overlap.
  world.IgnoreCollision(upper, lower, false);
  StepFor(world, 2.0f);
  EXPECT_GT(Apart(), 0.9f) << "colliding again pushes the overlapping boxes apart";
}

TEST_F(Stack, SleepingPairsPartWhenIgnoredAndMeetWhenReleased) {
  SettleUntilAsleep();
  EXPECT_NEAR(Upper().Position().y, 1.5f, 0.05f);

  world.IgnoreCollision(upper, lower);
  StepFor(world, 2.0f);
  EXPECT_NEAR(Upper().Position().y, 0.5f, 0.05f) << "the sleeping upper box must wake and drop";

  // Both boxes fall asleep inside each other, which only the ignore permits, so the release has to
  // wake them before they can be pushed apart.
  SettleUntilAsleep();
  world.IgnoreCollision(upper, lower, false);
  StepFor(world, 2.0f);
  EXPECT_GT(Apart(), 0.9f) << "sleeping overlapping boxes must wake and separate";
}

TEST_F(Stack, IgnoresAreCountedPerPair) {
  world.IgnoreCollision(upper, lower);
  // The order of the two colliders does not matter: this raises the same count to 2, and the
  // release below lowers it to 1, which still ignores.
  world.IgnoreCollision(lower, upper);
  world.IgnoreCollision(upper, lower, false);
  EXPECT_TRUE(world.IsIgnoringCollision(upper, lower)) << "one of two ignores ended";
  StepFor(world, 2.0f);
  EXPECT_NEAR(Upper().Position().y, 0.5f, 0.05f);

  world.IgnoreCollision(upper, lower, false);
  EXPECT_FALSE(world.IsIgnoringCollision(upper, lower));
  world.IgnoreCollision(upper, lower, false);  // an extra release does not go below zero
  // If the extra release had taken the count to -1, this call would only bring it back to 0 and
  // the pair would still collide.
  world.IgnoreCollision(upper, lower);
  EXPECT_TRUE(world.IsIgnoringCollision(upper, lower));
}

TEST_F(Stack, AnIgnoreEndsWithItsColliderAndDoesNotPassToTheNextInItsPlace) {
  world.IgnoreCollision(upper, lower);
  world.DestroyBody(Upper());
  // Created right after the upper box is gone, so it may take over its place in the world's
  // storage. An ignore kept under that place would then wrongly apply to it.
  BoxCollider& newcomer = AddBox(world, {0.0f, 3.0f});
  EXPECT_FALSE(world.IsIgnoringCollision(newcomer, lower));
  StepFor(world, 2.0f);
  EXPECT_NEAR(newcomer.AttachedBody().Position().y, 1.5f, 0.05f) << "the new box lands on the lower one";

  // The lower box's list still works for pairs made afterwards.
  world.IgnoreCollision(newcomer, lower);
  EXPECT_TRUE(world.IsIgnoringCollision(lower, newcomer));
  world.IgnoreCollision(lower, newcomer, false);
  EXPECT_FALSE(world.IsIgnoringCollision(newcomer, lower));
}

TEST_F(Stack, IgnoreMadeWhileDisabledHoldsOnceEnabled) {
  upper.SetEnabled(false);
  // No contact between the two can exist while the upper box is disabled, so the ignore has to be
  // remembered and applied when its contacts are made.
  world.IgnoreCollision(upper, lower);
  upper.SetEnabled(true);
  StepFor(world, 2.0f);
  EXPECT_NEAR(Upper().Position().y, 0.5f, 0.05f);
}

// Layers above 15 do not fit Box2D's 16-bit filter; the layer matrix
// covers all 32.
TEST(LayerMatrix, FiltersLayersAboveBitFifteen) {
  struct Case {
    int lowerLayer;
    int upperLayer;
    bool collide;
  };
  // The cases cover a blocked pair, a pair that shares one of its layers but is allowed, a layer
  // blocked against itself, and a pair with one layer on each side of the 16-bit limit.
  for (const Case c : {Case{17, 30, false}, Case{17, 29, true}, Case{31, 31, false}, Case{0, 16, true}}) {
    World world;
    world.SetLayersCollide(17, 30, false);
    world.SetLayersCollide(31, 31, false);
    AddGround(world);
    BoxCollider& lower = AddBox(world, {0.0f, 0.5f});
    BoxCollider& upper = AddBox(world, {0.0f, 3.0f});
    lower.SetLayer(c.lowerLayer);
    upper.SetLayer(c.upperLayer);
    StepFor(world, 2.0f);
    const float expected = c.collide ? 1.5f : 0.5f;
    EXPECT_NEAR(upper.AttachedBody().Position().y, expected, 0.05f)
        << "layers " << c.lowerLayer << " and " << c.upperLayer;
    EXPECT_EQ(world.LayersCollide(c.lowerLayer, c.upperLayer), c.collide);
  }
}

TEST(LayerMatrix, ChangingALayerOfSleepingBodiesTakesEffect) {
  World world;
  world.SetLayersCollide(0, 20, false);
  AddGround(world);
  BoxCollider& lower = AddBox(world, {0.0f, 0.5f});
  // Starts in its resting position on the lower box, so the stack falls asleep without a drop.
  BoxCollider& upper = AddBox(world, {0.0f, 1.5f});
  StepFor(world, 3.0f);
  ASSERT_FALSE(upper.AttachedBody().IsAwake());
  upper.SetLayer(20);  // no longer collides with the lower box (layer 0) nor the ground
  StepFor(world, 1.0f);
  // A box that stayed asleep would remain at 1.5. Falling below -1 shows that it woke and that its
  // contacts with both the lower box and the ground ended, while the lower box keeps resting.
  EXPECT_LT(upper.AttachedBody().Position().y, -1.0f);
  EXPECT_NEAR(lower.AttachedBody().Position().y, 0.5f, 0.05f);
}

}  // namespace
}  // namespace PhysicsTest
