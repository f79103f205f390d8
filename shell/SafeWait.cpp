#include "shell/SafeWait.h"

namespace TambleEngine::GraphicalInterface {
namespace {

using namespace Platform::Engine;

Routine WaitFor(Wait wait) { co_await wait; }

}  // namespace

Wait SafeWait(Wait wait) {
  // Waiting for a routine already resumes from that routine's end.
  if (wait.kind == Wait::Kind::Routine) return wait;
  return Routines::Start(WaitFor(std::move(wait))).operator co_await();
}

}  // namespace TambleEngine::GraphicalInterface
