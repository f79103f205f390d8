#include "foundation/WorkerPool.h"

#include "foundation/Debug.h"
#include "foundation/Futex.h"
#include "foundation/SpinFor.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace TambleEngine::Utility {

// What the waiting thread sleeps on: `finished` is bumped whenever a cycle
// may have ended; the sleeper count lets the common case (nobody asleep)
// skip the wake-up call. Every access is sequentially consistent: a sleeper
// announces itself before it reads the word, a waker changes the word before
// it reads the count, so one of them always sees the other.
struct WorkerPool::Signals {
  // The groups sit on lines of their own: workers spinning for a release
  // then read a line that only the release writes, not one that every
  // finishing worker changes.
  alignas(64) std::atomic<std::uint32_t> finished{0};
  std::atomic<std::uint32_t> finishedSleepers{0};
  // Workers whose cycle has not finished; the one that brings it to 0
  // wakes the waiter, so a waiter is woken once per cycle, not per worker.
  alignas(64) std::atomic<int> notDone{0};

  // What idle workers sleep on, the same way: `released` is bumped after
  // workers were released, and one wake-all reaches every sleeper. A
  // release of the whole pool is one bump of `poolReleases`, which every
  // worker compares with the count it saw when it went idle, so that the
  // release writes nothing into the workers themselves.
  alignas(64) std::atomic<std::uint32_t> released{0};
  std::atomic<std::uint32_t> releaseSleepers{0};
  alignas(64) std::atomic<std::uint32_t> poolReleases{0};
  // Idle workers spin a moment for a release that follows the last one
  // closely, unless the owner asked them to sleep at once.
  std::atomic<bool> spinForRelease{true};
  // Bumped by a release of every worker's kept operation; on the line of
  // `poolReleases`, which idle workers read already.
  std::atomic<std::uint32_t> keptReleases{0};

  void NotifyFinished() {
    finished.fetch_add(1);
    if (finishedSleepers.load() > 0) Futex::WakeAll(finished);
  }
  // After the released workers' `wait` words were cleared.
  void NotifyReleased() {
    released.fetch_add(1);
    if (releaseSleepers.load() > 0) Futex::WakeAll(released);
  }
};

namespace {

using SteadyClock = std::chrono::steady_clock;

// While releases come back to back, a worker spins for its next release
// for twice its last idle time (within bounds) before it sleeps, so that a
// run of quick cycles never pays for wake-ups, and a run that fell behind
// catches up. Between script steps, tens of milliseconds apart, it sleeps
// at once and costs nothing.
constexpr auto backToBack = std::chrono::milliseconds(4);
constexpr auto minWorkerSpin = std::chrono::milliseconds(1);
constexpr auto maxWorkerSpin = std::chrono::milliseconds(4);
// The waiting thread spins this long before it sleeps; it has nothing else
// to do, and a short cycle usually ends within it.
constexpr auto waiterSpin = std::chrono::microseconds(200);

SteadyClock::time_point DeadlineAfter(float seconds) {
  if (!(seconds > 0)) return SteadyClock::now();
  return SteadyClock::now() + std::chrono::duration_cast<SteadyClock::duration>(std::chrono::duration<double>(seconds));
}

// Sleeps on the pool's `finished` word until ready() or the deadline; true
// when ready.
template <class Ready>
bool AwaitFinished(WorkerPool::Signals& signals, SteadyClock::duration spin, SteadyClock::time_point deadline,
                   const Ready& ready) {
  if (SpinFor(spin, ready)) return true;
  while (!ready()) {
    if (SteadyClock::now() >= deadline) return false;
    signals.finishedSleepers.fetch_add(1);
    const std::uint32_t seen = signals.finished.load();
    if (!ready()) Futex::WaitUntil(signals.finished, seen, deadline);
    signals.finishedSleepers.fetch_sub(1);
  }
  return true;
}

[[noreturn]] void ThrowNested(const std::string& message, std::exception_ptr inner) {
  try {
    std::rethrow_exception(inner);
  } catch (...) {
    std::throw_with_nested(std::runtime_error(message));
  }
}

}  // namespace

// --- Worker -----------------------------------------------------------------

WorkerPool::Worker::Worker(std::shared_ptr<Signals> poolSignals, int argumentCapacity)
    : args(static_cast<std::size_t>(argumentCapacity > 0 ? argumentCapacity : 0), nullptr),
      signals(std::move(poolSignals)) {
  signals->notDone.fetch_add(1);
}

WorkerPool::Worker::~Worker() {
  // The pool joins or detaches every thread before it lets go of a worker.
  if (thread.joinable()) thread.detach();
}

void WorkerPool::Worker::Start(const std::shared_ptr<Worker>& self) {
  self->thread = std::thread([self] { self->Loop(); });
  self->id = self->thread.get_id();
}

void WorkerPool::Worker::SetOperation(Operation work) {
  operation = std::move(work);
  if (done.exchange(false)) signals->notDone.fetch_add(1);
}

// Other sleepers wake too and go back to sleep; a lone release is rare.
void WorkerPool::Worker::Run() {
  Release();
  signals->NotifyReleased();
}

void WorkerPool::Worker::Release() { wait.store(0); }

void WorkerPool::Worker::SetPriority(ThreadPriority priority) { ThreadPriorities::Set(nativeId.load(), priority); }

std::exception_ptr WorkerPool::Worker::GetException(bool reset) {
  if (!exited.load()) return nullptr;
  std::exception_ptr failure = exception;
  if (reset) exception = nullptr;
  return failure;
}

void WorkerPool::Worker::Loop() {
  nativeId.store(ThreadPriorities::CurrentThreadId());
  ThreadPriorities::SetCurrent(ThreadPriority::AboveNormal);
  try {
    while (running.load()) {
      if (operation) {
        operation(std::span<void* const>(args));
        operation = nullptr;
      } else {
        RunKept();
      }
      // Idle before done: a release given as soon as the owner sees `done`
      // must not be overwritten by this store, nor counted as already seen.
      seenPoolRelease = signals->poolReleases.load();
      seenKeptRelease = signals->keptReleases.load();
      wait.store(1);
      if (!done.exchange(true) && signals->notDone.fetch_sub(1) == 1) signals->NotifyFinished();
      AwaitRelease();
    }
  } catch (...) {
    // The thread ends with `done` cleared: the pool is never done again
    // and its waits run into their time limit and report this failure.
    exception = std::current_exception();
  }
  exited.store(true);
  signals->NotifyFinished();
}

void WorkerPool::Worker::AwaitRelease() {
  // A stop counts as a release even when it came while the operation ran.
  const auto released = [this] {
    return wait.load() == 0 || signals->poolReleases.load() != seenPoolRelease ||
           signals->keptReleases.load() != seenKeptRelease || !running.load();
  };
  const auto idleSince = SteadyClock::now();
  if (!SpinFor(spinBeforeSleep, released)) {
    // The sleeper announces itself before it reads the word and its release;
    // a releaser clears `wait` and bumps the word before it reads the count,
    // so one of them always sees the other.
    while (!released()) {
      signals->releaseSleepers.fetch_add(1);
      const std::uint32_t seen = signals->released.load();
      if (!released()) Futex::Wait(signals->released, seen);
      signals->releaseSleepers.fetch_sub(1);
    }
  }
  const auto idle = SteadyClock::now() - idleSince;
  spinBeforeSleep = idle < backToBack && signals->spinForRelease.load()
                        ? std::clamp<SteadyClock::duration>(2 * idle, minWorkerSpin, maxWorkerSpin)
                        : SteadyClock::duration::zero();
}

// --- Pool -------------------------------------------------------------------

WorkerPool::WorkerPool(int workerCount, int argumentCapacity) : signals(std::make_shared<Signals>()) {
  ThreadPriorities::SetCurrent(ThreadPriority::Highest);
  const int count = workerCount > 0 ? workerCount : 0;
  workers.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) workers.push_back(std::make_shared<Worker>(signals, argumentCapacity));
  for (const auto& worker : workers) Worker::Start(worker);
  Wait(5);
}

WorkerPool::~WorkerPool() {
  if (workers.empty()) return;
  StopAll();
  JoinAll(5);
  workers.clear();
}

WorkerPool::Worker& WorkerPool::GetWorker(int index) { return *workers.at(static_cast<std::size_t>(index)); }

WorkerPool::Worker* WorkerPool::FindWorkerByThreadID(std::thread::id threadId) const {
  for (const auto& worker : workers) {
    if (worker->GetID() == threadId) return worker.get();
  }
  return nullptr;
}

void WorkerPool::RunOperation() {
  if (workers.empty()) return;
  signals->poolReleases.fetch_add(1);
  signals->NotifyReleased();
}

// One word instead of every worker's flag: the waiter's polling then reads
// no line that a finishing worker is about to write.
bool WorkerPool::Done() const { return workers.empty() || signals->notDone.load() == 0; }

void WorkerPool::SetSpinForRelease(bool spin) { signals->spinForRelease.store(spin); }

void WorkerPool::Wait(float timeoutSeconds, const TimeoutCallback& callback) {
  if (AwaitFinished(*signals, waiterSpin, DeadlineAfter(timeoutSeconds), [this] { return Done(); })) return;
  for (std::size_t i = 0; i < workers.size(); ++i) {
    Worker& worker = *workers[i];
    std::exception_ptr failure = worker.GetException(true);
    if (!failure) continue;
    if (callback) {
      callback(worker.GetID(), failure);
    } else {
      ThrowNested("WorkerPool.Wait: Timeout (" + std::to_string(i) + ") on script ", failure);
    }
  }
  throw std::runtime_error("WorkerPool.Wait: Timeout!");
}

void WorkerPool::StopAll() {
  for (const auto& worker : workers) {
    worker->Stop();
    worker->Release();
  }
  signals->NotifyReleased();
}

bool WorkerPool::JoinAll(float timeoutSeconds) {
  bool allJoined = true;
  for (const auto& worker : workers) {
    const Worker& self = *worker;
    if (AwaitFinished(*signals, SteadyClock::duration::zero(), DeadlineAfter(timeoutSeconds),
                      [&self] { return self.Exited(); })) {
      worker->thread.join();
    } else {
      worker->thread.detach();
      allJoined = false;
    }
  }
  return allJoined;
}

void WorkerPool::Join(float timeoutSeconds) {
  std::exception_ptr failure;
  try {
    Wait(timeoutSeconds);
  } catch (...) {
    failure = std::current_exception();
  }
  StopAll();
  const bool joined = JoinAll(timeoutSeconds);
  workers.clear();
  if (failure) {
    if (!joined) Debug::LogError("WorkerPool.Join: Timeout!");
    std::rethrow_exception(failure);
  }
  if (!joined) throw std::runtime_error("WorkerPool.Join: Timeout!");
}

// --- Kept operations --------------------------------------------------------

void WorkerPool::Worker::RunKept() {
  if (signals->keptReleases.load() == seenKeptRelease) return;
  // The pool counted this worker as not done; its own flag follows here,
  // so that the release wrote nothing of the worker.
  done.store(false);
  if (keptOperation) keptOperation(std::span<void* const>(args));
}

void WorkerPool::RunKeptOperation() {
  if (workers.empty()) return;
  signals->notDone.fetch_add(static_cast<int>(workers.size()));
  signals->keptReleases.fetch_add(1);
  signals->NotifyReleased();
}

}  // namespace TambleEngine::Utility
