/*
 * Runs queued jobs on detached threads that are started on demand and then kept for later jobs.
 * Queue adds a job and may start a thread; each thread loops in Serve, taking jobs from the front.
 * They share a PoolState, whose lock guards its other fields.
 */
#include "foundation/SystemThreadPool.h"

#include "foundation/Debug.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace TambleEngine::Utility {
namespace {

// Shared by the pool's threads, so that threads still busy when the program
// ends keep it alive after the pool itself is gone.
struct PoolState {
  std::mutex lock;
  std::condition_variable work;
  std::deque<std::function<void()>> jobs;
  int threads = 0;
  int idle = 0;
  bool stopping = false;
};

// An exception leaving a detached thread would end the program, so it is logged here.
void RunJob(const std::function<void()>& job) {
  try {
    job();
  } catch (const std::exception& error) {
    Debug::LogError(std::string("TambleEngine.Utility.SystemThreadPool.Queue: A job failed: ") + error.what());
  } catch (...) {
    Debug::LogError("TambleEngine.Utility.SystemThreadPool.Queue: A job failed.");
  }
}

void Serve(const std::shared_ptr<PoolState>& state) {
  std::unique_lock guard(state->lock);
  for (;;) {
    ++state->idle;
    state->work.wait(guard, [&] { return state->stopping || !state->jobs.empty(); });
    --state->idle;
    // Jobs still queued when the pool stops are dropped.
    if (state->stopping) return;
    std::function<void()> job = std::move(state->jobs.front());
    state->jobs.pop_front();
    guard.unlock();
    RunJob(job);
    // Destroys what the job captured while the lock is free, since such a destructor may itself
    // queue a job.
    job = nullptr;
    guard.lock();
  }
}

class Pool {
public:
  Pool() : state(std::make_shared<PoolState>()) {}
  ~Pool() {
    {
      std::lock_guard guard(state->lock);
      state->stopping = true;
    }
    state->work.notify_all();
  }

  void Queue(std::function<void()> job) {
    bool grow = false;
    {
      std::lock_guard guard(state->lock);
      state->jobs.push_back(std::move(job));
      // Jobs already queued take the idle threads first.
      grow = state->idle < static_cast<int>(state->jobs.size()) && state->threads < maxThreads;
      if (grow) ++state->threads;
    }
    if (grow) std::thread([shared = state] { Serve(shared); }).detach();
    // A new thread that is not waiting yet misses this, but finds the job when it checks the
    // queue.
    state->work.notify_one();
  }

  int ThreadCount() {
    std::lock_guard guard(state->lock);
    return state->threads;
  }

private:
  // hardware_concurrency may return 0, which gives 8; 4 processors give 16.
  const int maxThreads = std::max(8, 4 * static_cast<int>(std::thread::hardware_concurrency()));
  std::shared_ptr<PoolState> state;
};

Pool& Instance() {
  static Pool pool;
  return pool;
}

}  // namespace

void SystemThreadPool::Queue(std::function<void()> job) { Instance().Queue(std::move(job)); }

int SystemThreadPool::ThreadCount() { return Instance().ThreadCount(); }

}  // namespace TambleEngine::Utility
