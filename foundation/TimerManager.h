// Named wall-clock timers whose callbacks run on the main thread: a timer
// fires on the system timer's thread and hands its callback to the
// main-thread dispatcher. After the application was in the background the
// real-time timers are armed again for the time they still have left.
// The maps belong to the main thread.
#pragma once

#include "foundation/TimerScheduler.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace TambleEngine::Utility {

class TimerManager {
public:
  enum class TimerType { REALTIME = 0, GAMETIME = 1 };

  // One timer: due once, its interval after Start.
  class Timer {
  public:
    Timer(TimerScheduler& scheduler, double intervalMilliseconds);
    ~Timer();
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    void AddCallback(std::function<void()> callback);
    const std::function<void()>& Callback() const;
    void Start();
    // True when the timer was armed and had not fired yet.
    bool Stop();
    // Due time minus now; negative once past.
    double TimeLeft() const;

  private:
    struct Shared;
    TimerScheduler& scheduler;
    double interval;
    TimerScheduler::Clock::time_point expectedTriggerTime;
    std::shared_ptr<Shared> shared;
    std::optional<TimerScheduler::Id> armed;
  };

  // Arms the named timer of milliseconds (replacing one of that name).
  static void StartTimer(const std::string& name, double milliseconds, TimerType type,
                         std::function<void()> callback);
  // The named timer's time left in milliseconds; −1 with a warning when
  // there is none.
  static double GetTimeRemaining(const std::string& name, TimerType type);
  // Stops the named timer; remove also forgets its name.
  static void DestroyTimer(const std::string& name, TimerType type, bool remove);
  // Remembers when the application went into the background.
  static void AppPaused();
  // On return from the background: arms every waiting real-time timer again
  // for its time left, firing those already due at once.
  static void ReinitializeRealtimeTimers();

  // Puts a scheduler in place of the system timer (tests); forgets every timer.
  static void UseScheduler(std::shared_ptr<TimerScheduler> scheduler);
};

}  // namespace TambleEngine::Utility
