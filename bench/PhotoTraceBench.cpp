// Tracing and simplification of one layer of a working-size (1280 x 960)
// layer map, as the photo pipeline runs them for every geometry layer.
#include "photogeo/PhotoGeo/Tracing.h"
#include "photogeo/PhotoGeo/VertexReduction.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

using TambleEngine::Edit::Modules::PhotoGeo::Core::Tracing;
using TambleEngine::Edit::Modules::PhotoGeo::Core::VertexReduction;

namespace {

// These sizes serve both as the map's dimensions and as the width and height handed to the tracer,
// so the two can't disagree.
constexpr int kWidth = 1280;
constexpr int kHeight = 960;

// A drawing-like map: blobs of three layers on no layer, with some noise
// pixels that trace into many tiny outlines.
std::vector<std::uint32_t> DrawingMap() {
  // Each pixel starts as "no layer". Widening kWidth first makes the product a size_t: 1280 * 960
  // = 1,228,800 entries.
  std::vector<std::uint32_t> map(static_cast<std::size_t>(kWidth) * kHeight, 0xFFFFFFFFu);
  // A fixed seed gives the same map in each run, so timings of different builds compare the same
  // work. Adding or reordering draws below changes the whole map.
  std::mt19937 random(7);
  for (int blob = 0; blob < 120; ++blob) {
    const int cx = static_cast<int>(random() % kWidth);
    const int cy = static_cast<int>(random() % kHeight);
    // Radii run from 10 to 89 pixels.
    const int r = 10 + static_cast<int>(random() % 80);
    const std::uint32_t layer = random() % 3;
    // The bounds clip a blob to the map: with cy = 5 and r = 50, y runs from 0 to 54. Later blobs
    // overwrite earlier ones where they overlap.
    for (int y = std::max(0, cy - r); y < std::min(kHeight, cy + r); ++y) {
      for (int x = std::max(0, cx - r); x < std::min(kWidth, cx + r); ++x) {
        if ((x - cx) * (x - cx) + (y - cy) * (y - cy) < r * r) map[static_cast<std::size_t>(x + y * kWidth)] = layer;
      }
    }
  }
  // At most 20,000 of the 1,228,800 pixels change, about 1.6 %, since a pixel may be drawn twice
  // or get the layer it already had.
  for (int i = 0; i < 20000; ++i) map[random() % map.size()] = random() % 3;
  return map;
}

const std::vector<std::uint32_t>& Map() {
  // Built on the first call and shared from then on. In a full run that call is ReduceLayer's,
  // ahead of its timed loop.
  static const std::vector<std::uint32_t> map = DrawingMap();
  return map;
}

void TraceLayer(benchmark::State& state) {
  std::size_t points = 0;
  for (auto _ : state) {
    auto outlines = Tracing::MarchingSquares(Map(), 1, kWidth, kHeight);
    // Reset per iteration, so the counter shows the points of one trace and not a sum that grows
    // with the iteration count.
    points = 0;
    for (const auto& outline : outlines) points += outline.size();
    benchmark::DoNotOptimize(outlines);
  }
  state.counters["points"] = static_cast<double>(points);
}

void TraceAndReduceLayer(benchmark::State& state) {
  std::size_t outlineCount = 0;
  for (auto _ : state) {
    auto outlines = Tracing::MarchingSquares(Map(), 1, kWidth, kHeight);
    VertexReduction::ReduceGeometry(outlines, static_cast<float>(state.range(0)));
    outlineCount = outlines.size();
    benchmark::DoNotOptimize(outlines);
  }
  state.counters["outlines"] = static_cast<double>(outlineCount);
}

// The fan-out alone, against the same simplification run serially on the
// calling thread.
void ReduceLayer(benchmark::State& state) {
  const auto traced = Tracing::MarchingSquares(Map(), 1, kWidth, kHeight);
  for (auto _ : state) {
    state.PauseTiming();
    // The reduction changes the outlines in place, so each iteration needs a fresh copy. Copying
    // with the clock paused keeps it out of the result.
    auto outlines = traced;
    state.ResumeTiming();
    VertexReduction::ReduceGeometry(outlines, static_cast<float>(state.range(0)));
    benchmark::DoNotOptimize(outlines);
  }
  state.counters["jobs"] = static_cast<double>(traced.size());
}

void ReduceLayerSerially(benchmark::State& state) {
  const auto traced = Tracing::MarchingSquares(Map(), 1, kWidth, kHeight);
  // ZhaoSaalfeld is given the squared threshold, while ReduceGeometry gets the plain one: argument
  // 5 becomes 25 here.
  const float thresholdSqr = static_cast<float>(state.range(0) * state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    auto outlines = traced;
    state.ResumeTiming();
    // The returned count becomes the outline's new length, which drops the points past it.
    for (auto& outline : outlines) outline.resize(static_cast<std::size_t>(VertexReduction::ZhaoSaalfeld(outline, thresholdSqr)));
    benchmark::DoNotOptimize(outlines);
  }
}

}  // namespace

// The arguments are simplification thresholds. Both reductions use the same three, so their rows
// can be compared pair by pair.
BENCHMARK(ReduceLayer)->Arg(1)->Arg(5)->Arg(20)->Unit(benchmark::kMillisecond);
BENCHMARK(ReduceLayerSerially)->Arg(1)->Arg(5)->Arg(20)->Unit(benchmark::kMillisecond);
BENCHMARK(TraceLayer)->Unit(benchmark::kMillisecond);
BENCHMARK(TraceAndReduceLayer)->Arg(1)->Arg(5)->Arg(20)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
