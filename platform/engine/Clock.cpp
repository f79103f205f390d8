/*
 * Keeps scaled and unscaled game time in one static state that BeginFrame moves forward once per
 * frame. Fixed time runs separately, growing by a constant step in BeginFixedStep. Until
 * EndFixedStep, Time and DeltaTime answer with the fixed values, so the two calls must be paired.
 * Real time is independent of frames and comes from the steady clock or from the manual reading.
 */
#include "platform/engine/Clock.h"

#include <algorithm>
#include <atomic>
#include <chrono>

namespace Platform::Engine {
namespace {

using SteadyClock = std::chrono::steady_clock;
constexpr double defaultMaximumDelta = 1.0 / 3.0;

// Written on the main thread only; the real-time reading may come from any thread.
struct ClockState {
  SteadyClock::time_point start = SteadyClock::now();
  std::atomic<bool> manual{false};
  std::atomic<double> manualReal{0.0};
  double time = 0.0;
  double unscaledTime = 0.0;
  double delta = 0.0;
  double unscaledDelta = 0.0;
  double fixedDelta = 0.02;
  double timeScale = 1.0;
  double fixedTime = 0.0;
  double maximumDelta = defaultMaximumDelta;
  bool inFixedStep = false;
  std::int64_t frameCount = 0;
};

ClockState& State() {
  static ClockState state;
  return state;
}

}  // namespace

double Clock::RealtimeSinceStartup() {
  ClockState& s = State();
  if (s.manual.load()) return s.manualReal.load();
  return std::chrono::duration<double>(SteadyClock::now() - s.start).count();
}

double Clock::Time() {
  const ClockState& s = State();
  return s.inFixedStep ? s.fixedTime : s.time;
}
double Clock::UnscaledTime() { return State().unscaledTime; }
double Clock::DeltaTime() {
  const ClockState& s = State();
  return s.inFixedStep ? s.fixedDelta : s.delta;
}
double Clock::UnscaledDeltaTime() { return State().unscaledDelta; }
double Clock::FixedDeltaTime() { return State().fixedDelta; }
void Clock::SetFixedDeltaTime(double seconds) { State().fixedDelta = seconds; }
double Clock::FixedTime() { return State().fixedTime; }
double Clock::MaximumDeltaTime() { return State().maximumDelta; }
void Clock::SetMaximumDeltaTime(double seconds) { State().maximumDelta = seconds; }
double Clock::TimeScale() { return State().timeScale; }
// A negative scale becomes 0, which halts game time, so it never runs backwards.
void Clock::SetTimeScale(double scale) { State().timeScale = scale < 0 ? 0 : scale; }
std::int64_t Clock::FrameCount() { return State().frameCount; }

void Clock::BeginFrame(double unscaledDelta) {
  ClockState& s = State();
  if (unscaledDelta < 0) unscaledDelta = 0;
  s.unscaledDelta = unscaledDelta;
  // The cap applies before the scale. A 0.5 s frame at scale 2 with the default cap advances game
  // time by 2/3 s, while unscaled time still gains the full 0.5 s.
  s.delta = std::min(unscaledDelta, s.maximumDelta) * s.timeScale;
  s.unscaledTime += unscaledDelta;
  s.time += s.delta;
  ++s.frameCount;
}

void Clock::BeginFixedStep() {
  ClockState& s = State();
  // Advanced before the step's hooks run, so the first step at the default 0.02 already reads a
  // fixed time of 0.02.
  s.fixedTime += s.fixedDelta;
  s.inFixedStep = true;
}

void Clock::EndFixedStep() { State().inFixedStep = false; }

void Clock::UseManualClock(bool manual) {
  ClockState& s = State();
  // Starts the manual reading at the current real time, so switching causes no jump. This must
  // come before the flag is set, because RealtimeSinceStartup would otherwise return the old
  // manual value. Enabling it twice keeps the reading.
  if (manual && !s.manual.load()) s.manualReal.store(RealtimeSinceStartup());
  s.manual.store(manual);
}
bool Clock::IsManual() { return State().manual.load(); }
void Clock::AdvanceManual(double seconds) {
  ClockState& s = State();
  s.manualReal.store(s.manualReal.load() + seconds);
}

void Clock::Reset() {
  ClockState& s = State();
  // The clock mode survives a reset; only the readings and settings go back to their defaults.
  const bool manual = s.manual.load();
  s.start = SteadyClock::now();
  s.manualReal.store(0.0);
  s.time = s.unscaledTime = s.delta = s.unscaledDelta = s.fixedTime = 0.0;
  s.fixedDelta = 0.02;
  s.maximumDelta = defaultMaximumDelta;
  s.timeScale = 1.0;
  s.inFixedStep = false;
  s.frameCount = 0;
  s.manual.store(manual);
}

}  // namespace Platform::Engine
