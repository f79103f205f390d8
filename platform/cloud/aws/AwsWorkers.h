// The wire client's small pool of worker threads, each with its own
// connection (kept open between requests). Work runs in arrival order on
// the first free worker; work still waiting when the pool stops is handed
// no connection, so that it can answer its caller as cancelled.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/cloud/aws/AwsHttp.h"

namespace Platform::Cloud::Aws {

class AwsWorkers {
public:
  // Runs with the worker's connection, or with none when cancelled.
  using Work = std::function<void(HttpConnection*)>;

  explicit AwsWorkers(int count);
  ~AwsWorkers();
  AwsWorkers(const AwsWorkers&) = delete;
  AwsWorkers& operator=(const AwsWorkers&) = delete;

  void Post(Work work);

private:
  void Loop();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Work> work_;
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace Platform::Cloud::Aws
