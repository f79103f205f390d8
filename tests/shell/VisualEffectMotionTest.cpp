// The motion of the transform effects as functions of time.
#include <gtest/gtest.h>

#include "shell/effects/VisualEffectMotion.h"

namespace {

using namespace TambleEngine::GraphicalInterface::VisualEffectMotion;
using Platform::UI::Vector2;
using Platform::UI::Vector3;

// Checks the motion functions with values worked out by hand. They need no fixture and no frames,
// because each result depends only on the arguments, with time among them. For PingPong, 3.25 with
// length 1 is 1.25 into its second period of 2, on the way down, which gives 0.75.
TEST(VisualEffectMotionTest, PingPongRisesAndFallsWithPeriodTwiceTheLength) {
  struct Case {
    float t, length, expected;
  };
  for (const Case c : {Case{0.0f, 1.0f, 0.0f}, Case{0.25f, 1.0f, 0.25f}, Case{1.0f, 1.0f, 1.0f}, Case{1.5f, 1.0f, 0.5f},
                       Case{2.0f, 1.0f, 0.0f}, Case{3.25f, 1.0f, 0.75f}, Case{0.3f, 0.5f, 0.3f}, Case{0.7f, 0.5f, 0.3f}}) {
    EXPECT_NEAR(PingPong(c.t, c.length), c.expected, 1e-5f) << c.t << " " << c.length;
  }
}

TEST(VisualEffectMotionTest, TheHandMovesBetweenItsTwoPoints) {
  const Vector2 start{100.0f, 50.0f}, end{90.0f, 50.0f};
  EXPECT_EQ(PointerPosition(start, end, 0.0f, 1.0f), start);
  EXPECT_EQ(PointerPosition(start, end, 1.0f, 1.0f), end);
  // The last argument multiplies the time: 0.25 at speed 2 is half the way, so x is 95.
  EXPECT_EQ(PointerPosition(start, end, 0.25f, 2.0f), (Vector2{95.0f, 50.0f}));
}

TEST(VisualEffectMotionTest, SwingScrollGlowAndSlowGrow) {
  EXPECT_EQ(SwingAngles({0, 0, -10}, {0, 0, 10}, 0.5f), (Vector3{0, 0, 0}));
  // Past 1 the swing stays at its end angle; going on in a line would give 20.
  EXPECT_EQ(SwingAngles({0, 0, -10}, {0, 0, 10}, 1.5f), (Vector3{0, 0, 10}));
  const Vector2 scrolled = ScrolledPosition({0.5f, 0.0f}, {1.0f, 2.0f}, 0.5f, 0.0f, 1.0f, {100.0f, 0.0f});
  EXPECT_NEAR(scrolled.x, 0.5f + 0.5f + 0.1f, 1e-5f);
  EXPECT_NEAR(scrolled.y, 1.0f, 1e-5f);
  EXPECT_EQ(GlowTurn(0.0005f, 1.0f), 0.0f);
  EXPECT_FLOAT_EQ(GlowTurn(2.0f, 0.5f), 5.0f);
  EXPECT_EQ(GlowScale({1, 1, 1}, 3.0f, 1.0f, 0.0f), (Vector3{1, 1, 1}));
  EXPECT_EQ(GlowScale({2, 2, 2}, 0.25f, 1.0f, 0.5f), (Vector3{2.5f, 2.5f, 2.5f}));
  EXPECT_EQ(SlowScale({1, 1, 1}, {2, 2, 2}, 1.5f, 0.5f, 1.0f), (Vector3{2, 2, 2}));
  // Ten times the time of the line above gives 3, so the growth has stopped at its limit.
  EXPECT_EQ(SlowScale({1, 1, 1}, {2, 2, 2}, 1.5f, 5.0f, 1.0f), (Vector3{3, 3, 3}));
}

TEST(VisualEffectMotionTest, ThePopGrowsInATenthOfASecondAndVanishesAQuarterSecondLater) {
  EXPECT_EQ(PopScale(0.0f), 0.0f);
  EXPECT_FLOAT_EQ(PopScale(0.05f), 0.5f);
  EXPECT_FLOAT_EQ(PopScale(0.1f), 1.0f);
  // Half of the 0.25 s fall that starts at 0.1 s.
  EXPECT_FLOAT_EQ(PopScale(0.225f), 0.5f);
  EXPECT_EQ(PopScale(0.35f), 0.0f);
  EXPECT_FALSE(PopFinished(0.3f));
  EXPECT_TRUE(PopFinished(0.35f));
}

}  // namespace
