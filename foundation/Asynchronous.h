// Waiting for an asynchronous task with a time limit, as the cloud
// transfers do. The wait runs on the caller's side, as a routine on the
// engine's scheduler (main thread): it looks at the task every 17 ms of
// real time (at most once a frame) and holds no thread while it waits. The
// caller gets a new task that ends with the awaited one's result, with its
// failure, or, when more than the limit has passed at a look, with
// "SafeStartTask" holding a nested "Timeout". The awaited task is not
// cancelled.
//
// Start the wait on the main thread. The new task is completed by the
// frames: read it from a routine (wait until it is ready) or once it is
// ready. Blocking the main thread on it would wait for ever.
#pragma once

#include <chrono>
#include <exception>
#include <functional>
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

  // Real seconds between two looks at the task: 16.666668 ms rounded to
  // whole milliseconds.
  static constexpr double pollInterval = 0.017;

  template <class T>
  static std::future<T> AwaitTaskCatchException(std::future<T> task, float timeoutSeconds);

private:
  // Starts the waiting routine: `ready` is asked at each look; `deliver`
  // runs once it answers yes, `fail` with the time-out (or a broken task).
  static void StartAwait(std::function<bool()> ready, std::function<void()> deliver,
                         std::function<void(std::exception_ptr)> fail, float timeoutSeconds);
  static std::exception_ptr TimeoutFailure();
};

template <class T>
std::future<T> Asynchronous::AwaitTaskCatchException(std::future<T> task, float timeoutSeconds) {
  struct Await {
    std::future<T> task;
    std::promise<T> result;
  };
  auto await = std::make_shared<Await>(Await{std::move(task), {}});
  std::future<T> result = await->result.get_future();
  if (!await->task.valid()) {
    await->result.set_exception(std::make_exception_ptr(std::future_error(std::future_errc::no_state)));
    return result;
  }
  const auto ready = [await] { return await->task.wait_for(std::chrono::seconds(0)) == std::future_status::ready; };
  const auto deliver = [await] {
    try {
      if constexpr (std::is_void_v<T>) {
        await->task.get();
        await->result.set_value();
      } else {
        await->result.set_value(await->task.get());
      }
    } catch (...) {
      await->result.set_exception(std::current_exception());
    }
  };
  const auto fail = [await](std::exception_ptr failure) { await->result.set_exception(std::move(failure)); };
  StartAwait(ready, deliver, fail, timeoutSeconds);
  return result;
}

}  // namespace TambleEngine::Utility
