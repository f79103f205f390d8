// Play-performance statistics: while a level plays, each frame's time goes
// into one of two summaries, frames with a physics step and frames without,
// and frames over a tenth of a second count as drops. The same level keeps
// counting across pauses; another level starts from zero. Main thread only.
#pragma once

#include <cstdint>
#include <string>

#include "platform/engine/Routine.h"

namespace TambleEngine::GraphicalInterface {
class PlayingProject;
}

class StatisticsManager {
public:
  class PerfomanceMeasurement {
  public:
    static constexpr float dropThreshold = 0.1f;

    std::int32_t FrameDrops = 0;
    float TotalFrameTime = 0.0f;
    float FramesRecorded = 0.0f;

    // The average frame time in seconds, whatever the name says.
    float AverageFramerate() const { return TotalFrameTime / FramesRecorded; }
    // "FPS: <1 / average> ; Frames dropped: <drops>"; NaN with no frame.
    std::string ToString() const;
    void Reset();
    void RecordFrame(float frameTime);
  };

  static void Reset(TambleEngine::GraphicalInterface::PlayingProject& project);
  static void StopRecording();
  static bool Recording();
  static const PerfomanceMeasurement& FixedUpdatePerformanceMeasurement();
  static const PerfomanceMeasurement& UpdatePerformanceMeasurement();
  // The measured level's display name, else its reference name; "" when none.
  static std::string Name();

  // Stops and zeroes everything and drops the hooks (tests).
  static void Clear();

private:
  static void EnsureHooks();
  static Platform::Engine::Routine Measure();
};
