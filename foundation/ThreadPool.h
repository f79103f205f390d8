// Fan-out of jobs onto the system thread pool with one time limit for all:
// the photo pipeline queues one job per traced outline, then waits.
//
// Each queued job gets a handle; handles are reused by later fan-outs, but
// never while their job still runs: a job that outlived a failed Wait keeps
// its handle and its operation (with everything it captured) to itself
// until it ends.
//
// The jobs of a fan-out are taken in chunks by a few drainers on the system
// pool, so a job's hand-out costs a small share of a small job's work; the
// drainers stay a moment for the next fan-out, and the waiter looks a moment
// before it sleeps, so fan-outs that follow each other pay no wake-ups.
#pragma once

#include <atomic>
#include <exception>
#include <functional>

namespace TambleEngine::Utility {

class ThreadPool {
public:
  using Operation = std::function<void()>;

  // One queued job. Handles sit side by side in blocks that later fan-outs
  // reuse, and queuing a job only writes into its handle, never reads it:
  // the handle was last touched by the drainer that ran its previous job.
  class Handle {
  public:
    Handle() = default;
    ~Handle();
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;

    // The job has ended, normally or not.
    bool Done() const { return done.load(std::memory_order_acquire); }
    // The job's failure, or none; valid once Done.
    std::exception_ptr Exception() const;
    // Back to not done, without failure.
    void Reset();

  private:
    friend class ThreadPool;
    // Takes the job's operation into the handle, which holds none.
    void Hold(Operation&& work);
    // Runs the operation once and lets it go; true when it failed.
    bool Run();

    alignas(Operation) unsigned char storage[sizeof(Operation)];
    bool holds = false;
    // Written by the job's thread before `done` is set, read only after.
    std::exception_ptr exception;
    std::atomic<bool> done{false};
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
