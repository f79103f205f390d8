// The process-wide pool of threads that short background jobs run on: the
// thread-pool fan-out of the photo pipeline and the waits for asynchronous
// tasks. A thread is added whenever a job comes while every thread is busy
// (up to a limit), so a job that waits long never holds up the others.
#pragma once

#include <functional>

namespace TambleEngine::Utility {

class SystemThreadPool {
public:
  // Runs job on a pool thread. A job that throws is logged as an error.
  static void Queue(std::function<void()> job);
  // Threads made so far (they stay for the whole run).
  static int ThreadCount();
};

}  // namespace TambleEngine::Utility
