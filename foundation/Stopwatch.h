// A stopwatch on the engine's real-time clock, so that under the manual
// clock of tests it moves only when the test advances time.
#pragma once

#include <cstdint>

namespace TambleEngine::Utility {

class Stopwatch {
public:
  // Runs on from the current reading.
  void Start();
  // Keeps the reading.
  void Stop();
  // Stopped at zero.
  void Reset();
  // Running from zero.
  void Restart();
  bool IsRunning() const { return running; }
  double ElapsedSeconds() const;
  std::int64_t ElapsedMilliseconds() const;
  // Whole milliseconds divided by 1000, as the stopwatches are read.
  float ElapsedWholeSeconds() const { return static_cast<float>(ElapsedMilliseconds()) / 1000.0f; }

private:
  double accumulated = 0.0;
  double startedAt = 0.0;
  bool running = false;
};

}  // namespace TambleEngine::Utility
