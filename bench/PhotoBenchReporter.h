// The console reporter of the photo benchmarks, keeping every run's real
// time per iteration (in milliseconds) for the ratios they print at the end.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace PhotoBench {

class RecordingReporter : public benchmark::ConsoleReporter {
public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type != Run::RT_Iteration || run.error_occurred) continue;
      const double seconds =
          run.real_accumulated_time / static_cast<double>(std::max<benchmark::IterationCount>(1, run.iterations));
      times[run.benchmark_name()] = seconds * 1e3;
    }
    ConsoleReporter::ReportRuns(runs);
  }

  // The first run whose name starts with prefix, in milliseconds, or -1.
  double Find(const std::string& prefix) const {
    for (const auto& [name, ms] : times) {
      if (name.rfind(prefix, 0) == 0) return ms;
    }
    return -1;
  }

  std::map<std::string, double> times;
};

}  // namespace PhotoBench
