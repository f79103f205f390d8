/*
 * Keeps waiting jobs in a map ordered by due time, and a second map from id to due time so that a
 * job can be cancelled by its id alone. One thread, started by the first scheduled job, sleeps
 * until the front job is due, takes it out of both maps and runs it.
 */
#include "foundation/ThreadTimerScheduler.h"

namespace TambleEngine::Utility {

ThreadTimerScheduler::ThreadTimerScheduler(std::function<Clock::time_point()> clock) : manualClock(std::move(clock)) {}

ThreadTimerScheduler::~ThreadTimerScheduler() {
  {
    std::lock_guard guard(lock);
    // Jobs still waiting are dropped unrun; the join below lets one that is already running end
    // first.
    stopping = true;
  }
  changed.notify_all();
  if (thread.joinable()) thread.join();
}

TimerScheduler::Id ThreadTimerScheduler::Schedule(Clock::time_point due, std::function<void()> fire) {
  Id id = 0;
  {
    std::lock_guard guard(lock);
    id = nextId++;
    jobs.emplace(std::make_pair(due, id), std::move(fire));
    dueOf.emplace(id, due);
    if (!thread.joinable()) thread = std::thread([this] { Serve(); });
  }
  changed.notify_all();
  return id;
}

bool ThreadTimerScheduler::Cancel(Id id) {
  std::lock_guard guard(lock);
  const auto it = dueOf.find(id);
  // Serve takes a job out before it runs it, so a job that is running or has run is no longer
  // found.
  if (it == dueOf.end()) return false;
  jobs.erase(std::make_pair(it->second, id));
  dueOf.erase(it);
  return true;
}

void ThreadTimerScheduler::TimeMoved() {
  // Taking the lock orders this after the thread's last look at the clock,
  // so the wake-up cannot fall between that look and its sleep.
  { std::lock_guard guard(lock); }
  changed.notify_all();
}

void ThreadTimerScheduler::Serve() {
  std::unique_lock guard(lock);
  while (!stopping) {
    if (jobs.empty()) {
      changed.wait(guard);
      continue;
    }
    const auto next = jobs.begin();
    if (next->first.first > Now()) {
      if (manualClock) {
        changed.wait(guard);
      } else {
        changed.wait_until(guard, next->first.first);
      }
      continue;
    }
    std::function<void()> fire = std::move(next->second);
    dueOf.erase(next->first.second);
    jobs.erase(next);
    // Unlocked, so that the job may itself call Schedule or Cancel without a deadlock.
    guard.unlock();
    fire();
    fire = nullptr;
    guard.lock();
  }
}

}  // namespace TambleEngine::Utility
