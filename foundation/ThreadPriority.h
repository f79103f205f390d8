// Scheduling priority of threads. On Linux a thread's priority is its nice
// value. The levels above normal keep the default nice value: raising it
// needs a privilege most processes lack, and where it is granted, a main
// thread raised above its workers made the worker pool's round trip ten
// times slower in our measurements.
#pragma once

#include <sys/types.h>

namespace TambleEngine::Utility {

enum class ThreadPriority { Lowest, BelowNormal, Normal, AboveNormal, Highest };

class ThreadPriorities {
public:
  // The kernel's id of the calling thread.
  static pid_t CurrentThreadId();
  // Returns false when the system refused the change.
  static bool Set(pid_t threadId, ThreadPriority priority);
  static bool SetCurrent(ThreadPriority priority) { return Set(CurrentThreadId(), priority); }
};

}  // namespace TambleEngine::Utility
