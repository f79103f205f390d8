#include "foundation/Stopwatch.h"

#include "platform/engine/Clock.h"

#include <cmath>

namespace TambleEngine::Utility {
namespace {

double Now() { return Platform::Engine::Clock::RealtimeSinceStartup(); }

}  // namespace

void Stopwatch::Start() {
  if (running) return;
  startedAt = Now();
  running = true;
}

void Stopwatch::Stop() {
  if (!running) return;
  accumulated = ElapsedSeconds();
  running = false;
}

void Stopwatch::Reset() {
  accumulated = 0.0;
  running = false;
}

void Stopwatch::Restart() {
  accumulated = 0.0;
  startedAt = Now();
  running = true;
}

double Stopwatch::ElapsedSeconds() const {
  if (!running) return accumulated;
  // A clock reset (tests) must not make the reading run backwards.
  const double since = Now() - startedAt;
  return accumulated + (since > 0.0 ? since : 0.0);
}

std::int64_t Stopwatch::ElapsedMilliseconds() const {
  // The small allowance keeps 0.3 s from reading as 299 ms.
  return static_cast<std::int64_t>(std::floor(ElapsedSeconds() * 1000.0 + 1e-6));
}

}  // namespace TambleEngine::Utility
