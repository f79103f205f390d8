// Routines: C++20 coroutines resumed by the frame driver once per frame.
//
//   Routine Blink(SceneObject& light) {
//     for (int i = 0; i < 3; ++i) {
//       light.SetActive(!light.ActiveSelf());
//       co_await Seconds(0.5);          // scaled game time
//     }
//     co_await Other();                 // runs Other() as part of this routine
//   }
//   RoutineHandle h = component.StartRoutine(Blink(light));
//
// A routine's first step runs inside StartRoutine. Waits: NextFrame() (resumes
// after Update of the next frame), EndOfFrame() (after rendering of this
// frame), Seconds(s) and RealSeconds(s) (first frame at or past the time),
// Until(predicate) (checked once a frame from the next frame on), a
// RoutineHandle (when that routine has ended or was stopped), and a Routine
// value (nested: its first step runs at once; its exception propagates into
// the awaiting routine). Coroutine parameters are copied into the routine:
// pass values or handles, not references to temporaries.
//
// GCC 12 destroys a lambda or a braced temporary written inside a co_await
// expression twice. Name it first:
//   auto loaded = [&] { return operation->IsDone(); };
//   co_await Until(loaded);
// Until refuses a temporary predicate for that reason.
#pragma once

#include <coroutine>
#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <type_traits>

namespace Platform::Engine {

class Component;
class Routine;
struct RoutinePromise;

namespace detail {
struct RoutineState;
}

// What a suspended routine waits for. Awaitable, and copyable so that a
// routine driving another one by hand can wait for the same thing.
class Wait {
public:
  enum class Kind { NextFrame, EndOfFrame, GameSeconds, RealSeconds, Predicate, Routine };

  Wait() = default;  // not an aggregate: see the note on GCC 12 above

  Kind kind = Kind::NextFrame;
  double until = 0.0;                                // GameSeconds, RealSeconds: absolute clock reading
  std::function<bool()> predicate;                   // Predicate
  std::shared_ptr<detail::RoutineState> routine;     // Routine

  bool await_ready() const noexcept;
  void await_suspend(std::coroutine_handle<RoutinePromise> awaiting) const;
  void await_resume() const noexcept {}
};

Wait NextFrame();
Wait EndOfFrame();
Wait Seconds(double gameSeconds);
Wait RealSeconds(double realSeconds);
Wait UntilPredicate(std::function<bool()> predicate);
// The predicate must be a named object (see the note on GCC 12 above).
template <class Predicate>
  requires std::is_lvalue_reference_v<Predicate>
Wait Until(Predicate&& predicate) {
  return UntilPredicate(std::function<bool()>(predicate));
}

struct RoutinePromise {
  Wait wait;
  std::exception_ptr error;
  std::coroutine_handle<RoutinePromise> parent;
  std::coroutine_handle<RoutinePromise> child;

  Routine get_return_object() noexcept;
  std::suspend_always initial_suspend() noexcept { return {}; }
  std::suspend_always final_suspend() noexcept { return {}; }
  void return_void() noexcept {}
  void unhandled_exception() noexcept { error = std::current_exception(); }
};

// Owns one coroutine frame. Move-only; destroying it stops the routine.
class Routine {
public:
  using promise_type = RoutinePromise;

  Routine() = default;
  explicit Routine(std::coroutine_handle<RoutinePromise> handle) : handle_(handle) {}
  Routine(Routine&& other) noexcept;
  Routine& operator=(Routine&& other) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

  bool Valid() const { return static_cast<bool>(handle_); }
  bool Done() const { return !handle_ || handle_.done(); }

  // Runs the routine (its innermost nested routine) up to its next wait.
  // Returns false once it has ended; rethrows what it threw. For schedulers
  // and for routines that drive another one by hand.
  bool Step();
  // The wait the routine is suspended on after the last Step.
  const Wait& PendingWait() const;

  // co_await std::move(child) or co_await Child(): runs it as part of this one.
  struct NestedAwaiter;
  NestedAwaiter operator co_await() &&;

private:
  std::coroutine_handle<RoutinePromise> Innermost() const;
  std::coroutine_handle<RoutinePromise> handle_;
};

struct Routine::NestedAwaiter {
  Routine child;
  bool await_ready() const noexcept { return child.Done(); }
  void await_suspend(std::coroutine_handle<RoutinePromise> parent) noexcept;
  void await_resume();
};

inline Routine::NestedAwaiter Routine::operator co_await() && { return NestedAwaiter{std::move(*this)}; }

// Names a started routine. Awaitable: resumes the awaiting routine when this
// one has ended or was stopped.
class RoutineHandle {
public:
  RoutineHandle() = default;
  explicit RoutineHandle(std::shared_ptr<detail::RoutineState> state) : state_(std::move(state)) {}

  bool IsRunning() const;
  void Stop() const;
  explicit operator bool() const { return state_ != nullptr; }
  Wait operator co_await() const;
  friend bool operator==(const RoutineHandle& a, const RoutineHandle& b) { return a.state_ == b.state_; }

private:
  friend class Routines;
  std::shared_ptr<detail::RoutineState> state_;
};

// The scheduler. Main thread only.
class Routines {
public:
  // A routine that belongs to no object: it runs until it ends or is stopped
  // through its handle, across scene loads.
  static RoutineHandle Start(Routine routine);
  // A routine hosted by a component: also stopped when the host is destroyed
  // or its object is deactivated. Refused (empty handle, logged error) when
  // the host's object is inactive.
  static RoutineHandle Start(Routine routine, Component& host);
  static void Stop(const RoutineHandle& handle);
  static void StopAll(const Component& host);
  // Every routine (shutdown, tests).
  static void StopAll();
  static std::size_t RunningCount();

  // Called by the frame driver: after Update, and after rendering.
  static void RunFramePass();
  static void RunEndOfFramePass();
};

}  // namespace Platform::Engine
