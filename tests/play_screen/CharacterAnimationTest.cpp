// The character's animation controller on the manual clock at 60 frames a
// second: the animator parameters it passes on, facing, and the lean table.
#include <gtest/gtest.h>

#include <vector>

#include "platform/engine/Clock.h"
#include "platform/ui/Animator.h"
#include "support/CharacterFixture.h"

namespace {

using Platform::Engine::Clock;
using Platform::Engine::Vec3;
using Controller = TambleEngine::GraphicalInterface::CharacterPlatformerAnimController;
using Facing = Controller::Direction;

// The helpers put the controller into a state the way the game does, through its setters, and then
// run frames so that the lean can be read.
class CharacterAnimationTest : public CharacterTest::CharacterFixture {
protected:
  Platform::UI::Animator& Animator() const { return *Animation().Animator(); }

  // The lean after each of `count` frames.
  std::vector<float> Leans(int count) {
    // Reading the leans also moves the clock on by count frames, so some tests call this just to
    // let a lean build up.
    std::vector<float> leans;
    for (int i = 0; i < count; ++i) {
      Frames(1, frame);
      leans.push_back(Animation().LeanValue());
    }
    return leans;
  }

  void RunRight() {
    Animation().SetDirection(Facing::Right);
    Animation().PlayWalk();
    Animation().SetGrounded(true);
    // While running on the ground, the sign of the input sets the side of the lean.
    Animation().SetHorizontalInputSign(1);
  }

  // Being off the ground with a downward velocity makes a fall. The input sign is left alone,
  // because here the facing decides the lean.
  void Fall(Facing direction) {
    Animation().SetDirection(direction);
    Animation().PlayWalk();
    Animation().SetGrounded(false);
    Animation().SetVelocity(0, -5);
  }
};

TEST_F(CharacterAnimationTest, PassesTheStateOnAsTheNamedAnimatorParameters) {
  auto& animation = Animation();
  // One call sets four parameters: the signed velocities -3 and 4 and their absolute values 3 and
  // 4.
  animation.SetVelocity(-3, 4);
  animation.SetGroundDistance(0.5f);
  animation.SetLandSpeedMult(2.8f);
  animation.SetJumpSpeedMult(1.8f);
  animation.SetMovingTimeCount(0.7f);
  animation.SetNonGroundedTimeCount(0.2f);
  animation.SetHorizontalInputSign(-1);
  animation.SetGrounded(false);
  const std::vector<std::pair<const char*, float>> floats = {
      {"HorizontalVel", -3},   {"VerticalVel", 4},        {"HorizontalAbsVel", 3},
      {"VerticalAbsVel", 4},   {"GroundDistance", 0.5f},  {"LandSpeedMult", 2.8f},
      {"JumpSpeedMult", 1.8f}, {"MovingTimeCount", 0.7f}, {"NonGroundedTimeCount", 0.2f}};
  for (const auto& [name, value] : floats) EXPECT_FLOAT_EQ(Animator().GetFloat(name), value) << name;
  EXPECT_EQ(Animator().GetInteger("HorizontalInputSign"), -1);
  EXPECT_FALSE(Animator().GetBool("Grounded"));

  // Walk and Idle exclude each other: setting one must also clear the other.
  animation.PlayWalk();
  EXPECT_TRUE(Animator().GetBool("Walk"));
  EXPECT_FALSE(Animator().GetBool("Idle"));
  animation.PlayIdle();
  EXPECT_FALSE(Animator().GetBool("Walk"));
  EXPECT_TRUE(Animator().GetBool("Idle"));

  animation.PlayJump();
  EXPECT_TRUE(Animator().GetBool("Jump")) << "the trigger waits for the animator's next update";
  Frames(1, frame);
  EXPECT_EQ(Animator().CurrentState(), "Jump");
  // Unlike the jump trigger, these four switch the state at once, so no frame is run before the
  // check.
  for (auto [play, state] :
       {std::pair{&Controller::PlayTakeDamage, "TakeDamage"}, std::pair{&Controller::PlayCheer, "Cheer"},
        std::pair{&Controller::PlayVictory, "Victory"}, std::pair{&Controller::PlayDeath, "Death"}}) {
    (animation.*play)();
    EXPECT_EQ(Animator().CurrentState(), state);
  }
}

TEST_F(CharacterAnimationTest, FacingMirrorsTheDirectionTransformAndNoneLeavesIt) {
  auto& animation = Animation();
  animation.Initialize();
  // Initialize faces the character right, which is the mirrored scale of -1; facing left is the
  // plain scale of 1.
  EXPECT_EQ(Direction().LocalScale(), (Vec3{-1, 1, 1})) << "right";
  animation.SetDirection(Facing::Left);
  EXPECT_EQ(Direction().LocalScale(), (Vec3{1, 1, 1}));
  animation.SetDirection(Facing::None);
  EXPECT_EQ(Direction().LocalScale(), (Vec3{1, 1, 1}));
  // None is still remembered as the last direction, although the transform keeps the scale it had.
  EXPECT_EQ(animation.LastDirection(), Facing::None);
}

TEST_F(CharacterAnimationTest, RunningOnTheGroundGrowsTheLeanUntilItIsPulledBackIntoItsLimit) {
  RunRight();
  const std::vector<float> leans = Leans(120);
  // 16 degrees a second at 60 frames a second, until the lean passes 11.
  float previous = 0;
  std::size_t i = 0;
  for (; i < leans.size() && previous <= 11; ++i) {
    if (leans[i] > 11) break;
    EXPECT_NEAR(leans[i] - previous, 16.0f / 60, 1e-3f) << "frame " << i;
    previous = leans[i];
  }
  // Each frame adds 16 / 60, about 0.267 degrees. After 41 frames the lean is 10.93, and the 42nd,
  // at index 41, brings it to 11.2.
  EXPECT_EQ(i, 41u) << "the first frame past 11";
  for (; i < leans.size(); ++i) {
    EXPECT_GT(leans[i], 10.9f) << "frame " << i;
    EXPECT_LT(leans[i], 11.3f) << "frame " << i << " pulled back softly";
  }
  EXPECT_GT(ShownLean(), 10) << "the transform follows the lean";
}

TEST_F(CharacterAnimationTest, FallingLeansWithTheFacingAndIdleDecaysTheLeanWhateverTheInput) {
  struct Case {
    Facing facing;
    float perSecond;
  };
  // Half a second at 35 degrees a second changes the lean by 17.5. Facing None leans to the same
  // side as Left.
  for (const Case c : {Case{Facing::Right, 35}, Case{Facing::Left, -35}, Case{Facing::None, -35}}) {
    Fall(c.facing);
    // Read after Fall, because turning round resets the lean. Comparing differences also allows
    // for a lean carried over from the case before.
    const float before = Animation().LeanValue();
    const std::vector<float> leans = Leans(30);
    EXPECT_NEAR(leans.back() - before, c.perSecond / 2, 0.01f) << static_cast<int>(c.facing);
  }

  RunRight();
  // Starts the decay from a known lean, while RunRight has left the input at +1 to pull against
  // it.
  Animation().SetLeanValue(10);
  Animation().PlayIdle();
  const std::vector<float> leans = Leans(30);
  for (std::size_t i = 1; i < leans.size(); ++i) EXPECT_LE(leans[i], leans[i - 1]) << "frame " << i;
  EXPECT_LT(leans.back(), 1e-3f) << "input +1 counts for nothing while idle";
}

TEST_F(CharacterAnimationTest, AfterDeathTheCharacterStaysUprightForThreeSecondsWhileTheGameFeedsIt) {
  Fall(Facing::Right);
  Leans(30);
  ASSERT_GT(ShownLean(), 5);
  Animation().PlayJump();
  // The clock does not move between PlayJump and this line, so this is the moment from which
  // TimeSinceJump counts. The count must go on through the death.
  const double jumpedAt = Clock::Time();
  Animation().PlayDeath();
  EXPECT_EQ(Animation().LeanValue(), 0);
  EXPECT_EQ(ShownLean(), 0) << "upright at once";
  EXPECT_EQ(Animator().CurrentState(), "Death");

  // Just short of 3 s the game still feeds a fall.
  for (int i = 0; i < 179; ++i) {
    Animation().SetVelocity(0, -5);
    Animation().SetHorizontalInputSign(1);
    Frames(1, frame);
    ASSERT_EQ(Animation().LeanValue(), 0) << "frame " << i;
    ASSERT_EQ(ShownLean(), 0) << "frame " << i;
    ASSERT_NEAR(Animator().GetFloat("TimeSinceJump"), Clock::Time() - jumpedAt, 1e-4) << "frame " << i;
  }
  Frames(2, frame);
  EXPECT_GT(Animation().LeanValue(), 0) << "the lean comes back after 3 s";
}

TEST_F(CharacterAnimationTest, TurningRoundResetsTheLeanAtOnceWhileTheTransformFollows) {
  RunRight();
  Leans(30);
  const float shown = ShownLean();
  ASSERT_GT(shown, 5);
  Animation().SetDirection(Facing::Left);
  // Without input no new lean builds up, so what the transform shows afterwards is only its way
  // back to upright.
  Animation().SetHorizontalInputSign(0);
  EXPECT_EQ(Animation().LeanValue(), 0);
  EXPECT_EQ(ShownLean(), shown) << "the transform keeps its angle until the next frame";
  // Towards the other side it turns 1.2 times as fast: at 60 frames a
  // second that is the whole way in one frame.
  Frames(1, frame);
  EXPECT_NEAR(ShownLean(), 0, 0.05f * shown);
  Frames(10, frame);
  EXPECT_NEAR(ShownLean(), 0, 1e-3f);
}

}  // namespace

namespace {

// A character is pooled: the next play initialises the one the last play won with.
TEST_F(CharacterAnimationTest, InitialisingAgainAfterAWinStartsAfreshAndUpright) {
  Fall(Facing::Left);
  Leans(30);
  Animation().PlayVictory();
  // No frame follows, so the jump trigger is still pending when Initialize runs, and Initialize
  // has to clear it as well as leave the victory state.
  Animation().PlayJump();
  Animation().Initialize();
  EXPECT_EQ(Animator().CurrentState(), "Idle");
  EXPECT_FALSE(Animator().GetBool("Jump"));
  // The character last faced left, so the scale of -1 shows that Initialize turned it to the right
  // again.
  EXPECT_EQ(Direction().LocalScale(), (Vec3{-1, 1, 1}));
  EXPECT_EQ(ShownLean(), 0);
  RunRight();
  // A single frame is enough: if the lean were still held at 0 from the play before, it could not
  // have grown yet.
  Frames(1, frame);
  EXPECT_GT(Animation().LeanValue(), 0) << "no upright time left over";
}

}  // namespace
