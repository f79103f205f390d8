/*
 * Drives the frame statistics with frames of chosen length on a manual clock and checks the two
 * summaries they fill. A frame with a physics step is counted in the fixed summary, a frame
 * without one in the plain summary. Recording begins with a level, stops on demand and goes on
 * when the same level is given again. The manager's state is static, so the fixture clears it
 * before and after each test.
 */
#include <gtest/gtest.h>

#include "online/StatisticsManager.h"
#include "platform/engine/Clock.h"
#include "shell/scenes/PlayingProject.h"
#include "shell/utility/UtilityActions.h"
#include "support/EngineFixture.h"

namespace {

using Actions = TambleEngine::GraphicalInterface::Utility::Actions;

// Reports a running, unpaused session and does no work in any update, so the frames of a test
// differ only in length and physics step.
class IdleProject final : public TambleEngine::GraphicalInterface::PlayingProject {
public:
  bool SessionRunning() const override { return true; }
  bool SessionPaused() const override { return false; }
  bool SessionVictoryGameOver() const override { return false; }
  void UpdateTimer(float) override {}
  void UpdateControllerSystem(float) override {}
  void UpdateScriptSystem(float) override {}
  void SimulatePhysicsSystem(float) override {}
  void EarlyResolveScriptWork() override {}
};

class StatisticsManagerTest : public EngineFixture {
protected:
  void SetUp() override {
    EngineFixture::SetUp();
    StatisticsManager::Clear();
  }
  void TearDown() override {
    StatisticsManager::Clear();
    EngineFixture::TearDown();
  }
  // One frame on the manual clock, in the engine's order: physics step
  // (when asked), the late stage, then the end of the frame.
  static void Frame(double seconds, bool physicsStep) {
    Platform::Engine::Clock::BeginFrame(seconds);
    Platform::Engine::Clock::AdvanceManual(seconds);
    // This choice alone decides which of the two summaries the frame goes into.
    if (physicsStep) Actions::InvokeAction(Actions::VoidActionType::FixedStep);
    Actions::InvokeAction(Actions::VoidActionType::AfterFrame);
    Platform::Engine::Routines::RunEndOfFramePass();
  }
  static const StatisticsManager::PerfomanceMeasurement& Fixed() {
    return StatisticsManager::FixedUpdatePerformanceMeasurement();
  }
  static const StatisticsManager::PerfomanceMeasurement& Plain() {
    return StatisticsManager::UpdatePerformanceMeasurement();
  }

  // Reset tells levels apart by object, so two instances of one class are enough. They outlive
  // TearDown, where the manager is cleared.
  IdleProject level, otherLevel;
};

TEST_F(StatisticsManagerTest, SlowFramesCountAsDropsInTheirOwnSummary) {
  StatisticsManager::Reset(level);
  EXPECT_TRUE(StatisticsManager::Recording());
  Frame(0.15, true);
  EXPECT_EQ(Fixed().FrameDrops, 1);
  EXPECT_EQ(Fixed().FramesRecorded, 1.0f);
  EXPECT_EQ(Plain().FramesRecorded, 0.0f);
  Frame(0.1, true);
  EXPECT_EQ(Fixed().FrameDrops, 1);  // a tenth of a second is no drop
  EXPECT_EQ(Fixed().FramesRecorded, 2.0f);
}

TEST_F(StatisticsManagerTest, TheTextGivesTheRateOfTheAverageFrame) {
  StatisticsManager::Reset(level);
  Frame(0.05, false);
  Frame(0.15, false);
  // The rate comes from the mean frame time: (0.05 + 0.15) / 2 = 0.1 s gives 10. A mean of the two
  // rates, 20 and 6.7, would give about 13.
  EXPECT_EQ(Plain().ToString(), "FPS: 10; Frames dropped: 1");
  EXPECT_EQ(Fixed().ToString().rfind("FPS: ", 0), 0u);
  EXPECT_NE(Fixed().ToString().find("nan"), std::string::npos);  // no frame recorded
}

TEST_F(StatisticsManagerTest, TheSameLevelKeepsCountingAndAnotherStartsFromZero) {
  StatisticsManager::Reset(level);
  Frame(0.2, false);
  StatisticsManager::StopRecording();
  EXPECT_FALSE(StatisticsManager::Recording());
  Frame(0.5, false);  // paused: not measured
  EXPECT_EQ(Plain().FramesRecorded, 1.0f);
  // The same level again resumes recording and keeps the totals, so the plain drop from the first
  // frame is still there beside the new fixed one.
  StatisticsManager::Reset(level);
  Frame(0.2, true);
  EXPECT_EQ(Plain().FrameDrops, 1);
  EXPECT_EQ(Fixed().FrameDrops, 1);
  StatisticsManager::Reset(otherLevel);
  EXPECT_EQ(Plain().FramesRecorded, 0.0f);
  EXPECT_EQ(Fixed().FramesRecorded, 0.0f);
  EXPECT_EQ(Fixed().FrameDrops, 0);
}

}  // namespace
