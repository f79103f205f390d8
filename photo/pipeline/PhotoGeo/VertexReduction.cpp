#include "photo/pipeline/PhotoGeo/VertexReduction.h"

#include <algorithm>
#include <memory>

#include "foundation/ThreadPool.h"
#include "photo/pipeline/PhotoGeo/Utl.h"

namespace TambleEngine::Edit::Modules::PhotoGeo::Core {

int VertexReduction::ZhaoSaalfeld(std::vector<Point>& outline, float thresholdSqr) {
  const std::size_t n = outline.size();
  if (n == 0) return 0;
  std::size_t kept = 1;
  std::size_t anchor = 0;
  for (std::size_t i = 2; i < n; ++i) {
    for (std::size_t j = anchor + 1; j < i; ++j) {
      // Strictly greater: a point exactly at the threshold stays out. Against
      // a zero-length segment the distance is NaN and nothing is kept.
      if (Utl::ShortestDistanceSqr(outline[j], outline[anchor], outline[i]) > thresholdSqr) {
        // The points after j are then measured from the new anchor i - 1 and
        // could only keep i - 1 again.
        outline[kept++] = outline[i - 1];
        anchor = i - 1;
        break;
      }
    }
  }
  return static_cast<int>(kept);
}

void VertexReduction::ReduceGeometry(Outlines& outlines, float threshold) {
  ReduceGeometry(outlines, threshold, kWaitSeconds, &ZhaoSaalfeld);
}

void VertexReduction::ReduceGeometry(Outlines& outlines, float threshold, float timeoutSeconds,
                                     Simplifier simplify) {
  if (outlines.empty()) return;
  const float thresholdSqr = threshold * threshold;
  // The jobs share the outlines, not the caller's list: a job that outlives
  // a failed wait must not write into a list its caller has already let go.
  auto work = std::make_shared<Outlines>(std::move(outlines));
  outlines.clear();
  auto simplifier = std::make_shared<const Simplifier>(std::move(simplify));
  for (std::size_t i = 0; i < work->size(); ++i) {
    Utility::ThreadPool::QueueOperation([work, simplifier, i, thresholdSqr] {
      std::vector<Point>& outline = (*work)[i];
      const int kept = std::clamp((*simplifier)(outline, thresholdSqr), 0, static_cast<int>(outline.size()));
      outline = std::vector<Point>(outline.begin(), outline.begin() + kept);
    });
  }
  Utility::ThreadPool::Wait(timeoutSeconds);
  // Every job has ended and released its share.
  outlines = std::move(*work);
  std::erase_if(outlines, [](const std::vector<Point>& outline) { return outline.size() <= kMinDroppedPoints; });
}

}  // namespace TambleEngine::Edit::Modules::PhotoGeo::Core
