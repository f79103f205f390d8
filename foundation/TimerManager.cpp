/*
 * Keeps named timers in two maps, one for each timer type, and carries a firing from the
 * scheduler's thread to the main thread. Starting a timer schedules a job that holds only a shared
 * pointer to the callback and a stopped flag; the job posts to the main-thread dispatcher, and the
 * posted code looks at the flag before it calls back. A timer stopped between firing and dispatch
 * thus stays silent.
 */
#include "foundation/TimerManager.h"

#include "foundation/Debug.h"
#include "foundation/ThreadTimerScheduler.h"
#include "platform/engine/MainThreadDispatcher.h"

#include <chrono>
#include <map>
#include <vector>

namespace TambleEngine::Utility {

// What a fired timer hands to the main thread; only the main thread reads
// or writes it, the timer thread only passes the pointer on.
struct TimerManager::Timer::Shared {
  std::function<void()> callback;
  bool stopped = false;
};

namespace {

using Clock = TimerScheduler::Clock;
using Timers = std::map<std::string, std::unique_ptr<TimerManager::Timer>, std::less<>>;

struct Manager {
  // Declared before the maps and so destroyed after them: a timer's destructor may still call
  // Cancel on the scheduler it refers to.
  std::shared_ptr<TimerScheduler> scheduler;
  Timers realtimeTimers;
  Timers gametimeTimers;
  std::optional<Clock::time_point> timeOfApplicationPause;

  TimerScheduler& Scheduler() {
    if (!scheduler) scheduler = std::make_shared<ThreadTimerScheduler>();
    return *scheduler;
  }
  Timers& Of(TimerManager::TimerType type) {
    return type == TimerManager::TimerType::REALTIME ? realtimeTimers : gametimeTimers;
  }
};

Manager& State() {
  static Manager manager;
  return manager;
}

Clock::duration Milliseconds(double ms) {
  return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double, std::milli>(ms));
}

}  // namespace

// --- Timer ------------------------------------------------------------------

TimerManager::Timer::Timer(TimerScheduler& owner, double intervalMilliseconds)
    : scheduler(owner), interval(intervalMilliseconds), shared(std::make_shared<Shared>()) {}

TimerManager::Timer::~Timer() { Stop(); }

void TimerManager::Timer::AddCallback(std::function<void()> callback) { shared->callback = std::move(callback); }

const std::function<void()>& TimerManager::Timer::Callback() const { return shared->callback; }

void TimerManager::Timer::Start() {
  Stop();
  // A fresh share, so that a firing already handed on before this start
  // stays stopped.
  auto fresh = std::make_shared<Shared>();
  fresh->callback = std::move(shared->callback);
  shared = std::move(fresh);
  expectedTriggerTime = scheduler.Now() + Milliseconds(interval);
  // The job captures the share, not the timer, so the timer may be destroyed while a firing is on
  // its way or its callback runs.
  armed = scheduler.Schedule(expectedTriggerTime, [state = shared] {
    Platform::Engine::MainThreadDispatcher::Post([state] {
      if (!state->stopped && state->callback) state->callback();
    });
  });
}

bool TimerManager::Timer::Stop() {
  shared->stopped = true;
  if (!armed) return false;
  // Cancel fails once the scheduler has taken the job; the stopped flag set above then holds back
  // a callback not yet dispatched.
  const bool waiting = scheduler.Cancel(*armed);
  armed.reset();
  return waiting;
}

double TimerManager::Timer::TimeLeft() const {
  return std::chrono::duration<double, std::milli>(expectedTriggerTime - scheduler.Now()).count();
}

// --- Manager ----------------------------------------------------------------

void TimerManager::StartTimer(const std::string& name, double milliseconds, TimerType type,
                              std::function<void()> callback) {
  Manager& m = State();
  auto timer = std::make_unique<Timer>(m.Scheduler(), milliseconds);
  timer->AddCallback(std::move(callback));
  timer->Start();
  // The new timer is already armed when this assignment destroys the old one of that name, whose
  // destructor stops it.
  m.Of(type)[name] = std::move(timer);
}

double TimerManager::GetTimeRemaining(const std::string& name, TimerType type) {
  Timers& timers = State().Of(type);
  const auto it = timers.find(name);
  if (it == timers.end()) {
    Debug::LogWarning("Failed fetching timer by name: " + name);
    return -1;
  }
  return it->second->TimeLeft();
}

void TimerManager::DestroyTimer(const std::string& name, TimerType type, bool remove) {
  Timers& timers = State().Of(type);
  const auto it = timers.find(name);
  if (it == timers.end()) return;
  it->second->Stop();
  // Without remove the stopped timer stays in the map, and GetTimeRemaining goes on counting
  // towards its old due time.
  if (remove) timers.erase(it);
}

void TimerManager::AppPaused() {
  Manager& m = State();
  m.timeOfApplicationPause = m.Scheduler().Now();
}

void TimerManager::ReinitializeRealtimeTimers() {
  Manager& m = State();
  if (!m.timeOfApplicationPause) {
    Debug::LogError("Tried to reinitialize timers without having a saved pause time. Ignoring.");
    return;
  }
  // A timer's due time is wall-clock time, so its time left already counts
  // the pause; the system timer's own countdown may not have run while the
  // device slept, which is why it is armed anew.
  for (auto& [name, timer] : m.realtimeTimers) {
    const double left = timer->TimeLeft();
    // Copied, since replacing the timer below destroys the share that holds it.
    std::function<void()> callback = timer->Callback();
    if (!timer->Stop()) continue;  // fired already, or stopped
    // A 10-second timer looked at 7 seconds after its start is armed for 3000 ms; after 12 seconds
    // the −2000 ms left become 0, so it is due at once.
    timer = std::make_unique<Timer>(m.Scheduler(), left > 0 ? left : 0);
    timer->AddCallback(std::move(callback));
    timer->Start();
  }
  m.timeOfApplicationPause.reset();
}

void TimerManager::UseScheduler(std::shared_ptr<TimerScheduler> scheduler) {
  Manager& m = State();
  // The timers go first, while the scheduler they refer to still exists. After a null scheduler,
  // the next use creates a ThreadTimerScheduler.
  m.realtimeTimers.clear();
  m.gametimeTimers.clear();
  m.timeOfApplicationPause.reset();
  m.scheduler = std::move(scheduler);
}

}  // namespace TambleEngine::Utility
