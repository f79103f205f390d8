#include "foundation/BehaviourExtensions.h"

#include "platform/engine/Clock.h"
#include "support/ManualClock.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

using TambleEngine::BehaviourExtensions;
using Platform::Engine::Clock;

namespace {

// A component that runs the routines started on it once per frame.
class RoutineHost {
public:
  BehaviourExtensions::RoutineStarter Starter() {
    return [this](BehaviourExtensions::Routine routine) {
      routines.push_back(std::move(routine));
      return BehaviourExtensions::RoutineHandle(std::make_shared<int>(static_cast<int>(routines.size())));
    };
  }
  void Frame() {
    Clock::BeginFrame(1.0 / 60);
    for (auto& routine : routines) {
      if (routine && !routine()) routine = nullptr;
    }
  }
  bool Running() const {
    for (const auto& routine : routines) {
      if (routine) return true;
    }
    return false;
  }

private:
  std::vector<BehaviourExtensions::Routine> routines;
};

class BehaviourExtensionsTest : public ::testing::Test {
protected:
  void SetUp() override {
    BehaviourExtensions::SetFatalErrorPath({[this](std::exception_ptr failure) {
                                              try {
                                                std::rethrow_exception(failure);
                                              } catch (const std::exception& error) {
                                                reports.emplace_back(error.what());
                                              }
                                              fatal = true;
                                            },
                                            [this] { return fatal; }});
  }
  void TearDown() override { BehaviourExtensions::SetFatalErrorPath({}); }

  TestSupport::ManualClock clock;
  RoutineHost host;
  std::vector<std::string> reports;
  bool fatal = false;
};

}  // namespace

TEST_F(BehaviourExtensionsTest, ARoutineThatThrowsIsReportedOnceAndRunsNoFurther) {
  int steps = 0;
  const auto handle = BehaviourExtensions::SafeStartCoroutine(host.Starter(), [&steps] {
    if (++steps == 3) throw std::runtime_error("third step broke");
    return true;
  }, false);
  EXPECT_NE(handle, nullptr);
  for (int frame = 0; frame < 6; ++frame) host.Frame();
  EXPECT_EQ(steps, 3);
  EXPECT_EQ(reports, std::vector<std::string>{"third step broke"});
  EXPECT_FALSE(host.Running());
}

TEST_F(BehaviourExtensionsTest, AfterAFatalErrorProtectedRoutinesDoNoMoreWork) {
  int steps = 0;
  BehaviourExtensions::SafeStartCoroutine(host.Starter(), [&steps] { return ++steps < 100; }, false);
  host.Frame();
  fatal = true;
  host.Frame();
  host.Frame();
  EXPECT_EQ(steps, 1);
  EXPECT_FALSE(host.Running());
}

TEST_F(BehaviourExtensionsTest, ABudgetedRoutineRunsAsManyStepsPerFrameAsFitIntoATenthOfASecond) {
  std::vector<int> stepsPerFrame;
  int steps = 0;
  BehaviourExtensions::SafeStartCoroutine(host.Starter(), [&] {
    ++steps;
    clock.Advance(0.03);
    return steps < 10;
  }, true);
  while (host.Running()) {
    const int before = steps;
    host.Frame();
    stepsPerFrame.push_back(steps - before);
  }
  // The budget starts at the first check, after the frame's first step.
  EXPECT_EQ(stepsPerFrame, (std::vector<int>{5, 5}));
}

TEST_F(BehaviourExtensionsTest, WithoutBudgetOneStepRunsPerFrame) {
  int steps = 0;
  BehaviourExtensions::SafeStartCoroutine(host.Starter(), [&steps] { return ++steps < 3; }, false);
  host.Frame();
  EXPECT_EQ(steps, 1);
  host.Frame();
  host.Frame();
  EXPECT_EQ(steps, 3);
  EXPECT_FALSE(host.Running());
}

TEST(WaitOneFrame, KeepsWaitingForTheFirstAnswerOnly) {
  BehaviourExtensions::WaitOneFrame wait;
  EXPECT_TRUE(wait.KeepWaiting());
  EXPECT_FALSE(wait.KeepWaiting());
  EXPECT_FALSE(wait.KeepWaiting());
}
