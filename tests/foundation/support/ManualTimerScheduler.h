// A system timer under the test's hand: time moves only through Advance,
// which runs every job that became due, on the calling thread, or through
// SleepMilliseconds, which runs none.
#pragma once

#include "foundation/TimerScheduler.h"

#include <map>
#include <utility>

namespace TestSupport {

class ManualTimerScheduler final : public TambleEngine::Utility::TimerScheduler {
public:
  Clock::time_point Now() const override { return now; }
  Id Schedule(Clock::time_point due, std::function<void()> fire) override {
    const Id id = nextId++;
    jobs.emplace(id, std::make_pair(due, std::move(fire)));
    return id;
  }
  bool Cancel(Id id) override { return jobs.erase(id) > 0; }

  // The device slept: the clock moved on, but no timer counted down.
  void SleepMilliseconds(double ms) {
    now += std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double, std::milli>(ms));
  }
  void AdvanceMilliseconds(double ms) {
    SleepMilliseconds(ms);
    for (auto it = jobs.begin(); it != jobs.end();) {
      if (it->second.first <= now) {
        auto fire = std::move(it->second.second);
        it = jobs.erase(it);
        fire();
      } else {
        ++it;
      }
    }
  }
  std::size_t Pending() const { return jobs.size(); }

private:
  Clock::time_point now = Clock::time_point() + std::chrono::hours(24 * 365 * 50);
  std::map<Id, std::pair<Clock::time_point, std::function<void()>>> jobs;
  Id nextId = 1;
};

}  // namespace TestSupport
