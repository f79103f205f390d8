// The engine clock: real time, scaled game time and the frame count.
// The frame driver advances it once per frame; tests switch to the manual
// clock so that real time moves only when they say so.
#pragma once

#include <cstdint>

namespace Platform::Engine {

class Clock {
public:
  // Real seconds since start (manual: only what AdvanceManual added).
  static double RealtimeSinceStartup();
  // Scaled game seconds, advanced by the frame driver.
  static double Time();
  static double UnscaledTime();
  static double DeltaTime();
  static double UnscaledDeltaTime();
  static double FixedDeltaTime();
  static void SetFixedDeltaTime(double seconds);
  // Game time reached by the fixed steps so far.
  static double FixedTime();
  // The longest frame the game clock takes into account: a longer frame
  // advances game time by this much only (1/3 s until changed).
  static double MaximumDeltaTime();
  static void SetMaximumDeltaTime(double seconds);
  static double TimeScale();
  static void SetTimeScale(double scale);
  static std::int64_t FrameCount();

  // Called by the frame driver at the start of each frame: real frame time
  // in, game time advanced by min(unscaledDelta, MaximumDeltaTime) x scale.
  static void BeginFrame(double unscaledDelta);
  // Called by the frame driver around each fixed step, so Time() and
  // DeltaTime() read the fixed step's values inside it.
  static void BeginFixedStep();
  static void EndFixedStep();

  static void UseManualClock(bool manual);
  static bool IsManual();
  static void AdvanceManual(double seconds);
  // Back to a fresh start (tests).
  static void Reset();
};

}  // namespace Platform::Engine
