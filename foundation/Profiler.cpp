/*
 * Times a scope with a stopwatch that starts in the constructor, and logs the result once, even
 * when Dispose is called before the destructor.
 */
#include "foundation/Profiler.h"

#include "foundation/Debug.h"

#include <charconv>

namespace TambleEngine {

Profiler::Sampler::Sampler(std::string text) : label(std::move(text)) { stopwatch.Start(); }

Profiler::Sampler::~Sampler() { Dispose(); }

void Profiler::Sampler::Dispose() {
  if (disposed) return;
  disposed = true;
  stopwatch.Stop();
  char seconds[32];
  // to_chars adds no terminating zero, so written.ptr marks the end.
  const auto written = std::to_chars(seconds, seconds + sizeof seconds, stopwatch.ElapsedWholeSeconds());
  Debug::Log(label + ": " + std::string(seconds, written.ptr) + " seconds.");
}

}  // namespace TambleEngine
