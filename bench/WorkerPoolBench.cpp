// Round trip of one script step's worth of pool traffic: release every
// worker with empty work and wait until all are done again.
#include "foundation/WorkerPool.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <span>
#include <thread>

using TambleEngine::Utility::WorkerPool;

namespace {

void ReleaseAndWait(benchmark::State& state) {
  WorkerPool pool(static_cast<int>(state.range(0)), 4);
  for (int i = 0; i < pool.GetWorkerCount(); ++i) pool.GetWorker(i).SetOperation([](std::span<void* const>) {});
  for (auto _ : state) {
    for (int i = 0; i < pool.GetWorkerCount(); ++i) pool.GetWorker(i).SetOperation([](std::span<void* const>) {});
    pool.RunOperation();
    pool.Wait(5);
  }
  pool.Join(5);
}

// Workers asleep when released, as between two script steps 40 ms apart
// (a gap long enough that they stopped spinning for the next release).
void ReleaseSleepingAndWait(benchmark::State& state) {
  WorkerPool pool(static_cast<int>(state.range(0)), 4);
  for (auto _ : state) {
    state.PauseTiming();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    for (int i = 0; i < pool.GetWorkerCount(); ++i) pool.GetWorker(i).SetOperation([](std::span<void* const>) {});
    state.ResumeTiming();
    pool.RunOperation();
    pool.Wait(5);
  }
  pool.Join(5);
}

// What the main thread pays to release sleeping workers without waiting,
// as the script step does.
void ReleaseSleepingOnly(benchmark::State& state) {
  WorkerPool pool(static_cast<int>(state.range(0)), 4);
  for (auto _ : state) {
    state.PauseTiming();
    pool.Wait(5);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    for (int i = 0; i < pool.GetWorkerCount(); ++i) pool.GetWorker(i).SetOperation([](std::span<void* const>) {});
    state.ResumeTiming();
    pool.RunOperation();
  }
  pool.Join(5);
}

int CoresMinusOne() { return std::max(1, static_cast<int>(std::thread::hardware_concurrency()) - 1); }

}  // namespace

BENCHMARK(ReleaseAndWait)->Arg(14)->Arg(CoresMinusOne())->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(ReleaseSleepingAndWait)->Arg(14)->Arg(CoresMinusOne())->Iterations(200)->UseRealTime()->Unit(benchmark::kMicrosecond);

BENCHMARK(ReleaseSleepingOnly)->Arg(14)->Arg(CoresMinusOne())->Iterations(200)->UseRealTime()->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
