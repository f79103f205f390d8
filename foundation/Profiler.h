// Profiling marks around the stages of the frame, the play tick, loading
// and the photo pipeline. The marks cost nothing here; the scoped Sampler
// logs how long its scope took (the scene handler times scene loads).
#pragma once

#include "foundation/Stopwatch.h"

#include <string>
#include <string_view>

namespace TambleEngine {

class Profiler {
public:
  static void BeginSample(std::string_view /*label*/) {}
  static void EndSample() {}
  static void BeginThreadProfiling(std::string_view /*groupName*/, std::string_view /*threadName*/) {}
  static void EndThreadProfiling() {}

  // A mark around one scope: begun when made, ended however the scope ends.
  class Scope {
  public:
    explicit Scope(std::string_view label) { BeginSample(label); }
    ~Scope() { EndSample(); }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;
  };

  // Logs label + ": " + seconds + " seconds." when disposed or destroyed.
  class Sampler {
  public:
    explicit Sampler(std::string label);
    ~Sampler();
    Sampler(const Sampler&) = delete;
    Sampler& operator=(const Sampler&) = delete;
    void Dispose();

  private:
    std::string label;
    Utility::Stopwatch stopwatch;
    bool disposed = false;
  };
};

}  // namespace TambleEngine
