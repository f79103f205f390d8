/*
 * Times the run with one optional global stopwatch and a map of named ones, all in one
 * function-local state. TimeStamp reads 0 until Initialize has started the global one, while a
 * named one is made by its first StartStopwatch.
 */
#include "foundation/Diagnostics.h"

#include "foundation/Stopwatch.h"

#include <map>
#include <optional>

namespace TambleEngine {
namespace {

struct Stopwatches {
  std::optional<Utility::Stopwatch> stopwatch;
  std::map<std::string, Utility::Stopwatch, std::less<>> stopwatchDict;
};

Stopwatches& State() {
  static Stopwatches stopwatches;
  return stopwatches;
}

}  // namespace

void Diagnostics::Initialize() {
  Stopwatches& s = State();
  if (s.stopwatch) return;
  s.stopwatch.emplace();
  s.stopwatch->Start();
}

float Diagnostics::TimeStamp(bool restart) {
  Stopwatches& s = State();
  if (!s.stopwatch) return 0.0f;
  const float seconds = s.stopwatch->ElapsedWholeSeconds();
  if (restart) s.stopwatch->Restart();
  return seconds;
}

void Diagnostics::StartStopwatch(const std::string& name) { State().stopwatchDict[name].Restart(); }

float Diagnostics::GetStopwatchTime(const std::string& name, bool stop) {
  auto& dict = State().stopwatchDict;
  const auto it = dict.find(name);
  if (it == dict.end()) return 0.0f;
  const float seconds = it->second.ElapsedWholeSeconds();
  // The stopped stopwatch stays in the map, so its time can still be read.
  if (stop) it->second.Stop();
  return seconds;
}

void Diagnostics::PauseAllStopwatches(bool pause) {
  // The global time stamp is not touched. Resuming also starts stopwatches that GetStopwatchTime
  // had stopped.
  for (auto& [name, stopwatch] : State().stopwatchDict) {
    if (pause) {
      stopwatch.Stop();
    } else {
      stopwatch.Start();
    }
  }
}

void Diagnostics::Clear() {
  Stopwatches& s = State();
  // An empty optional is what lets a later Initialize start afresh.
  s.stopwatch.reset();
  s.stopwatchDict.clear();
}

}  // namespace TambleEngine
