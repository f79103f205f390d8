/*
 * Runs whole frames through the frame driver and watches what components and posted work see.
 * Probe components count fixed steps, record the clock or note application events, while the tests
 * choose the length of each frame. Together they pin down the limit of one fixed step per frame,
 * the hand-over of work from other threads to the main thread, and the delivery of pause and focus
 * changes. World and clock are shared state, so a test with several cases resets both between
 * them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <stdexcept>
#include <thread>

#include "platform/engine/Log.h"
#include "support/EngineFixture.h"

using namespace Platform::Engine;

namespace {

class FixedCounter : public Component {
public:
  int fixedSteps = 0;
  std::vector<int> stepsPerFrame;

protected:
  void FixedUpdate() override { ++fixedSteps; }
  void LateUpdate() override {
    // LateUpdate comes after the frame's fixed steps, so the difference from the last total is the
    // number of steps in this frame.
    stepsPerFrame.push_back(fixedSteps - counted_);
    counted_ = fixedSteps;
  }

private:
  int counted_ = 0;
};

using FrameDriverTest = EngineFixture;

}  // namespace

TEST_F(FrameDriverTest, AtMostOneFixedStepPerFrameAndTheGameClockAdvancesAtMostTheStep) {
  struct Case {
    double frameTime;
    int frames;
    int fixedSteps;      // in total
    double gameSeconds;  // game time reached
  };
  // Game time per frame is capped at 0.02 s. Forty frames of 0.005 s make 0.2 s and thus 10 steps,
  // while ten frames of 0.3 s count as 10 * 0.02 = 0.2 s and also give 10 steps.
  const Case cases[] = {
      {0.005, 40, 10, 0.2},
      {0.02, 50, 50, 1.0},
      {0.05, 50, 50, 1.0},  // a slow machine plays slower instead of catching up
      {0.3, 10, 10, 0.2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "frame time " << c.frameTime);
    World::DestroyAll();
    Clock::Reset();
    // The larger of 1/60 (about 0.0167) and 0.02 is 0.02, the length of one fixed step, so a frame
    // can never bring in more than one step's worth of time.
    Clock::SetMaximumDeltaTime(std::max(1.0 / 60.0, 0.02));
    auto& counter = SceneObject::Create("counter")->AddComponent<FixedCounter>();
    Frames(1, 0.0);  // Start runs; no time passes
    counter.stepsPerFrame.clear();
    double previous = Clock::Time();
    for (int i = 0; i < c.frames; ++i) {
      FrameDriver::RunFrame(c.frameTime);
      EXPECT_LE(FrameDriver::FixedStepsLastFrame(), 1);
      // The small allowance absorbs rounding in the summed doubles.
      EXPECT_LE(Clock::Time() - previous, 0.02 + 1e-12);
      previous = Clock::Time();
    }
    EXPECT_EQ(counter.fixedSteps, c.fixedSteps);
    EXPECT_NEAR(Clock::Time(), c.gameSeconds, 1e-9);
    // Real time is not capped: fifty frames of 0.05 s take 2.5 s, though the game clock reaches
    // only 1.0.
    EXPECT_NEAR(Clock::RealtimeSinceStartup(), c.frameTime * c.frames, 1e-9);
    for (int steps : counter.stepsPerFrame) EXPECT_LE(steps, 1);
  }
}

TEST_F(FrameDriverTest, InsideTheFixedStepTheClockReadsTheStep) {
  struct Probe : Component {
    double delta = -1;
    void FixedUpdate() override { delta = Clock::DeltaTime(); }
  };
  auto& probe = SceneObject::Create("probe")->AddComponent<Probe>();
  Frames(1, 0.005);
  // With the frame above this makes 4 * 0.005 = 0.02 s, enough for one fixed step; a delta still
  // at -1 would mean that none ran.
  Frames(3, 0.005);
  EXPECT_DOUBLE_EQ(probe.delta, 0.02);
  EXPECT_DOUBLE_EQ(Clock::DeltaTime(), 0.005);
}

TEST_F(FrameDriverTest, PostedWorkRunsOnTheNextFrameInOrderAndAFailingItemSparesTheRest) {
  std::vector<int> ran;
  std::thread worker([&] {
    MainThreadDispatcher::Post([&] { ran.push_back(1); });
    MainThreadDispatcher::Post([] { throw std::runtime_error("bad work"); });
    MainThreadDispatcher::Post([&] { ran.push_back(3); });
  });
  // Joining first shows that the work is merely queued: the worker has finished, yet nothing has
  // run before the next frame.
  worker.join();
  EXPECT_TRUE(ran.empty());
  Log::SetConsoleEcho(false);
  Frames(1);
  Log::SetConsoleEcho(true);
  EXPECT_EQ(ran, (std::vector<int>{1, 3}));
}

TEST_F(FrameDriverTest, PauseAndFocusReachActiveComponents) {
  struct Listener : Component {
    std::vector<std::string> events;
    void OnApplicationPause(bool paused) override { events.push_back(paused ? "pause" : "resume"); }
    void OnApplicationFocus(bool focused) override { events.push_back(focused ? "focus" : "blur"); }
  };
  auto& active = SceneObject::Create("active")->AddComponent<Listener>();
  SceneObject* hidden = SceneObject::Create("hidden");
  auto& inactive = hidden->AddComponent<Listener>();
  // The component is switched off before the first notification, so its list must stay empty
  // throughout.
  hidden->SetActive(false);
  FrameDriver::NotifyApplicationPause(true);
  EXPECT_TRUE(FrameDriver::IsPaused());
  FrameDriver::NotifyApplicationFocus(false);
  FrameDriver::NotifyApplicationFocus(true);
  FrameDriver::NotifyApplicationPause(false);
  EXPECT_EQ(active.events, (std::vector<std::string>{"pause", "blur", "focus", "resume"}));
  EXPECT_TRUE(inactive.events.empty());
}
