/*
 * Drives the engine clock by hand and checks that real time follows AdvanceManual, that game time
 * follows the frames multiplied by the time scale, and that DeltaTime depends on whether a fixed
 * step is open.
 */
#include "platform/engine/Clock.h"

#include <gtest/gtest.h>

using Platform::Engine::Clock;

TEST(Clock, ManualClockMovesOnlyWhenAdvancedAndScalesGameTime) {
  Clock::UseManualClock(true);
  Clock::Reset();
  EXPECT_DOUBLE_EQ(Clock::RealtimeSinceStartup(), 0.0);
  Clock::AdvanceManual(1.5);
  EXPECT_DOUBLE_EQ(Clock::RealtimeSinceStartup(), 1.5);

  Clock::SetTimeScale(0.5);
  Clock::BeginFrame(0.1);
  EXPECT_DOUBLE_EQ(Clock::UnscaledTime(), 0.1);
  EXPECT_DOUBLE_EQ(Clock::Time(), 0.05);
  EXPECT_EQ(Clock::FrameCount(), 1);

  Clock::BeginFixedStep();
  // Inside the step the delta is the fixed 0.02 s; after it the scaled frame delta returns, 0.1 *
  // 0.5 = 0.05 s.
  EXPECT_DOUBLE_EQ(Clock::DeltaTime(), 0.02);
  Clock::EndFixedStep();
  EXPECT_DOUBLE_EQ(Clock::DeltaTime(), 0.05);
  Clock::UseManualClock(false);
}
