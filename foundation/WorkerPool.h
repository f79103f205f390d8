// A fixed set of long-lived worker threads, released together once per step
// and waited for with a time limit. The script system of a running level
// runs its scripts on one pool per level.
//
// Per cycle the owner fills each worker's argument slots and operation,
// releases all workers (RunOperation) and later waits for every one of them
// (Wait). Idle workers and the waiting thread sleep on futexes, so neither a
// release nor the end of a cycle costs more than a wake-up: idle workers
// sleep together on one word of the pool, and a release of the whole pool
// is a single wake-all of it (none when nobody sleeps), so no worker waits
// for another to pass the wake on.
#pragma once

#include "foundation/ThreadPriority.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <span>
#include <thread>
#include <vector>

namespace TambleEngine::Utility {

class WorkerPool {
public:
  class Worker;
  // The work of one cycle; receives the worker's argument slots.
  using Operation = std::function<void(std::span<void* const> args)>;
  // Told, when a Wait runs out of time, of each worker that failed: its
  // thread's id and the failure.
  using TimeoutCallback = std::function<void(std::thread::id, std::exception_ptr)>;

  // Returns once every worker thread has started and gone idle.
  WorkerPool(int workerCount, int argumentCapacity);
  // Stops and joins the workers that Join has not.
  ~WorkerPool();
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  int GetWorkerCount() const { return static_cast<int>(workers.size()); }
  Worker& GetWorker(int index);
  // The worker whose thread has this id, or none; callable on a worker thread.
  Worker* FindWorkerByThreadID(std::thread::id id) const;

  // Releases every worker to run its operation.
  void RunOperation();
  // Releases every worker to run again the operation it keeps
  // (Worker::KeepOperation), for an owner that gives the same work every
  // cycle: the release then writes no line of any worker, only the pool's
  // counts. Every worker must be done, and none given an operation.
  void RunKeptOperation();
  // Every worker has finished its cycle.
  bool Done() const;
  // Waits until Done. When the time is up, reports each worker's stored
  // failure (to the callback, or as "WorkerPool.Wait: Timeout (i) on script "
  // with the failure nested), then fails with "WorkerPool.Wait: Timeout!".
  void Wait(float timeoutSeconds, const TimeoutCallback& callback = {});
  // Waits for the cycle, then stops and joins every worker whatever the wait
  // gave, and only then reports the wait's failure, or "WorkerPool.Join:
  // Timeout!" when a thread did not end in time (it is left to finish on
  // its own). No worker remains afterwards.
  void Join(float timeoutSeconds);

  // What the workers wake the waiting thread through.
  struct Signals;

  // Whether idle workers spin a moment for a release that follows closely
  // (the default) or sleep at once. A spinning worker that the machine's
  // other work preempts is found only when the scheduler next runs it
  // (milliseconds when every core is busy), while a sleeping one is woken
  // onto any idle core: an owner that waits for each cycle at once, and
  // wants no such stall, turns the spin off.
  void SetSpinForRelease(bool spin);

private:
  void StopAll();
  bool JoinAll(float timeoutSeconds);

  std::shared_ptr<Signals> signals;
  // Shared with each worker's thread, so that a thread Join had to leave
  // behind never outlives the state it runs on.
  std::vector<std::shared_ptr<Worker>> workers;
};

class WorkerPool::Worker {
public:
  Worker(std::shared_ptr<Signals> signals, int argumentCapacity);
  ~Worker();
  Worker(const Worker&) = delete;
  Worker& operator=(const Worker&) = delete;

  void SetArg(int index, void* value) { args.at(static_cast<std::size_t>(index)) = value; }
  // Stores the operation of the next cycle; the worker is no longer done.
  void SetOperation(Operation work);
  // Stores the operation that every RunKeptOperation of the pool runs,
  // until replaced; call it while the worker is idle.
  void KeepOperation(Operation work) { keptOperation = std::move(work); }
  // Releases this worker alone.
  void Run();
  // Ends the thread's loop once it is released.
  void Stop() { running.store(false); }
  bool Done() const { return done.load(); }
  bool Exited() const { return exited.load(); }
  void SetPriority(ThreadPriority priority);
  // The failure that ended the thread, or none; reset clears it.
  std::exception_ptr GetException(bool reset);
  std::thread::id GetID() const { return id; }

private:
  friend class WorkerPool;
  static void Start(const std::shared_ptr<Worker>& self);
  void Loop();
  void AwaitRelease();
  void Release();
  void RunKept();

  std::vector<void*> args;
  Operation operation;
  Operation keptOperation;
  std::atomic<bool> running{true};
  std::atomic<bool> done{false};
  // 1 while idle; cleared by a release.
  std::atomic<std::uint32_t> wait{1};
  std::atomic<bool> exited{false};
  std::atomic<pid_t> nativeId{0};
  // Written by the thread before `exited` is set, read only after.
  std::exception_ptr exception;
  std::thread thread;
  std::thread::id id;
  std::shared_ptr<Signals> signals;
  // How long the thread spins for its next release, and the pool's counts
  // of releases and of kept-operation releases when it went idle; only it
  // touches these.
  std::chrono::steady_clock::duration spinBeforeSleep{};
  std::uint32_t seenPoolRelease = 0;
  std::uint32_t seenKeptRelease = 0;
};

}  // namespace TambleEngine::Utility
