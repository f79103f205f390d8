// Fan-out of jobs onto the system thread pool with one time limit for all:
// the photo pipeline queues one job per traced outline, then waits.
//
// Each queued job gets a handle; handles are reused by later fan-outs, but
// never while their job still runs: a job that outlived a failed Wait keeps
// its handle and its operation (with everything it captured) to itself
// until it ends.
//
// The jobs of a fan-out are taken in chunks by a few drainers on the system
// pool, so a job's hand-out costs a small share of a small job's work.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>

namespace TambleEngine::Utility {

class ThreadPool {
public:
  using Operation = std::function<void()>;

  class Handle {
  public:
    // The job has ended, normally or not.
    bool Done() const { return done.load(); }
    // The job's failure, or none; valid once Done.
    std::exception_ptr Exception() const;
    // Back to not done, without failure.
    void Reset();

  private:
    friend class ThreadPool;
    // Runs the operation once; true when it failed.
    bool Run();
    bool WaitUntil(std::chrono::steady_clock::time_point deadline);

    Operation operation;
    std::exception_ptr exception;
    std::atomic<bool> done{false};
    mutable std::mutex lock;
    std::condition_variable ended;
  };

  // Queues operation on the system thread pool (main thread).
  static void QueueOperation(Operation operation);
  // Waits for every job queued since the last successful Wait, newest
  // first, within one limit counted from the start: fails with
  // "ThreadPool.Wait: Timeout!" or, for a job that failed, with
  // "ThreadPool.Wait: Exception!" and the failure nested. Either way the
  // fan-out is over: ended jobs' handles are freed, running ones forgotten.
  static void Wait(float timeoutSeconds);
  // Ends the fan-out: handles of ended jobs are freed for reuse, those of
  // running jobs are left to their jobs.
  static void Reset();
  // Handles queued and not yet waited for.
  static int PendingCount();

  // The jobs of one fan-out, as its drainers take them (internal).
  struct Batch;
};

}  // namespace TambleEngine::Utility
