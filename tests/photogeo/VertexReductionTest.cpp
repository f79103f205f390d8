/*
 * Drives VertexReduction through its two entry points. ReduceGeometry takes a whole list of
 * outlines, hands them to thread pool jobs and rewrites the caller's list with the outlines that
 * survive, while ZhaoSaalfeld shortens one outline in place and returns how many leading points
 * count. The first tests pin down which points stay for hand-computed distances; the later ones
 * swap in a custom simplifier to make a job throw or block. Those failure cases check what the
 * caller sees: an exception from the wait, an emptied list and a pool that still accepts work.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "foundation/ThreadPool.h"
#include "photogeo/PhotoGeo/VertexReduction.h"

namespace {

using TambleEngine::Edit::Modules::PhotoGeo::Core::VertexReduction;
using Point = VertexReduction::Point;
using Outline = std::vector<Point>;
using Outlines = VertexReduction::Outlines;

// The traced outline of a fully covered 4 x 4 map and of a single pixel.
const Outline kSquare{{0, 3.5f}, {0.5f, 4}, {3.5f, 4}, {4, 3.5f}, {4, 0.5f},
                      {3.5f, 0}, {0.5f, 0}, {0, 0.5f}, {0, 3.5f}};
const Outline kDiamond{{0, 0.5f}, {0.5f, 1}, {1, 0.5f}, {0.5f, 0}, {0, 0.5f}};

// Takes the list by value because ReduceGeometry edits its argument; the shared constants stay
// intact and tests can pass braced lists.
Outlines Reduced(Outlines outlines, float threshold) {
  VertexReduction::ReduceGeometry(outlines, threshold);
  return outlines;
}

TEST(VertexReduction, ThresholdDecidesWhichCornersStay) {
  const Outline cut{{0, 3.5f}, {4, 3.5f}, {3.5f, 0}, {0, 0.5f}};
  // The point (0.5, 4) lies about 0.42 from the line (0, 3.5)..(3.5, 4), so a threshold of 0.5
  // already flattens each cut corner to one point.
  for (float threshold : {0.5f, 1.0f, 2.0f}) EXPECT_EQ(Reduced({kSquare}, threshold), Outlines{cut}) << threshold;
  // At 0.1 each of the eight distinct points stays. The result is open: the closing point that
  // repeats the first is left off.
  EXPECT_EQ(Reduced({kSquare}, 0.1f), Outlines{Outline(kSquare.begin(), kSquare.end() - 1)});
  EXPECT_TRUE(Reduced({kSquare}, 5.0f).empty());

  EXPECT_EQ(Reduced({kDiamond}, 0.1f), Outlines{Outline(kDiamond.begin(), kDiamond.end() - 1)});
  // The diamond's point (0.5, 1) is exactly 0.5 from the line (0, 0.5)..(1, 0.5), so 0.5 is
  // already enough to lose the whole outline.
  for (float threshold : {0.5f, 1.0f, 5.0f}) EXPECT_TRUE(Reduced({kDiamond}, threshold).empty()) << threshold;
}

TEST(VertexReduction, PointExactlyAtTheThresholdIsNotKept) {
  // (1, 1) lies 1 from the segment (0, 0)..(2, 0).
  Outline outline{{0, 0}, {1, 1}, {2, 0}, {3, 5}};
  // Called directly, the simplifier takes the squared threshold. The distance here is 1 and so is
  // its square, which puts 1.0 right on the limit and 0.99 just under it.
  EXPECT_EQ(VertexReduction::ZhaoSaalfeld(outline, 1.0f), 2);  // only p0 and p2 (for p3)
  // Refilled because the call above has already moved points inside the vector.
  outline = {{0, 0}, {1, 1}, {2, 0}, {3, 5}};
  EXPECT_EQ(VertexReduction::ZhaoSaalfeld(outline, 0.99f), 3);
  EXPECT_EQ(outline[1], (Point{1, 1}));
  EXPECT_EQ(outline[2], (Point{2, 0}));
}

TEST(VertexReduction, ShortOutlinesKeepTheirFirstPointOnly) {
  Outline none;
  EXPECT_EQ(VertexReduction::ZhaoSaalfeld(none, 0.0f), 0);
  Outline two{{1, 2}, {3, 4}};
  EXPECT_EQ(VertexReduction::ZhaoSaalfeld(two, 0.0f), 1);
  EXPECT_EQ(two[0], (Point{1, 2}));
}

TEST(VertexReduction, ShortOnesAreDroppedAndTheRestKeepTheirOrder) {
  // Tiny but with four corners kept: never dropped, whatever its area.
  Outline tiny;
  // Scaled down, the corners still lie 0.0005 from the opposite diagonal, five times the threshold
  // of 0.0001 used below.
  for (const Point& p : kDiamond) tiny.push_back(p * 0.001f);
  // The single point and the empty outline are the two that go; the diamond, square and tiny
  // diamond close up in their original order.
  const Outlines result = Reduced({kDiamond, kSquare, {{1, 1}}, tiny, {}}, 0.0001f);
  ASSERT_EQ(result.size(), 3u);
  EXPECT_EQ(result[0].size(), 4u);
  EXPECT_EQ(result[1].size(), 8u);
  EXPECT_EQ(result[2].size(), 4u);
  EXPECT_EQ(result[2][1], tiny[1]);
}

TEST(VertexReduction, EmptyListQueuesNothing) {
  Outlines outlines;
  VertexReduction::ReduceGeometry(outlines, 1.0f);
  EXPECT_TRUE(outlines.empty());
  EXPECT_EQ(TambleEngine::Utility::ThreadPool::PendingCount(), 0);
}

TEST(VertexReduction, ManyOutlinesRunInParallelJobs) {
  Outlines outlines;
  for (int i = 0; i < 500; ++i) {
    Outline shifted;
    // Each square is moved right by its index, so the position of a result tells which input it
    // came from.
    for (const Point& p : kSquare) shifted.push_back(p + Point{static_cast<float>(i), 0});
    outlines.push_back(shifted);
  }
  VertexReduction::ReduceGeometry(outlines, 1.0f);
  ASSERT_EQ(outlines.size(), 500u);
  // Index 1 is the corner (4, 3.5) of the reduced square, moved by i. A job result stored in the
  // wrong slot would show up here.
  for (int i = 0; i < 500; ++i) EXPECT_EQ(outlines[static_cast<std::size_t>(i)][1], (Point{4.0f + i, 3.5f}));
}

TEST(VertexReduction, FailedJobIsReportedWithItsFailureNested) {
  Outlines outlines{kSquare, kDiamond, kSquare};
  const VertexReduction::Simplifier failing = [](Outline& outline, float thresholdSqr) {
    // Five points single out the diamond, since the simplifier receives outlines with their
    // closing point; the squares have nine and are reduced normally.
    if (outline.size() == 5) throw std::runtime_error("broken outline");
    return VertexReduction::ZhaoSaalfeld(outline, thresholdSqr);
  };
  try {
    VertexReduction::ReduceGeometry(outlines, 1.0f, VertexReduction::kWaitSeconds, failing);
    FAIL() << "no exception";
  } catch (const std::runtime_error& error) {
    EXPECT_EQ(std::string(error.what()), "ThreadPool.Wait: Exception!");
    try {
      // Does nothing if the exception carries no nested one, in which case the FAIL below is
      // reached.
      std::rethrow_if_nested(error);
      FAIL() << "nothing nested";
    } catch (const std::runtime_error& inner) {
      EXPECT_EQ(std::string(inner.what()), "broken outline");
    }
  }
  EXPECT_TRUE(outlines.empty());
  // The pool is free for the next call.
  outlines = {kSquare};
  VertexReduction::ReduceGeometry(outlines, 1.0f);
  EXPECT_EQ(outlines.size(), 1u);
}

TEST(VertexReduction, JobThatOutlivesTheTimeLimitLeavesTheCallersListAlone) {
  auto release = std::make_shared<std::promise<void>>();
  std::shared_future<void> released = release->get_future().share();
  auto finished = std::make_shared<std::atomic<bool>>(false);
  // The shared state is captured by value because the job is still running after ReduceGeometry
  // has thrown.
  const VertexReduction::Simplifier blocking = [released, finished](Outline& outline, float thresholdSqr) {
    released.wait();
    const int kept = VertexReduction::ZhaoSaalfeld(outline, thresholdSqr);
    finished->store(true);
    return kept;
  };
  Outlines outlines{kSquare};
  try {
    // With a wait of zero seconds and a job blocked on the promise, the time limit has to be hit.
    VertexReduction::ReduceGeometry(outlines, 1.0f, 0.0f, blocking);
    FAIL() << "no exception";
  } catch (const std::runtime_error& error) {
    EXPECT_EQ(std::string(error.what()), "ThreadPool.Wait: Timeout!");
  }
  EXPECT_TRUE(outlines.empty());
  // The list is refilled before the job is released, so a late write into the caller's list would
  // change the diamond compared below.
  outlines = {kDiamond};
  release->set_value();
  while (!finished->load()) std::this_thread::yield();
  // Whatever the late job writes goes into its own copy.
  EXPECT_EQ(outlines, Outlines{kDiamond});
}

}  // namespace
