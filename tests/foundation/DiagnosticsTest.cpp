/*
 * Checks named stopwatches, the time stamp and the scope sampler against a clock that moves only
 * when a test advances it, so readings can be stated exactly. Stopwatches are static and shared by
 * name, which is why the fixture clears them on both sides of each test.
 */
#include "foundation/Diagnostics.h"
#include "foundation/Profiler.h"

#include "support/CapturedLog.h"
#include "support/ManualClock.h"

#include <gtest/gtest.h>

using TambleEngine::Diagnostics;
using TambleEngine::Profiler;

namespace {

class DiagnosticsTest : public ::testing::Test {
protected:
  void SetUp() override { Diagnostics::Clear(); }
  void TearDown() override { Diagnostics::Clear(); }
  TestSupport::ManualClock clock;
};

}  // namespace

TEST_F(DiagnosticsTest, StopwatchPausedAndResumedReadsOnlyTheRunningTime) {
  Diagnostics::StartStopwatch("LoadTime");
  clock.Advance(1.25);
  Diagnostics::PauseAllStopwatches(true);
  clock.Advance(10.0);
  // The 10 s spent paused are not counted. After resuming, 0.5 s more gives 1.75.
  EXPECT_FLOAT_EQ(Diagnostics::GetStopwatchTime("LoadTime", false), 1.25f);
  Diagnostics::PauseAllStopwatches(false);
  clock.Advance(0.5);
  EXPECT_FLOAT_EQ(Diagnostics::GetStopwatchTime("LoadTime", false), 1.75f);
}

TEST_F(DiagnosticsTest, StoppedStopwatchKeepsItsReadingUntilStartedAgain) {
  Diagnostics::StartStopwatch("Editor");
  clock.Advance(2.0);
  // Passing true stops the stopwatch as it is read, so the next 3 s leave the reading at 2.0.
  EXPECT_FLOAT_EQ(Diagnostics::GetStopwatchTime("Editor", true), 2.0f);
  clock.Advance(3.0);
  EXPECT_FLOAT_EQ(Diagnostics::GetStopwatchTime("Editor", false), 2.0f);
  // Letting all run on continues from the reading.
  Diagnostics::PauseAllStopwatches(false);
  clock.Advance(0.3);
  EXPECT_FLOAT_EQ(Diagnostics::GetStopwatchTime("Editor", false), 2.3f);
  // Starting again restarts from zero.
  Diagnostics::StartStopwatch("Editor");
  clock.Advance(0.1);
  EXPECT_FLOAT_EQ(Diagnostics::GetStopwatchTime("Editor", false), 0.1f);
}

TEST_F(DiagnosticsTest, UnknownStopwatchReadsZeroAndReadingsAreWholeMilliseconds) {
  EXPECT_EQ(Diagnostics::GetStopwatchTime("Gameplay", false), 0.0f);
  Diagnostics::StartStopwatch("Gameplay");
  clock.Advance(0.0129);
  // 12.9 ms reads as 0.012 s: the fraction of a millisecond is cut off, not rounded.
  EXPECT_FLOAT_EQ(Diagnostics::GetStopwatchTime("Gameplay", false), 0.012f);
}

TEST_F(DiagnosticsTest, TimeStampCountsFromInitializeOrTheLastRestart) {
  EXPECT_EQ(Diagnostics::TimeStamp(false), 0.0f);
  Diagnostics::Initialize();
  clock.Advance(4.0);
  Diagnostics::Initialize();  // does not restart it
  // True returns the 4 s and restarts the count, so the next reading is 0.5 and not 4.5.
  EXPECT_FLOAT_EQ(Diagnostics::TimeStamp(true), 4.0f);
  clock.Advance(0.5);
  EXPECT_FLOAT_EQ(Diagnostics::TimeStamp(false), 0.5f);
}

TEST_F(DiagnosticsTest, SamplerLogsTheSecondsOfItsScopeOnce) {
  TestSupport::CapturedLog log;
  {
    Profiler::Sampler sampler("SceneHandler.LoadAsyncScene (MainMenu)");
    clock.Advance(1.5);
    // Disposing logs 1.5 s at once. The later second is not counted, and the end of the scope logs
    // nothing more.
    sampler.Dispose();
    clock.Advance(1.0);
  }
  {
    Profiler::Sampler sampler("Load");
    // Without Dispose the end of the scope writes the line.
    clock.Advance(2.0);
  }
  EXPECT_EQ(log.Of(TambleEngine::Debug::LogType::Log),
            (std::vector<std::string>{"SceneHandler.LoadAsyncScene (MainMenu): 1.5 seconds.", "Load: 2 seconds."}));
}
