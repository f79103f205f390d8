// Simplification of traced outlines by the sleeve-fitting rule of Zhao and
// Saalfeld, one job per outline on the system thread pool.
#pragma once

#include <functional>
#include <vector>

#include "engine_objects/Native/OutlineLayerData.h"

namespace TambleEngine::Edit::Modules::PhotoGeo::Core {

class VertexReduction {
public:
  using Point = DataType::Native::OutlineLayerData::Point;
  using Outlines = DataType::Native::OutlineLayerData::Outlines;
  // Simplifies one outline in place and returns how many points it kept.
  using Simplifier = std::function<int(std::vector<Point>& outline, float thresholdSqr)>;

  // Time limit for all jobs of one call.
  static constexpr float kWaitSeconds = 30.0f;
  // Outlines that keep this many points or fewer are dropped.
  static constexpr std::size_t kMinDroppedPoints = 3;

  // Simplifies every outline (closed by repeating its first point, as the
  // tracing gives them) with the distance threshold in pixels; the results
  // are closed implicitly (first point not repeated). Outlines left with 3
  // points or fewer are removed. A failed job or the time limit throws
  // "ThreadPool.Wait: Exception!" (the job's failure nested) or
  // "ThreadPool.Wait: Timeout!"; then outlines is left empty, since jobs
  // that still run own the outlines they work on.
  static void ReduceGeometry(Outlines& outlines, float threshold);
  // The same with another per-outline step and time limit.
  static void ReduceGeometry(Outlines& outlines, float threshold, float timeoutSeconds, Simplifier simplify);

  // Moves the kept points to the front of outline and returns their count;
  // the last point is never kept, an outline of fewer than 3 points keeps
  // only its first.
  static int ZhaoSaalfeld(std::vector<Point>& outline, float thresholdSqr);
};

}  // namespace TambleEngine::Edit::Modules::PhotoGeo::Core
