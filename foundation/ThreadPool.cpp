#include "foundation/ThreadPool.h"

#include "foundation/SystemThreadPool.h"

#include <stdexcept>
#include <vector>

namespace TambleEngine::Utility {
namespace {

struct Handles {
  std::vector<std::shared_ptr<ThreadPool::Handle>> freeHandles;
  std::vector<std::shared_ptr<ThreadPool::Handle>> allocHandles;
};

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

void ThreadPool::Handle::Run() {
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
  {
    // Moved, so that this thread keeps no share in the failure: the waiter
    // may read and release it as soon as the lock is free.
    std::lock_guard guard(lock);
    exception = std::move(failure);
    done.store(true);
  }
  ended.notify_all();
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
  SystemThreadPool::Queue([job = std::move(handle)] { job->Run(); });
}

void ThreadPool::Wait(float timeoutSeconds) {
  const auto deadline =
      std::chrono::steady_clock::now() +
      std::chrono::duration_cast<std::chrono::steady_clock::duration>(
          std::chrono::duration<double>(timeoutSeconds > 0 ? timeoutSeconds : 0));
  Handles& h = State();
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
  for (auto& handle : h.allocHandles) {
    // A handle whose job still runs stays with its job.
    if (handle->Done()) h.freeHandles.push_back(std::move(handle));
  }
  h.allocHandles.clear();
}

int ThreadPool::PendingCount() { return static_cast<int>(State().allocHandles.size()); }

}  // namespace TambleEngine::Utility
