// Waiting for an asynchronous task with a time limit, as the cloud
// transfers do. The wait runs on the system thread pool and the caller gets
// a new task that ends with the awaited one's result, with its failure, or,
// when the limit passes first, with "SafeStartTask" holding a nested
// "Timeout". The awaited task is not cancelled.
//
// The awaited task should come from a promise: a std::async task blocks
// the pool thread that lets go of it until it has ended.
#pragma once

#include "foundation/SystemThreadPool.h"

#include <chrono>
#include <future>
#include <memory>
#include <stdexcept>
#include <type_traits>
#include <utility>

namespace TambleEngine::Utility {

class Asynchronous {
public:
  // The nested reason of a "SafeStartTask" failure when the limit passed.
  class TimeoutException : public std::runtime_error {
  public:
    TimeoutException() : std::runtime_error("Timeout") {}
  };

  template <class T>
  static std::future<T> AwaitTaskCatchException(std::future<T> task, float timeoutSeconds);

private:
  [[noreturn]] static void ThrowTimeout();
};

template <class T>
std::future<T> Asynchronous::AwaitTaskCatchException(std::future<T> task, float timeoutSeconds) {
  struct Await {
    std::future<T> task;
    std::promise<T> result;
  };
  auto await = std::make_shared<Await>(Await{std::move(task), {}});
  std::future<T> result = await->result.get_future();
  SystemThreadPool::Queue([await, timeoutSeconds] {
    try {
      if (!await->task.valid()) throw std::future_error(std::future_errc::no_state);
      const auto limit = std::chrono::duration<double>(timeoutSeconds > 0 ? timeoutSeconds : 0);
      if (await->task.wait_for(limit) == std::future_status::timeout) ThrowTimeout();
      if constexpr (std::is_void_v<T>) {
        await->task.get();
        await->result.set_value();
      } else {
        await->result.set_value(await->task.get());
      }
    } catch (...) {
      await->result.set_exception(std::current_exception());
    }
  });
  return result;
}

}  // namespace TambleEngine::Utility
