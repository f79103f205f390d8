// The real system timer: one thread that sleeps until the earliest due job.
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
  ThreadTimerScheduler() = default;
  ~ThreadTimerScheduler() override;
  ThreadTimerScheduler(const ThreadTimerScheduler&) = delete;
  ThreadTimerScheduler& operator=(const ThreadTimerScheduler&) = delete;

  Clock::time_point Now() const override { return Clock::now(); }
  Id Schedule(Clock::time_point due, std::function<void()> fire) override;
  bool Cancel(Id id) override;

private:
  void Serve();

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
