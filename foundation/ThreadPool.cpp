#include "foundation/ThreadPool.h"

#include "foundation/SpinFor.h"
#include "foundation/SystemThreadPool.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <new>
#include <stdexcept>
#include <thread>
#include <utility>
#include <vector>

namespace TambleEngine::Utility {

// The jobs of one fan-out, and of the fan-outs after it while each ends
// with every job done. They are not handed to the system pool one by one (a
// queue entry, a lock and a wake-up each cost far more than a small job): a
// few drainers on the system pool take them in chunks instead.
struct ThreadPool::Batch {
  std::mutex lock;
  // Appended by the main thread under the lock; a drainer copies the
  // handles of its chunk under the lock and runs them without it.
  std::vector<Handle*> jobs;
  std::size_t next = 0;
  // Drainers working on the batch or staying for more of it.
  int drainers = 0;
  // Jobs ended, and whether one failed, counted per chunk; the waiter is
  // told once all have ended or one has failed.
  std::size_t finished = 0;
  bool failed = false;
  bool watched = false;
  std::condition_variable changed;
  // Copies of `finished` and `failed` that the waiter may look at without
  // the lock; written under it.
  std::atomic<std::size_t> ended{0};
  std::atomic<bool> anyFailed{false};
  // Bumped whenever jobs are appended; drainers that stay watch it.
  std::atomic<std::uint32_t> published{0};
  // The main thread has let the batch go: drainers leave once it is empty.
  std::atomic<bool> abandoned{false};
  // The handles, in blocks that stay where they are, and how many of them
  // the jobs queued since the batch's last clean end use (main thread only).
  // Owned here so that a job that outlives a failed wait keeps its handle as
  // long as its drainer keeps the batch.
  std::vector<std::unique_ptr<Handle[]>> blocks;
  std::size_t count = 0;

  Handle& At(std::size_t index) const;

  static void Drain(const std::shared_ptr<Batch>& batch);
};

namespace {

using SteadyClock = std::chrono::steady_clock;

// Drainers per fan-out, and how many jobs each should have waiting before
// another one is woken.
const int kMaxDrainers = std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
constexpr std::size_t kJobsPerDrainer = 256;
// A chunk is this share of what is left per drainer (of as many as may
// run), so one long job holds up few others, but at least kMinChunk jobs,
// so the drainers do not queue at the lock for one small job each.
constexpr std::size_t kChunkDivisor = 2;
constexpr std::size_t kMinChunk = 8;

// The first jobs of a fan-out are handed out soon, so that a drainer wakes
// while the rest are queued; later ones in larger hand-outs, each a lock.
constexpr std::size_t kFirstPublishSize = 32;
constexpr std::size_t kPublishSize = 512;

// How long a drainer that ran out of jobs stays for more (the pipeline's
// fan-outs, one per layer, come back to back), and how long the waiter
// looks before it sleeps: a wake-up costs more than a whole small fan-out.
constexpr auto kDrainerStay = std::chrono::microseconds(500);
constexpr auto kWaiterSpin = std::chrono::microseconds(200);

constexpr std::size_t kBlockSize = 512;

struct Handles {
  std::vector<ThreadPool::Handle*> unpublished;
  std::size_t published = 0;
  std::shared_ptr<ThreadPool::Batch> batch;
};

// Used by the calling (main) thread only.
Handles& State() {
  static Handles handles;
  return handles;
}

// Hands the queued jobs to the fan-out's drainers, starting one when none
// is there.
void Publish(Handles& h) {
  if (h.unpublished.empty()) return;
  ThreadPool::Batch& batch = *h.batch;
  bool start = false;
  {
    std::lock_guard guard(batch.lock);
    batch.jobs.insert(batch.jobs.end(), h.unpublished.begin(), h.unpublished.end());
    batch.published.fetch_add(1);
    // One drainer is woken here; each drainer wakes the next while there is
    // work for more, so the main thread pays for one wake-up at most.
    start = batch.drainers == 0;
    if (start) ++batch.drainers;
  }
  h.published += h.unpublished.size();
  h.unpublished.clear();
  if (start) SystemThreadPool::Queue([shared = h.batch] { ThreadPool::Batch::Drain(shared); });
}

// Lets the batch go to the drainers still on it, with its handles: the
// next fan-out starts a batch of its own.
void Abandon(Handles& h) {
  h.unpublished.clear();
  h.published = 0;
  if (!h.batch) return;
  h.batch->abandoned.store(true);
  h.batch.reset();
}

}  // namespace

ThreadPool::Handle& ThreadPool::Batch::At(std::size_t index) const {
  return blocks[index / kBlockSize][index % kBlockSize];
}

ThreadPool::Handle::~Handle() {
  if (holds) std::destroy_at(std::launder(reinterpret_cast<Operation*>(storage)));
}

void ThreadPool::Handle::Hold(Operation&& work) {
  std::construct_at(reinterpret_cast<Operation*>(storage), std::move(work));
  holds = true;
}

std::exception_ptr ThreadPool::Handle::Exception() const {
  if (!Done()) return nullptr;
  return exception;
}

void ThreadPool::Handle::Reset() {
  exception = nullptr;
  done.store(false, std::memory_order_relaxed);
}

bool ThreadPool::Handle::Run() {
  std::exception_ptr failure;
  Operation* work = std::launder(reinterpret_cast<Operation*>(storage));
  try {
    (*work)();
  } catch (...) {
    failure = std::current_exception();
  }
  // The operation and what it holds are released before the job counts as
  // done, so that a waiter who sees it done may free what it used.
  std::destroy_at(work);
  holds = false;
  if (!failure) {
    done.store(true, std::memory_order_release);
    return false;
  }
  // Moved, so that this thread keeps no share in the failure.
  exception = std::move(failure);
  done.store(true, std::memory_order_release);
  return true;
}

void ThreadPool::QueueOperation(Operation operation) {
  Handles& h = State();
  if (!h.batch) h.batch = std::make_shared<Batch>();
  Batch& batch = *h.batch;
  if (batch.count == batch.blocks.size() * kBlockSize) batch.blocks.push_back(std::make_unique<Handle[]>(kBlockSize));
  // A handle of a clean batch has ended without failure and holds no
  // operation: only stores, no loads of what its last drainer wrote.
  Handle& handle = batch.At(batch.count++);
  handle.done.store(false, std::memory_order_relaxed);
  handle.Hold(std::move(operation));
  h.unpublished.push_back(&handle);
  if (h.unpublished.size() >= (h.published == 0 ? kFirstPublishSize : kPublishSize)) Publish(h);
}

void ThreadPool::Batch::Drain(const std::shared_ptr<Batch>& batch) {
  std::vector<Handle*> chunk;
  std::size_t ran = 0;
  bool anyFailedHere = false;
  bool stayed = false;
  for (;;) {
    bool tell = false;
    bool leave = false;
    bool stay = false;
    bool another = false;
    std::uint32_t seen = 0;
    chunk.clear();
    {
      std::lock_guard guard(batch->lock);
      batch->finished += ran;
      batch->failed = batch->failed || anyFailedHere;
      batch->ended.store(batch->finished, std::memory_order_release);
      if (anyFailedHere) batch->anyFailed.store(true, std::memory_order_release);
      tell = batch->watched && ran > 0 && (anyFailedHere || batch->finished == batch->jobs.size());
      ran = 0;
      anyFailedHere = false;
      const std::size_t waiting = batch->jobs.size() - batch->next;
      if (waiting == 0) {
        // Once it has stayed in vain, or when the batch is let go, the
        // drainer leaves; while it stays, it counts as the batch's drainer.
        if (stayed || batch->abandoned.load()) {
          --batch->drainers;
          leave = true;
        } else {
          stay = true;
          seen = batch->published.load();
        }
      } else {
        const std::size_t share = waiting / (kChunkDivisor * static_cast<std::size_t>(kMaxDrainers));
        const std::size_t take = std::min(std::max(share, kMinChunk), waiting);
        chunk.assign(batch->jobs.begin() + static_cast<std::ptrdiff_t>(batch->next),
                     batch->jobs.begin() + static_cast<std::ptrdiff_t>(batch->next + take));
        batch->next += take;
        another = batch->drainers < kMaxDrainers &&
                  waiting - take > kJobsPerDrainer * static_cast<std::size_t>(batch->drainers);
        if (another) ++batch->drainers;
      }
    }
    if (tell) batch->changed.notify_all();
    if (leave) return;
    if (stay) {
      stayed = !SpinFor(kDrainerStay, [&] { return batch->published.load() != seen || batch->abandoned.load(); });
      continue;
    }
    stayed = false;
    if (another) SystemThreadPool::Queue([batch] { Drain(batch); });
    for (Handle* job : chunk) {
      anyFailedHere = job->Run() || anyFailedHere;
      ++ran;
    }
  }
}

void ThreadPool::Wait(float timeoutSeconds) {
  const auto deadline =
      SteadyClock::now() + std::chrono::duration_cast<SteadyClock::duration>(
                               std::chrono::duration<double>(timeoutSeconds > 0 ? timeoutSeconds : 0));
  Handles& h = State();
  if (!h.batch || h.batch->count == 0) return;
  Publish(h);
  Batch& batch = *h.batch;
  const std::size_t total = batch.count;
  // Most fan-outs end with every job done: then one look at the batch
  // does, not one at every handle. A small fan-out usually ends within the
  // spin, before the waiter would have gone to sleep.
  const auto over = [&] {
    return batch.anyFailed.load(std::memory_order_acquire) || batch.ended.load(std::memory_order_acquire) == total;
  };
  if (!SpinFor(std::min<SteadyClock::duration>(kWaiterSpin, deadline - SteadyClock::now()), over)) {
    std::unique_lock guard(batch.lock);
    batch.watched = true;
    batch.changed.wait_until(guard, deadline, [&] { return batch.failed || batch.finished == batch.jobs.size(); });
    batch.watched = false;
  }
  bool allDone = false;
  {
    std::lock_guard guard(batch.lock);
    allDone = !batch.failed && batch.finished == batch.jobs.size();
    if (allDone) {
      // Every job has ended and been counted: no drainer holds a handle of
      // the batch, which starts over for the next fan-out.
      batch.jobs.clear();
      batch.next = 0;
      batch.finished = 0;
      batch.ended.store(0);
    }
  }
  if (allDone) {
    // The handles are reused in place by the next fan-out.
    batch.count = 0;
    h.published = 0;
    return;
  }
  // A failure or the time limit: the handles are looked at newest first.
  for (std::size_t i = total; i-- > 0;) {
    Handle& handle = batch.At(i);
    while (!handle.Done()) {
      if (SteadyClock::now() >= deadline) {
        Reset();
        throw std::runtime_error("ThreadPool.Wait: Timeout!");
      }
      std::this_thread::yield();
    }
    // Taken out, so that the batch, which its last drainer may free, keeps
    // no share in the failure that the waiter reports.
    if (std::exception_ptr failure = handle.Done() ? std::exchange(handle.exception, nullptr) : nullptr) {
      Reset();
      try {
        std::rethrow_exception(failure);
      } catch (...) {
        std::throw_with_nested(std::runtime_error("ThreadPool.Wait: Exception!"));
      }
    }
  }
  Reset();
}

void ThreadPool::Reset() {
  Handles& h = State();
  // Jobs queued and not yet handed out still run, as every queued job does.
  if (h.batch) Publish(h);
  // The next fan-out gets a batch and drainers of its own; those still busy
  // here keep this batch (and the handles of their jobs) until they end.
  Abandon(h);
}

int ThreadPool::PendingCount() {
  const Handles& h = State();
  return h.batch ? static_cast<int>(h.batch->count) : 0;
}

}  // namespace TambleEngine::Utility
