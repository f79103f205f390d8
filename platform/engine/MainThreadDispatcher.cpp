#include "platform/engine/MainThreadDispatcher.h"

#include <deque>
#include <mutex>

#include "platform/engine/Log.h"

namespace Platform::Engine {
namespace {

struct Queue {
  std::mutex lock;
  std::deque<std::function<void()>> work;
};

Queue& State() {
  static Queue queue;
  return queue;
}

}  // namespace

void MainThreadDispatcher::Post(std::function<void()> work) {
  if (!work) return;
  Queue& q = State();
  std::lock_guard guard(q.lock);
  q.work.push_back(std::move(work));
}

int MainThreadDispatcher::RunPending() {
  Queue& q = State();
  {
    // Most frames post nothing: no batch is made for them.
    std::lock_guard guard(q.lock);
    if (q.work.empty()) return 0;
  }
  std::deque<std::function<void()>> batch;
  {
    std::lock_guard guard(q.lock);
    batch.swap(q.work);
  }
  int count = 0;
  for (auto& work : batch) {
    // One failing item must not drop the rest of the batch.
    try {
      work();
    } catch (const std::exception& e) {
      Log::WriteException(e);
    } catch (...) {
      Log::Write(Log::Type::Exception, "unknown exception in posted work");
    }
    ++count;
  }
  return count;
}

}  // namespace Platform::Engine
