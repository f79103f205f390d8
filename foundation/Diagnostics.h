// Named stopwatches read in seconds: the app shell's "AppRunningTime" and
// "LoadTime", and the stages other areas time for their analytics. Main
// thread only.
#pragma once

#include <string>

namespace TambleEngine {

class Diagnostics {
public:
  // Starts the global time stamp once; later calls do nothing.
  static void Initialize();
  // Seconds since the time stamp started or was last restarted; restart
  // then counts again from zero.
  static float TimeStamp(bool restart);
  // Makes the named stopwatch if needed and runs it from zero.
  static void StartStopwatch(const std::string& name);
  // The named stopwatch's seconds, 0 for an unknown name; stop stops it
  // after the reading.
  static float GetStopwatchTime(const std::string& name, bool stop);
  // Stops every named stopwatch (true) or lets every one run on (false).
  static void PauseAllStopwatches(bool pause);
  // Forgets every stopwatch (tests).
  static void Clear();
};

}  // namespace TambleEngine
