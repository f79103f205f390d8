#include <gtest/gtest.h>

#include "platform/engine/Application.h"
#include "simulation/Runner/InputScript.h"
#include "support/PlayerWorld.h"

namespace PlayerTest {
namespace {

class PlayerMovementTest : public PlayerWorld {
protected:
  // A long floor with its top at height 0, the player standing on it.
  Scheme& OnFloor(float x = 0) {
    Box(0, -0.5f, 200, 1);
    Scheme& scheme = Player(x, 0);
    Hold(false, false, false);
    Tick(10);
    EXPECT_TRUE(scheme.IsGrounded());
    return scheme;
  }

  // Holds jump from now on for `hold` steps (forever when negative) and
  // returns the steps after the press at which the push ran, with the
  // push time reached at the end.
  struct Push {
    int firstStep = -1;
    float longestTimer = 0;
  };
  Push Jump(Scheme& scheme, int hold, int steps = 60) {
    Push push;
    for (int i = 0; i < steps; ++i) {
      Hold(false, false, hold < 0 || i < hold);
      Tick();
      if (scheme.IsJumping() && push.firstStep < 0) push.firstStep = i;
      if (scheme.IsJumping()) push.longestTimer = std::max(push.longestTimer, scheme.GetJumpTimer());
    }
    return push;
  }
};

TEST_F(PlayerMovementTest, HeldJumpPushesFromThe3rdStepForAtMostTheLongestDuration) {
  Scheme& scheme = OnFloor();
  const Push push = Jump(scheme, -1);
  // The press is step 0: anticipation of 0.05 s lets the push begin 0.06 s later.
  EXPECT_EQ(push.firstStep, 3);
  EXPECT_LT(push.longestTimer, 0.4917752f);
  EXPECT_GT(push.longestTimer, 0.4917752f - step);
  EXPECT_EQ(Effects().jumps, 1) << "holding the button queues no second jump";
}

TEST_F(PlayerMovementTest, ReleasedJumpStopsPushingAtTheShortestDuration) {
  Scheme& scheme = OnFloor();
  const Push push = Jump(scheme, 4);
  EXPECT_EQ(push.firstStep, 3);
  EXPECT_LT(push.longestTimer, 0.13875f);
  EXPECT_GT(push.longestTimer, 0.13875f - step);
}

TEST_F(PlayerMovementTest, RunningOnFlatGroundNeverExceedsTheGroundSpeed) {
  OnFloor(-80);
  float fastest = 0;
  for (int i = 0; i < 200; ++i) {
    Hold(false, true, false);
    Tick();
    float vx = 0, vy = 0;
    PlayerVelocity(vx, vy);
    fastest = std::max(fastest, vx);
    ASSERT_LE(vx, 12.3959f + 1e-4f) << "step " << i;
  }
  EXPECT_GT(fastest, 12.0f);
  // Letting go brakes the character.
  Hold(false, false, false);
  Tick(50);
  float vx = 0, vy = 0;
  PlayerVelocity(vx, vy);
  EXPECT_LT(vx, 6.0f);
}

// Walks right off the end of a ledge whose top is at 0 and returns the
// step at which the player stopped being grounded.
class LedgeTest : public PlayerMovementTest {
protected:
  Scheme& AtLedge() {
    Box(-10, -0.5f, 20, 1);
    Box(0, -40, 400, 1);
    Scheme& scheme = Player(-3, 0);
    Tick(5);
    for (int i = 0; i < 200 && scheme.IsGrounded(); ++i) {
      Hold(false, true, false);
      Tick();
    }
    EXPECT_FALSE(scheme.IsGrounded());
    return scheme;
  }
};

TEST_F(LedgeTest, JumpPressedSoonAfterWalkingOffTheLedgeStillJumps) {
  Scheme& scheme = AtLedge();
  Hold(false, false, false);
  Tick(8);
  const Push push = Jump(scheme, -1, 10);
  EXPECT_EQ(push.firstStep, 3);
}

TEST_F(LedgeTest, JumpPressedLongAfterWalkingOffTheLedgeDoesNot) {
  Scheme& scheme = AtLedge();
  Hold(false, false, false);
  Tick(25);
  const Push push = Jump(scheme, -1, 10);
  EXPECT_EQ(push.firstStep, -1);
}

TEST_F(PlayerMovementTest, OneWayPlatformIsGroundFromAboveAndLetsTheJumpThroughFromBelow) {
  Box(0, -0.5f, 200, 1);
  Box(0, 4, 6, 0.5f, TAG::Platform, true);
  Scheme& scheme = Player(0, 0);
  Tick(5);
  ASSERT_TRUE(scheme.IsGrounded());
  const Push push = Jump(scheme, -1, 60);
  EXPECT_GT(push.longestTimer, 0.4917752f - step) << "the platform above is no roof";
  float x = 0, y = 0;
  PlayerPosition(x, y);
  EXPECT_GT(y, 4.25f + 0.7f) << "standing on the platform";
  EXPECT_TRUE(scheme.IsGrounded());
}

TEST_F(PlayerMovementTest, JumpUnderARoofEndsAtOnceWithHalfTheUpwardSpeed) {
  Box(0, -0.5f, 200, 1);
  Box(0, 2.0f, 6, 0.5f, TAG::Ground);
  Scheme& scheme = Player(0, 0);
  Tick(5);
  const Push push = Jump(scheme, -1, 40);
  EXPECT_LT(push.longestTimer, 0.2f);
}

TEST_F(PlayerMovementTest, ImposedVelocityShakesLocksTheJumpAndIsNotClampedUntilLanding) {
  Scheme& scheme = OnFloor();
  Camera().Start();
  // A launcher sends the character right and up.
  player->GetGameObject()->SetVelocity(30, 25, 0);
  Hold(false, true, false);
  Tick();
  float vx = 0, vy = 0;
  PlayerVelocity(vx, vy);
  EXPECT_GT(vx, 25.0f) << "held in its direction the imposed speed is neither raised to the cap nor braked";
  Hold(false, true, true);
  Tick();
  EXPECT_FALSE(scheme.IsJumping());
  for (int i = 0; i < 300 && !scheme.IsGrounded(); ++i) Tick();
  Tick(20);
  PlayerVelocity(vx, vy);
  EXPECT_LE(vx, 12.3959f + 1e-4f);
}

// The layout of the shipped level "FirstSteps": a gap to jump, then a one-way
// platform to jump up through; its input script ends on the platform, where
// the goal is.
TEST_F(PlayerMovementTest, FirstStepsRouteEndsStandingOnTheOneWayPlatform) {
  Box(0, -1, 24, 2);
  Box(30, -1, 28, 2);
  Box(30, 3, 8, 0.5f, TAG::Platform, true);
  Scheme& scheme = Player(0, 0);
  const std::string path = (Platform::Engine::Application::StreamingAssetsPath() / "levels" / "FirstSteps_input.json").string();
  Play::Simulation::InputScript script = Play::Simulation::InputScript::Load(path);
  bool crossedTheGap = false;
  for (int i = 0; i < 250; ++i) {
    script.Apply(static_cast<float>(i) * step + 1e-6f, project->GetScriptSystem()->input);
    Tick();
    float x = 0, y = 0;
    PlayerPosition(x, y);
    ASSERT_GT(y, 0.5f) << "fell at step " << i;
    crossedTheGap = crossedTheGap || (x > 16 && scheme.IsGrounded());
  }
  float x = 0, y = 0;
  PlayerPosition(x, y);
  EXPECT_TRUE(crossedTheGap);
  EXPECT_GT(x, 29.5f);
  EXPECT_LT(x, 34.0f);
  EXPECT_GT(y, 3.5f);
  EXPECT_TRUE(scheme.IsGrounded());
}

}  // namespace
}  // namespace PlayerTest
