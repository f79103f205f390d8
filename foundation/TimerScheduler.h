// The system timer under the named timers: it runs a job on its own thread
// once a wall-clock time is reached. Tests put a manual one in its place.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>

namespace TambleEngine::Utility {

class TimerScheduler {
public:
  // Local date and time: what the timers' due times are kept in.
  using Clock = std::chrono::system_clock;
  using Id = std::uint64_t;

  virtual ~TimerScheduler() = default;
  virtual Clock::time_point Now() const = 0;
  // Runs fire on the scheduler's thread once due has come (at once when it
  // already has).
  virtual Id Schedule(Clock::time_point due, std::function<void()> fire) = 0;
  // True when the job was still waiting and will now never run.
  virtual bool Cancel(Id id) = 0;
};

}  // namespace TambleEngine::Utility
