#include "foundation/ThreadPool.h"

#include "foundation/SystemThreadPool.h"

#include <algorithm>
#include <stdexcept>
#include <thread>
#include <vector>

namespace TambleEngine::Utility {

// The jobs of one fan-out. They are not handed to the system pool one by
// one (a queue entry, a lock and a wake-up each cost far more than a small
// job): a few drainers on the system pool take them in chunks instead.
struct ThreadPool::Batch {
  std::mutex lock;
  // Appended by the main thread; never shrinks, so a drainer may run a
  // handle it took without holding the lock.
  std::vector<std::shared_ptr<Handle>> jobs;
  std::size_t next = 0;
  int drainers = 0;
  // Jobs ended, and whether one failed, counted per chunk; the waiter is
  // told once all have ended or one has failed.
  std::size_t finished = 0;
  bool failed = false;
  bool watched = false;
  std::condition_variable changed;

  static void Drain(const std::shared_ptr<Batch>& batch);
};

namespace {

// Drainers per fan-out, and how many jobs each should have waiting before
// another one is woken.
const int kMaxDrainers = std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
constexpr std::size_t kJobsPerDrainer = 256;
// A chunk is this share of what is left per drainer (of as many as may
// run), so one long job holds up few others, but at least kMinChunk jobs,
// so the drainers do not queue at the lock for one small job each.
constexpr std::size_t kChunkDivisor = 2;
constexpr std::size_t kMinChunk = 8;

// Jobs are handed to the drainers this many at a time, and the rest at
// Wait: each hand-out may wake drainers, and a wake-up costs more than
// thousands of small jobs' hand-out.
constexpr std::size_t kPublishSize = 4096;

struct Handles {
  std::vector<std::shared_ptr<ThreadPool::Handle>> freeHandles;
  std::vector<std::shared_ptr<ThreadPool::Handle>> allocHandles;
  std::vector<std::shared_ptr<ThreadPool::Handle>> unpublished;
  std::shared_ptr<ThreadPool::Batch> batch;
};

// Hands the queued jobs to the fan-out's drainers, starting as many more
// as the waiting jobs call for.
void Publish(Handles& h) {
  if (h.unpublished.empty()) return;
  if (!h.batch) h.batch = std::make_shared<ThreadPool::Batch>();
  int start = 0;
  {
    std::lock_guard guard(h.batch->lock);
    for (auto& handle : h.unpublished) h.batch->jobs.push_back(std::move(handle));
    // One drainer is woken here; each drainer wakes the next while there is
    // work for more, so the main thread pays for one wake-up only.
    start = h.batch->drainers == 0 ? 1 : 0;
    h.batch->drainers += start;
  }
  h.unpublished.clear();
  if (start > 0) SystemThreadPool::Queue([batch = h.batch] { ThreadPool::Batch::Drain(batch); });
}

// Used by the calling (main) thread only.
Handles& State() {
  static Handles handles;
  return handles;
}

}  // namespace

std::exception_ptr ThreadPool::Handle::Exception() const {
  if (!done.load()) return nullptr;
  std::lock_guard guard(lock);
  return exception;
}

void ThreadPool::Handle::Reset() {
  std::lock_guard guard(lock);
  exception = nullptr;
  done.store(false);
}

bool ThreadPool::Handle::Run() {
  std::exception_ptr failure;
  {
    // The operation and what it holds are released before the job counts
    // as done, so that a waiter who sees it done may free what it used.
    Operation work = std::move(operation);
    operation = nullptr;
    try {
      work();
    } catch (...) {
      failure = std::current_exception();
    }
  }
  const bool failed = failure != nullptr;
  {
    // Moved, so that this thread keeps no share in the failure: the waiter
    // may read and release it as soon as the lock is free.
    std::lock_guard guard(lock);
    exception = std::move(failure);
    done.store(true);
  }
  ended.notify_all();
  return failed;
}

bool ThreadPool::Handle::WaitUntil(std::chrono::steady_clock::time_point deadline) {
  if (done.load()) return true;
  std::unique_lock guard(lock);
  return ended.wait_until(guard, deadline, [this] { return done.load(); });
}

void ThreadPool::QueueOperation(Operation operation) {
  Handles& h = State();
  std::shared_ptr<Handle> handle;
  if (h.freeHandles.empty()) {
    handle = std::make_shared<Handle>();
  } else {
    handle = std::move(h.freeHandles.back());
    h.freeHandles.pop_back();
  }
  handle->Reset();
  handle->operation = std::move(operation);
  h.allocHandles.push_back(handle);
  h.unpublished.push_back(std::move(handle));
  if (h.unpublished.size() >= kPublishSize) Publish(h);
}

void ThreadPool::Batch::Drain(const std::shared_ptr<Batch>& batch) {
  std::vector<Handle*> chunk;
  std::size_t ran = 0;
  bool anyFailed = false;
  for (;;) {
    bool tell = false;
    bool last = false;
    bool another = false;
    chunk.clear();
    {
      std::lock_guard guard(batch->lock);
      batch->finished += ran;
      batch->failed = batch->failed || anyFailed;
      tell = batch->watched && ran > 0 && (anyFailed || batch->finished == batch->jobs.size());
      ran = 0;
      anyFailed = false;
      const std::size_t waiting = batch->jobs.size() - batch->next;
      if (waiting == 0) {
        --batch->drainers;
        last = true;
      } else {
        const std::size_t share = waiting / (kChunkDivisor * static_cast<std::size_t>(kMaxDrainers));
        const std::size_t take = std::min(std::max(share, kMinChunk), waiting);
        for (std::size_t i = 0; i < take; ++i) chunk.push_back(batch->jobs[batch->next + i].get());
        batch->next += take;
        another = batch->drainers < kMaxDrainers &&
                  waiting - take > kJobsPerDrainer * static_cast<std::size_t>(batch->drainers);
        if (another) ++batch->drainers;
      }
    }
    if (tell) batch->changed.notify_all();
    if (last) return;
    if (another) SystemThreadPool::Queue([batch] { Drain(batch); });
    for (Handle* job : chunk) {
      anyFailed = job->Run() || anyFailed;
      ++ran;
    }
  }
}

void ThreadPool::Wait(float timeoutSeconds) {
  const auto deadline =
      std::chrono::steady_clock::now() +
      std::chrono::duration_cast<std::chrono::steady_clock::duration>(
          std::chrono::duration<double>(timeoutSeconds > 0 ? timeoutSeconds : 0));
  Handles& h = State();
  Publish(h);
  if (h.batch) {
    // Most fan-outs end with every job done: then one look at the batch
    // does, not one at every handle.
    Batch& batch = *h.batch;
    std::unique_lock guard(batch.lock);
    batch.watched = true;
    batch.changed.wait_until(guard, deadline, [&] { return batch.failed || batch.finished == batch.jobs.size(); });
    const bool allDone = !batch.failed && batch.finished == batch.jobs.size();
    guard.unlock();
    if (allDone) {
      h.batch.reset();
      for (auto& handle : h.allocHandles) h.freeHandles.push_back(std::move(handle));
      h.allocHandles.clear();
      return;
    }
  }
  // A failure or the time limit: the handles are looked at newest first.
  for (auto it = h.allocHandles.rbegin(); it != h.allocHandles.rend(); ++it) {
    Handle& handle = **it;
    if (!handle.WaitUntil(deadline)) {
      Reset();
      throw std::runtime_error("ThreadPool.Wait: Timeout!");
    }
    if (std::exception_ptr failure = handle.Exception()) {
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
  Publish(h);
  // The next fan-out gets drainers of its own; those still busy here keep
  // this batch (and the handles of their jobs) until they end.
  h.batch.reset();
  for (auto& handle : h.allocHandles) {
    // A handle whose job still runs stays with its job.
    if (handle->Done()) h.freeHandles.push_back(std::move(handle));
  }
  h.allocHandles.clear();
}

int ThreadPool::PendingCount() { return static_cast<int>(State().allocHandles.size()); }

}  // namespace TambleEngine::Utility
