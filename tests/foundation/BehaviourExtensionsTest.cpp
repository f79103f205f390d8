// The safe routine start on the engine's own routines: the fatal-error
// wrapper, the shared frame budget and the one-frame wait, all resumed by
// the engine's frame driver.
#include "foundation/BehaviourExtensions.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <vector>

#include "foundation/support/FoundationFixture.h"

using TambleEngine::BehaviourExtensions;
using TambleEngine::ErrorHandler::ErrorExceptionInterface;
using namespace Platform::Engine;

namespace {

// An empty component that gives the routines an owner to run on and to stop with.
class Host : public Component {};

class BehaviourExtensionsTest : public FoundationFixture {
protected:
  void SetUp() override {
    FoundationFixture::SetUp();
    host = &SceneObject::Create("Host")->AddComponent<Host>();
  }

  // Not owned here. TheRoutineStopsWithItsComponent destroys the scene object it belongs to, and
  // the pointer must not be used after that.
  Host* host = nullptr;
};

// Never ends by itself. The counter is held by reference across every wait, so it must outlive the
// routine.
Routine CountForever(int& steps) {
  for (;;) {
    ++steps;
    co_await NextFrame();
  }
}

Routine ThrowOnThirdStep(int& steps) {
  for (;;) {
    // Counts before it throws, so the counter reads 3 when the third step fails.
    if (++steps == 3) throw std::runtime_error("third step broke");
    co_await NextFrame();
  }
}

// Each step takes 0.03 s of real time.
Routine SlowSteps(int& steps, int count) {
  while (steps < count) {
    ++steps;
    Clock::AdvanceManual(0.03);
    // The wait also follows the last step, so the routine needs one more resume before it sees
    // that the count is reached and ends.
    co_await NextFrame();
  }
}

// The frame numbers around one wait.
Routine WaitOnce(std::vector<std::int64_t>& frames, BehaviourExtensions::WaitOneFrame& wait) {
  // The wait comes in by reference so that a caller can pass one that has already been polled.
  frames.push_back(Clock::FrameCount());
  co_await wait;
  frames.push_back(Clock::FrameCount());
}

}  // namespace

TEST_F(BehaviourExtensionsTest, ARoutineThatThrowsRaisesTheFatalErrorOnceAndRunsNoFurther) {
  int steps = 0;
  // The first step runs inside the start, so the first two frames bring steps two and three. The
  // other four frames show that nothing runs after the throw.
  const RoutineHandle handle = BehaviourExtensions::SafeStartCoroutine(*host, ThrowOnThirdStep(steps), false);
  EXPECT_TRUE(handle.IsRunning());
  Frames(6);
  EXPECT_EQ(steps, 3);
  EXPECT_FALSE(handle.IsRunning());
  EXPECT_TRUE(ErrorExceptionInterface::FatalExceptionOccurred());
  ASSERT_NE(dialogs_->OpenDialog(), nullptr);
  EXPECT_EQ(dialogs_->OpenDialog()->Text(), "third step broke");
  EXPECT_EQ(dialogs_->CreatedCount(), 1);
}

TEST_F(BehaviourExtensionsTest, AfterAFatalErrorProtectedRoutinesDoNoMoreWorkButOthersGoOn) {
  int safeSteps = 0;
  int plainSteps = 0;
  const RoutineHandle safe = BehaviourExtensions::SafeStartCoroutine(*host, CountForever(safeSteps), false);
  host->StartRoutine(CountForever(plainSteps));
  // The error is raised outside both routines. The plain one still makes its first step plus one
  // for each of three frames, which is four.
  ErrorExceptionInterface::DoException(std::runtime_error("elsewhere"), true);
  Frames(3);
  EXPECT_EQ(safeSteps, 1) << "only the first step, inside the start";
  EXPECT_FALSE(safe.IsRunning());
  EXPECT_EQ(plainSteps, 4);
}

TEST_F(BehaviourExtensionsTest, TheRoutineStopsWithItsComponent) {
  int steps = 0;
  const RoutineHandle handle = BehaviourExtensions::SafeStartCoroutine(*host, CountForever(steps), false);
  Frames(2);
  // One step in the start and two frames make three; the two frames after the destruction must add
  // none.
  World::DestroyImmediate(&host->GetSceneObject());
  Frames(2);
  EXPECT_EQ(steps, 3);
  EXPECT_FALSE(handle.IsRunning());
}

TEST_F(BehaviourExtensionsTest, StepsPerFrameWithAndWithoutTheFrameBudget) {
  struct Case {
    bool budgeted;
    std::vector<int> stepsPerFrame;
  };
  // The budget starts at the frame's first check, after its first step, and
  // is used up once more than 0.1 s have passed: after the fifth 0.03 s step.
  for (const Case& c : {Case{true, {5, 5}}, Case{false, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1}}}) {
    int steps = 0;
    const RoutineHandle handle = BehaviourExtensions::SafeStartCoroutine(*host, SlowSteps(steps, 10), c.budgeted);
    // The first entry is the work done inside the start. With the budget that is five steps: its
    // clock starts at 0.03 s, the fourth step leaves 0.09 s used and the fifth 0.12 s.
    std::vector<int> stepsPerFrame{steps};
    // The cap of 20 entries ends the loop if the routine keeps stepping without finishing.
    while (handle.IsRunning() && stepsPerFrame.size() < 20) {
      const int before = steps;
      Frames(1);
      // Frames without a step are left out, such as the last one, in which the routine only finds
      // its count reached.
      if (steps > before) stepsPerFrame.push_back(steps - before);
    }
    EXPECT_EQ(stepsPerFrame, c.stepsPerFrame) << (c.budgeted ? "budgeted" : "one step a frame");
  }
}

TEST_F(BehaviourExtensionsTest, AWaitOneFrameResumesInTheNextFrame) {
  for (const bool safe : {false, true}) {
    std::vector<std::int64_t> frames;
    // Each pass needs a new wait, because one that has answered no longer holds a routine back.
    BehaviourExtensions::WaitOneFrame wait;
    const RoutineHandle handle = safe ? BehaviourExtensions::SafeStartCoroutine(*host, WaitOnce(frames, wait), false)
                                      : host->StartRoutine(WaitOnce(frames, wait));
    ASSERT_EQ(frames.size(), 1u);
    const std::int64_t started = frames[0];
    for (int i = 0; i < 3; ++i) Frames(1);
    ASSERT_EQ(frames.size(), 2u) << (safe ? "safe" : "plain");
    EXPECT_EQ(frames[1], started + 1) << (safe ? "safe" : "plain");
    EXPECT_FALSE(handle.IsRunning());
  }
}

TEST_F(BehaviourExtensionsTest, AWaitOneFrameThatHasAnsweredWaitsNoMore) {
  BehaviourExtensions::WaitOneFrame wait;
  // The first poll asks for more waiting and the second does not, which uses the wait up before
  // the routine below awaits it.
  EXPECT_TRUE(wait.KeepWaiting());
  EXPECT_FALSE(wait.KeepWaiting());
  std::vector<std::int64_t> frames;
  host->StartRoutine(WaitOnce(frames, wait));
  EXPECT_EQ(frames.size(), 2u) << "resumed inside the start";
}
