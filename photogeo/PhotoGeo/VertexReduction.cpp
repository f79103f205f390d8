#include "photogeo/PhotoGeo/VertexReduction.h"

#include <algorithm>
#include <atomic>
#include <memory>

#include "foundation/ThreadPool.h"
#include "photogeo/PhotoGeo/Utl.h"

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

namespace {

// What the jobs of one call share. A job holds it by a plain pointer (so
// that the job fits in its operation without an allocation and costs no
// shared count): the context owns itself until its last job has ended, so
// a job that outlives a failed wait still finds it, and the caller's own
// share keeps it for reading the results after a wait that succeeded.
struct ReductionContext {
  using Point = VertexReduction::Point;

  VertexReduction::Outlines outlines;
  VertexReduction::Simplifier simplify;
  float thresholdSqr = 0;
  std::atomic<std::size_t> running{0};
  std::shared_ptr<ReductionContext> self;

  void Run(std::size_t index) {
    struct Ended {
      ReductionContext& context;
      ~Ended() {
        // The last job lets the context go (after a failed wait it is then
        // freed here).
        if (context.running.fetch_sub(1) == 1) std::shared_ptr<ReductionContext> last = std::move(context.self);
      }
    } ended{*this};
    std::vector<Point>& outline = outlines[index];
    const int kept = std::clamp(simplify(outline, thresholdSqr), 0, static_cast<int>(outline.size()));
    const auto size = static_cast<std::size_t>(kept);
    // A new array of the kept length where that frees much for an outline
    // that stays; otherwise the points stay where they are (most outlines
    // are short ones that are dropped right after).
    if (size > VertexReduction::kMinDroppedPoints && size < outline.size() / 2) {
      outline = std::vector<Point>(outline.begin(), outline.begin() + kept);
    } else {
      outline.resize(size);
    }
  }
};

}  // namespace

void VertexReduction::ReduceGeometry(Outlines& outlines, float threshold, float timeoutSeconds,
                                     Simplifier simplify) {
  if (outlines.empty()) return;
  // The jobs share the outlines, not the caller's list: a job that outlives
  // a failed wait must not write into a list its caller has already let go.
  auto context = std::make_shared<ReductionContext>();
  context->outlines = std::move(outlines);
  outlines.clear();
  context->simplify = std::move(simplify);
  context->thresholdSqr = threshold * threshold;
  context->running.store(context->outlines.size());
  context->self = context;
  ReductionContext* shared = context.get();
  for (std::size_t i = 0; i < shared->outlines.size(); ++i) {
    Utility::ThreadPool::QueueOperation([shared, i] { shared->Run(i); });
  }
  Utility::ThreadPool::Wait(timeoutSeconds);
  // Every job has ended, and the last one has given up the context's own
  // share.
  outlines = std::move(context->outlines);
  std::erase_if(outlines, [](const std::vector<Point>& outline) { return outline.size() <= kMinDroppedPoints; });
}

}  // namespace TambleEngine::Edit::Modules::PhotoGeo::Core
