/*
 * Drives the engine by calling the clock, dispatcher, scenes, components and routines in one fixed
 * sequence per frame. Its own state is the render hook, the last step count and the paused flag.
 * That flag is recorded and broadcast, but RunFrame does not consult it.
 */
#include "platform/engine/FrameDriver.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Clock.h"
#include "platform/engine/MainThreadDispatcher.h"
#include "platform/engine/Preferences.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/World.h"

namespace Platform::Engine {
namespace {

// Allows for the rounding of summed frame times when comparing with the step.
constexpr double stepEpsilon = 1e-9;

struct DriverState {
  std::function<void()> renderHook;
  int fixedStepsLastFrame = 0;
  bool paused = false;
};

DriverState& State() {
  static DriverState state;
  return state;
}

int RunFixedSteps() {
  const double step = Clock::FixedDeltaTime();
  // A step of zero or less turns fixed updates off and would otherwise divide by zero below.
  if (step <= 0) return 0;
  // A step of 0.02 with a maximum delta of 1/3 allows 16 steps. At least one is allowed even when
  // the step is longer than the maximum delta.
  const int maxSteps = std::max(1, static_cast<int>(std::floor(Clock::MaximumDeltaTime() / step + stepEpsilon)));
  int steps = 0;
  // With game time 0.05 ahead and a step of 0.02, two steps run and 0.01 carries over to the next
  // frame. The comparison relies on EndFixedStep having run, since inside a step Time returns the
  // fixed time itself.
  while (steps < maxSteps && Clock::Time() - Clock::FixedTime() >= step - stepEpsilon) {
    Clock::BeginFixedStep();
    World::RunFixedUpdate();
    Clock::EndFixedStep();
    ++steps;
  }
  return steps;
}

}  // namespace

void FrameDriver::RunFrame(double frameSeconds) {
  DriverState& s = State();
  // Moved before anything else, so all work in this frame sees the new real time.
  if (Clock::IsManual()) Clock::AdvanceManual(std::max(0.0, frameSeconds));
  Clock::BeginFrame(frameSeconds);
  MainThreadDispatcher::RunPending();
  SceneManager::AdvanceLoads();
  World::RunStart();
  World::RunUpdate();
  Routines::RunFramePass();
  s.fixedStepsLastFrame = RunFixedSteps();
  World::RunLateUpdate();
  if (s.renderHook) s.renderHook();
  Routines::RunEndOfFramePass();
  World::ProcessDestroyQueue();
  Preferences::Save();
}

int FrameDriver::FixedStepsLastFrame() { return State().fixedStepsLastFrame; }

void FrameDriver::SetRenderHook(std::function<void()> hook) { State().renderHook = std::move(hook); }

void FrameDriver::NotifyApplicationPause(bool paused) {
  State().paused = paused;
  World::BroadcastApplicationPause(paused);
  if (paused) Preferences::Save();
}

void FrameDriver::NotifyApplicationFocus(bool focused) { World::BroadcastApplicationFocus(focused); }

bool FrameDriver::IsPaused() { return State().paused; }

void FrameDriver::NotifyApplicationQuit() {
  World::BroadcastApplicationQuit();
  Preferences::Save();
}

}  // namespace Platform::Engine
