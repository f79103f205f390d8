#include "foundation/BehaviourExtensions.h"

#include "foundation/Debug.h"
#include "platform/engine/Clock.h"

#include <cstdint>
#include <stdexcept>

namespace TambleEngine {
namespace {

constexpr double targetFrameRate = 0.1;

struct RoutineState {
  BehaviourExtensions::FatalErrorPath fatal;
  // The first budget check of the current frame.
  std::int64_t frame = -1;
  double time = 0.0;
};

RoutineState& State() {
  static RoutineState state;
  return state;
}

bool FatalOccurred() {
  const auto& occurred = State().fatal.occurred;
  return occurred && occurred();
}

void ReportFatal(std::exception_ptr failure) {
  if (const auto& report = State().fatal.report) {
    report(failure);
    return;
  }
  try {
    std::rethrow_exception(failure);
  } catch (const std::exception& error) {
    Debug::LogException(error);
  } catch (...) {
    Debug::LogException(std::runtime_error("Unknown exception in a routine."));
  }
}

}  // namespace

void BehaviourExtensions::SetFatalErrorPath(FatalErrorPath path) { State().fatal = std::move(path); }

BehaviourExtensions::RoutineHandle BehaviourExtensions::SafeStartCoroutine(const RoutineStarter& component,
                                                                           Routine routine, bool targetFrameRate) {
  return component(RunThrowingIterator(std::move(routine), targetFrameRate));
}

BehaviourExtensions::Routine BehaviourExtensions::RunThrowingIterator(Routine routine, bool budgeted) {
  return [routine = std::move(routine), budgeted, ended = false]() mutable {
    if (ended || FatalOccurred()) return false;
    try {
      for (;;) {
        if (!routine()) {
          ended = true;
          return false;
        }
        if (!budgeted || YieldTime()) return true;
      }
    } catch (...) {
      ended = true;
      ReportFatal(std::current_exception());
      return false;
    }
  };
}

bool BehaviourExtensions::YieldTime() {
  RoutineState& s = State();
  const std::int64_t frame = Platform::Engine::Clock::FrameCount();
  const double now = Platform::Engine::Clock::RealtimeSinceStartup();
  if (frame != s.frame) {
    s.frame = frame;
    s.time = now;
  }
  return now - s.time > targetFrameRate;
}

bool BehaviourExtensions::WaitOneFrame::KeepWaiting() {
  if (!wait) return false;
  wait = false;
  return true;
}

}  // namespace TambleEngine
