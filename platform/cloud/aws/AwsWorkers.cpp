/*
 * Runs queued work on a fixed set of threads that sleep until work arrives or the pool stops.
 * Posted work is called once, by Loop with a connection or with null once the pool is stopping.
 * Running work is finished before the destructor cancels the rest.
 */
#include "platform/cloud/aws/AwsWorkers.h"

namespace Platform::Cloud::Aws {

AwsWorkers::AwsWorkers(int count) {
  // At least one thread, since without any the queue would never be served.
  for (int i = 0; i < std::max(count, 1); ++i) threads_.emplace_back([this] { Loop(); });
}

AwsWorkers::~AwsWorkers() {
  std::deque<Work> left;
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    left.swap(work_);
  }
  wake_.notify_all();
  for (auto& thread : threads_) thread.join();
  for (auto& work : left) work(nullptr);
}

void AwsWorkers::Post(Work work) {
  {
    std::lock_guard lock(mutex_);
    if (!stopping_) {
      work_.push_back(std::move(work));
      work = nullptr;
    }
  }
  if (work) {
    work(nullptr);
    return;
  }
  wake_.notify_one();
}

void AwsWorkers::Loop() {
  HttpConnection connection;
  for (;;) {
    Work work;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !work_.empty(); });
      if (stopping_) return;
      work = std::move(work_.front());
      work_.pop_front();
    }
    work(&connection);
  }
}

}  // namespace Platform::Cloud::Aws
