#include "foundation/BehaviourExtensions.h"

#include <cstdint>
#include <exception>
#include <stdexcept>

#include "foundation/ErrorExceptionInterface.h"
#include "platform/engine/Clock.h"

namespace TambleEngine {
namespace {

using namespace Platform::Engine;
using ErrorHandler::ErrorExceptionInterface;

// Real seconds per frame that budgeted routines share.
constexpr double frameBudget = 0.1;

struct FrameBudget {
  // The first budget check of the current frame.
  std::int64_t frame = -1;
  double time = 0.0;
};

FrameBudget& Budget() {
  static FrameBudget budget;
  return budget;
}

void ReportFatal(const std::exception& failure) { ErrorExceptionInterface::DoException(failure, true); }

}  // namespace

RoutineHandle BehaviourExtensions::SafeStartCoroutine(Component& component, Routine routine, bool targetFrameRate) {
  return component.StartRoutine(RunThrowingIterator(std::move(routine), targetFrameRate));
}

Routine BehaviourExtensions::RunThrowingIterator(Routine routine, bool targetFrameRate) {
  for (;;) {
    if (ErrorExceptionInterface::FatalExceptionOccurred()) co_return;
    bool more = false;
    try {
      more = routine.Step();
    } catch (const std::exception& failure) {
      ReportFatal(failure);
      co_return;
    } catch (...) {
      ReportFatal(std::runtime_error("Unknown exception in a routine."));
      co_return;
    }
    if (!more) co_return;
    const Wait wait = routine.PendingWait();
    if (!targetFrameRate) {
      co_await wait;
      continue;
    }
    const bool budgetUsed = YieldTime();
    if (wait.kind != Wait::Kind::NextFrame) {
      co_await wait;
    } else if (budgetUsed) {
      co_await NextFrame();
    }
  }
}

bool BehaviourExtensions::YieldTime() {
  FrameBudget& budget = Budget();
  const std::int64_t frame = Clock::FrameCount();
  const double now = Clock::RealtimeSinceStartup();
  if (frame != budget.frame) {
    budget.frame = frame;
    budget.time = now;
  }
  return now - budget.time > frameBudget;
}

bool BehaviourExtensions::WaitOneFrame::KeepWaiting() {
  if (!wait) return false;
  wait = false;
  return true;
}

Wait BehaviourExtensions::WaitOneFrame::operator co_await() {
  // The first answer is given at the await; the engine asks the rest from
  // the next frame on, on a copy that has already answered.
  if (!KeepWaiting()) {
    Wait ready;
    ready.kind = Wait::Kind::Routine;  // a wait for no routine is over at once
    return ready;
  }
  auto done = [asked = *this]() mutable { return !asked.KeepWaiting(); };
  return Until(done);
}

}  // namespace TambleEngine
