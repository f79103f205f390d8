// Round trip of one script step's worth of pool traffic: release every
// worker with empty work and wait until all are done again.
#include "foundation/WorkerPool.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <map>
#include <span>
#include <string>
#include <utility>
#include <thread>
#include <vector>

#include "foundation/Futex.h"

using TambleEngine::Utility::WorkerPool;

namespace {

void GiveEmptyWork(WorkerPool& pool) {
  for (int i = 0; i < pool.GetWorkerCount(); ++i) pool.GetWorker(i).SetOperation([](std::span<void* const>) {});
}

void KeepEmptyWork(WorkerPool& pool) {
  for (int i = 0; i < pool.GetWorkerCount(); ++i) pool.GetWorker(i).KeepOperation([](std::span<void* const>) {});
}

template <bool kept>
void Release(WorkerPool& pool) {
  if (kept) {
    pool.RunKeptOperation();
  } else {
    GiveEmptyWork(pool);
    pool.RunOperation();
  }
}

// Steps back to back: workers are still spinning for the next release.
// `kept`: the workers keep an operation across cycles, which the release
// then counts in the pool alone, as the script step does.
template <bool kept>
void ReleaseAndWait(benchmark::State& state) {
  WorkerPool pool(static_cast<int>(state.range(0)), 4);
  if (kept) KeepEmptyWork(pool);
  for (auto _ : state) {
    Release<kept>(pool);
    pool.Wait(5);
  }
  pool.Join(5);
}

// Workers asleep when released, as between two script steps 40 ms apart
// (a gap long enough that they stopped spinning for the next release).
// `wait` false measures only what the releasing thread pays, as the script
// step does, which releases and goes on.
template <bool wait, bool kept>
void ReleaseSleeping(benchmark::State& state) {
  WorkerPool pool(static_cast<int>(state.range(0)), 4);
  if (kept) KeepEmptyWork(pool);
  for (auto _ : state) {
    state.PauseTiming();
    pool.Wait(5);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (!kept) GiveEmptyWork(pool);
    state.ResumeTiming();
    if (kept) {
      pool.RunKeptOperation();
    } else {
      pool.RunOperation();
    }
    if (wait) pool.Wait(5);
  }
  pool.Join(5);
}

// The reference for releasing sleepers: as many threads asleep on one futex
// word, woken by a single wake-all. `wait` false measures the waking thread
// alone; true also waits until every thread has woken.
template <bool wait>
void FutexWakeAll(benchmark::State& state) {
  using TambleEngine::Utility::Futex;
  const int count = static_cast<int>(state.range(0));
  std::atomic<std::uint32_t> word{0};
  std::atomic<int> awake{0};
  std::atomic<bool> stop{false};
  std::vector<std::thread> threads;
  for (int i = 0; i < count; ++i) {
    threads.emplace_back([&] {
      std::uint32_t seen = 0;
      while (!stop.load()) {
        while (word.load() == seen) Futex::Wait(word, seen);
        seen = word.load();
        awake.fetch_add(1);
      }
    });
  }
  for (auto _ : state) {
    state.PauseTiming();
    while (awake.load() % count != 0) std::this_thread::yield();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    const int target = awake.load() + count;
    state.ResumeTiming();
    word.fetch_add(1);
    Futex::WakeAll(word);
    if (wait) {
      while (awake.load() < target) std::this_thread::yield();
    }
  }
  while (awake.load() % count != 0) std::this_thread::yield();
  stop.store(true);
  word.fetch_add(1);
  Futex::WakeAll(word);
  for (std::thread& thread : threads) thread.join();
}

double Fastest(const std::vector<double>& values) { return *std::min_element(values.begin(), values.end()); }

int CoresMinusOne() { return std::max(1, static_cast<int>(std::thread::hardware_concurrency()) - 1); }

// The back-to-back forms, given and kept.
benchmark::internal::Benchmark* BackToBack(benchmark::internal::Benchmark* bench) {
  return bench->Arg(14)->Arg(CoresMinusOne())->UseRealTime()->Unit(benchmark::kMicrosecond);
}

// The sleeping forms and their futex references, on the same settings.
benchmark::internal::Benchmark* Sleeping(benchmark::internal::Benchmark* bench) {
  return bench->Arg(14)
      ->Arg(CoresMinusOne())
      ->Iterations(200)
      ->UseRealTime()
      ->Unit(benchmark::kMicrosecond)
      ->ComputeStatistics("min", Fastest);
}

}  // namespace

BENCHMARK(ReleaseAndWait<false>)->Name("ReleaseAndWait")->Apply([](auto* b) { BackToBack(b); });
BENCHMARK(ReleaseSleeping<true, false>)->Name("ReleaseSleepingAndWait")->Apply([](auto* b) { Sleeping(b); });
BENCHMARK(ReleaseSleeping<false, false>)->Name("ReleaseSleepingOnly")->Apply([](auto* b) { Sleeping(b); });
BENCHMARK(ReleaseAndWait<true>)->Name("ReleaseKeptAndWait")->Apply([](auto* b) { BackToBack(b); });
BENCHMARK(ReleaseSleeping<true, true>)->Name("ReleaseKeptSleepingAndWait")->Apply([](auto* b) { Sleeping(b); });
BENCHMARK(ReleaseSleeping<false, true>)->Name("ReleaseKeptSleepingOnly")->Apply([](auto* b) { Sleeping(b); });
BENCHMARK(FutexWakeAll<true>)->Name("FutexWakeAllAndWait")->Apply([](auto* b) { Sleeping(b); });
BENCHMARK(FutexWakeAll<false>)->Name("FutexWakeAllOnly")->Apply([](auto* b) { Sleeping(b); });

namespace {

// Keeps each run's real time per iteration, so that the ratios of the pool
// to a single futex wake-all of as many sleepers print at the end, by the
// fastest and the middle repetition of each.
class RatioReporter final : public benchmark::ConsoleReporter {
public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.error_occurred || run.iterations == 0) continue;
      const double us = run.real_accumulated_time / static_cast<double>(run.iterations) * 1e6;
      if (run.run_type == Run::RT_Iteration) {
        single[run.run_name.str()].push_back(us);
      } else if (run.aggregate_name == "min" || run.aggregate_name == "median") {
        aggregates[run.run_name.str()][run.aggregate_name] = us;
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }

  void PrintRatios() {
    for (auto& [name, values] : single) {
      std::sort(values.begin(), values.end());
      aggregates[name].try_emplace("min", values.front());
      aggregates[name].try_emplace("median", values[values.size() / 2]);
    }
    std::printf("\n%-44s %14s %14s %10s %12s\n", "pool / one futex wake-all (us: min, median)", "pool", "futex",
                "min ratio", "median ratio");
    for (const auto& [name, pool] : aggregates) {
      for (const auto& [ours, reference] : kPairs) {
        if (name.rfind(ours, 0) != 0) continue;
        const auto match = aggregates.find(reference + name.substr(ours.size()));
        if (match == aggregates.end() || !pool.contains("min") || !match->second.contains("min")) continue;
        const auto& futex = match->second;
        std::printf("%-44s %6.1f %7.1f %6.1f %7.1f %10.2f %12.2f\n", name.c_str(), pool.at("min"), pool.at("median"),
                    futex.at("min"), futex.at("median"), pool.at("min") / futex.at("min"),
                    pool.at("median") / futex.at("median"));
      }
    }
  }

private:
  inline static const std::pair<std::string, std::string> kPairs[] = {
      {"ReleaseSleepingAndWait", "FutexWakeAllAndWait"},
      {"ReleaseSleepingOnly", "FutexWakeAllOnly"},
      {"ReleaseKeptSleepingAndWait", "FutexWakeAllAndWait"},
      {"ReleaseKeptSleepingOnly", "FutexWakeAllOnly"},
  };
  std::map<std::string, std::vector<double>> single;
  std::map<std::string, std::map<std::string, double>> aggregates;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatios();
  benchmark::Shutdown();
  return 0;
}
