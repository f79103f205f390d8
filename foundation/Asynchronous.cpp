/*
 * Runs the wait behind AwaitTaskCatchException as a polling routine that ends by calling either
 * deliver or fail.
 */
#include "foundation/Asynchronous.h"

#include "platform/engine/Clock.h"
#include "platform/engine/Routine.h"

namespace TambleEngine::Utility {
namespace {

using Platform::Engine::Clock;

// The callables are taken by value so that the routine owns them across its pauses, after
// StartAwait has returned.
Platform::Engine::Routine AwaitIE(std::function<bool()> ready, std::function<void()> deliver,
                                  std::function<void(std::exception_ptr)> fail, double timeoutSeconds,
                                  std::exception_ptr timeout) {
  const double start = Clock::RealtimeSinceStartup();
  // Readiness is asked before the limit is checked, so a task that finished during the last pause
  // is still delivered, even late.
  while (!ready()) {
    if (Clock::RealtimeSinceStartup() - start > timeoutSeconds) {
      fail(timeout);
      co_return;
    }
    co_await Platform::Engine::RealSeconds(Asynchronous::pollInterval);
  }
  deliver();
}

}  // namespace

std::exception_ptr Asynchronous::TimeoutFailure() {
  try {
    try {
      throw TimeoutException();
    } catch (...) {
      // Must run inside this handler, because throw_with_nested attaches the exception being
      // handled; the outer catch then turns the pair into a pointer.
      std::throw_with_nested(std::runtime_error("SafeStartTask"));
    }
  } catch (...) {
    return std::current_exception();
  }
}

void Asynchronous::StartAwait(std::function<bool()> ready, std::function<void()> deliver,
                              std::function<void(std::exception_ptr)> fail, float timeoutSeconds) {
  // The first look happens inside this call: a task that has already ended
  // is delivered at once.
  Platform::Engine::Routines::Start(
      AwaitIE(std::move(ready), std::move(deliver), std::move(fail), timeoutSeconds, TimeoutFailure()));
}

}  // namespace TambleEngine::Utility
