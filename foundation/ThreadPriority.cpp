/*
 * Maps the priority levels to nice values and applies them to a single thread through setpriority.
 */
#include "foundation/ThreadPriority.h"

#include <sys/resource.h>
#include <unistd.h>

namespace TambleEngine::Utility {
namespace {

int NiceValue(ThreadPriority priority) {
  switch (priority) {
    case ThreadPriority::Lowest: return 10;
    case ThreadPriority::BelowNormal: return 5;
    case ThreadPriority::Normal: return 0;
    case ThreadPriority::AboveNormal: return 0;
    case ThreadPriority::Highest: return 0;
  }
  return 0;
}

}  // namespace

pid_t ThreadPriorities::CurrentThreadId() { return gettid(); }

bool ThreadPriorities::Set(pid_t threadId, ThreadPriority priority) {
  // To setpriority an id of 0 means the caller, so only a positive thread id is let through.
  if (threadId <= 0) return false;
  return setpriority(PRIO_PROCESS, static_cast<id_t>(threadId), NiceValue(priority)) == 0;
}

}  // namespace TambleEngine::Utility
