// Puts the engine clock under the test's hand for the life of the object:
// real time starts at 0 and moves only through Advance.
#pragma once

#include "platform/engine/Clock.h"

namespace TestSupport {

class ManualClock {
public:
  ManualClock() {
    Platform::Engine::Clock::UseManualClock(true);
    Platform::Engine::Clock::Reset();
  }
  ~ManualClock() {
    Platform::Engine::Clock::Reset();
    Platform::Engine::Clock::UseManualClock(false);
  }
  ManualClock(const ManualClock&) = delete;
  ManualClock& operator=(const ManualClock&) = delete;

  void Advance(double seconds) { Platform::Engine::Clock::AdvanceManual(seconds); }
};

}  // namespace TestSupport
