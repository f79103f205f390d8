// The real system timer: one thread that sleeps until the earliest due job.
// A test may give it a clock of its own; the thread then sleeps until told
// that the clock moved (TimeMoved) instead of until a time of the system
// clock, so no test depends on how fast the machine is.
#pragma once

#include "foundation/TimerScheduler.h"

#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>
#include <utility>

namespace TambleEngine::Utility {

class ThreadTimerScheduler final : public TimerScheduler {
public:
  // On the system clock.
  ThreadTimerScheduler() = default;
  // On the given clock, which only moves when the caller says so.
  explicit ThreadTimerScheduler(std::function<Clock::time_point()> clock);
  ~ThreadTimerScheduler() override;
  ThreadTimerScheduler(const ThreadTimerScheduler&) = delete;
  ThreadTimerScheduler& operator=(const ThreadTimerScheduler&) = delete;

  Clock::time_point Now() const override { return manualClock ? manualClock() : Clock::now(); }
  Id Schedule(Clock::time_point due, std::function<void()> fire) override;
  bool Cancel(Id id) override;
  // The manual clock moved: the thread looks again for jobs now due.
  void TimeMoved();

private:
  void Serve();

  const std::function<Clock::time_point()> manualClock;
  std::mutex lock;
  std::condition_variable changed;
  // By due time, then by id so that jobs due together run in schedule order.
  std::map<std::pair<Clock::time_point, Id>, std::function<void()>> jobs;
  std::map<Id, Clock::time_point> dueOf;
  Id nextId = 1;
  bool stopping = false;
  std::thread thread;
};

}  // namespace TambleEngine::Utility
