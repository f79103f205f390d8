/*
 * Steps coroutines cooperatively on the calling thread. Starting one wraps it in a shared state,
 * appends that to the scheduler's list and runs its first step. When a coroutine suspends, its
 * wait is copied into its promise, and each later pass checks that wait and steps the routines
 * that are ready. A routine that ends resumes those waiting for it in the same call, while the
 * waiters of a stopped one are found by a later check. Finished entries leave the list only when
 * no pass is running, because passes walk it by index.
 */
#include "platform/engine/Routine.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/engine/Clock.h"
#include "platform/engine/Component.h"
#include "platform/engine/Log.h"

namespace Platform::Engine {

namespace detail {

// Shared by the scheduler, handles and waits, so it outlives the coroutine frame and can still
// answer whether the routine runs.
struct RoutineState {
  Routine routine;
  const Component* host = nullptr;  // null: belongs to no object
  bool running = true;
  // True while a step is on the call stack. It blocks re-entry and keeps Stop from destroying a
  // frame that is being executed.
  bool executing = false;
  std::int64_t suspendFrame = 0;
  bool suspendedInEndPass = false;
};

}  // namespace detail

namespace {

using detail::RoutineState;

// Time comparisons allow for the rounding of summed frame times.
constexpr double timeEpsilon = 1e-9;

struct Scheduler {
  std::vector<std::shared_ptr<RoutineState>> states;  // in start order
  bool inEndPass = false;
  // Number of passes on the call stack; entries are erased only at zero.
  int passDepth = 0;
};

Scheduler& State() {
  static Scheduler scheduler;
  return scheduler;
}

void LogRoutineException(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    Log::WriteException(e);
  } catch (...) {
    Log::Write(Log::Type::Exception, "unknown exception in a routine");
  }
}

void Release(RoutineState& state) {
  // Destroying the frame runs the destructors of its locals, which may start
  // or stop routines: take it out first.
  Routine frame = std::move(state.routine);
}

void Stop(RoutineState& state) {
  if (!state.running) return;
  state.running = false;
  // A routine that stops itself is only marked here; Resume frees its frame once the step has
  // returned.
  if (!state.executing) Release(state);
}

void ResumeWaitersOf(const RoutineState& finished);

void Resume(const std::shared_ptr<RoutineState>& state) {
  if (!state->running || state->executing) return;
  Scheduler& s = State();
  state->executing = true;
  bool more = false;
  std::exception_ptr error;
  try {
    more = state->routine.Step();
  } catch (...) {
    error = std::current_exception();
  }
  state->executing = false;
  if (!state->running) {  // stopped during its own step
    Release(*state);
    return;
  }
  if (more) {
    // Ready compares these two with the current frame and pass, so they must be recorded at each
    // suspension.
    state->suspendFrame = Clock::FrameCount();
    state->suspendedInEndPass = s.inEndPass;
    return;
  }
  // Cleared before the frame is destroyed, so a local's destructor that stops this routine again
  // returns at once.
  state->running = false;
  Release(*state);
  if (error) LogRoutineException(error);
  ResumeWaitersOf(*state);
}

bool Ready(RoutineState& state, bool endPass) {
  const Wait& wait = state.routine.PendingWait();
  // A routine suspended in frame 10 sees this as true from frame 11 on.
  const bool laterFrame = Clock::FrameCount() > state.suspendFrame;
  switch (wait.kind) {
    case Wait::Kind::NextFrame: return !endPass && laterFrame;
    // Suspended before the end pass of frame 10, it resumes in that pass. Suspended during it, it
    // waits for the end pass of frame 11, even if this pass reaches it again.
    case Wait::Kind::EndOfFrame: return endPass && (laterFrame || !state.suspendedInEndPass);
    // The tolerance matters when frame times are summed: 0.1 added ten times gives
    // 0.9999999999999999, which still satisfies a wait until 1.0.
    case Wait::Kind::GameSeconds: return !endPass && laterFrame && Clock::Time() + timeEpsilon >= wait.until;
    case Wait::Kind::RealSeconds:
      return !endPass && laterFrame && Clock::RealtimeSinceStartup() + timeEpsilon >= wait.until;
    case Wait::Kind::Predicate: return !endPass && laterFrame && (!wait.predicate || wait.predicate());
    // Has no frame or pass condition, so a waiter whose target was stopped goes on at the next
    // check in either pass.
    case Wait::Kind::Routine: return !wait.routine || !wait.routine->running;
  }
  return false;
}

void TryResume(const std::shared_ptr<RoutineState>& state, bool endPass) {
  if (!state->running || state->executing) return;
  bool ready = false;
  try {
    ready = Ready(*state, endPass);
  } catch (...) {  // a predicate that throws ends its routine like a step that throws
    Stop(*state);
    LogRoutineException(std::current_exception());
    return;
  }
  if (ready) Resume(state);
}

// Works through Resume, so chains unwind at once: if A waits for B and B for C, the end of C can
// finish B and then resume A. The size is read on every turn because a resumed routine may append
// new ones.
void ResumeWaitersOf(const RoutineState& finished) {
  Scheduler& s = State();
  for (std::size_t i = 0; i < s.states.size(); ++i) {
    const std::shared_ptr<RoutineState> waiter = s.states[i];
    if (!waiter->running || waiter->executing) continue;
    const Wait& wait = waiter->routine.PendingWait();
    if (wait.kind == Wait::Kind::Routine && wait.routine.get() == &finished) Resume(waiter);
  }
}

void RunPass(bool endPass) {
  Scheduler& s = State();
  s.inEndPass = endPass;
  ++s.passDepth;
  // Routines started during the pass have run their first step already.
  // Each state is held by value: a routine started by a resumed one grows
  // the list and may move it.
  const std::size_t count = s.states.size();
  for (std::size_t i = 0; i < count; ++i) {
    const std::shared_ptr<RoutineState> state = s.states[i];
    TryResume(state, endPass);
  }
  --s.passDepth;
  // Routines stepped outside a pass must not be recorded as suspended in the end pass.
  s.inEndPass = false;
  if (s.passDepth == 0) {
    std::erase_if(s.states, [](const auto& state) { return !state->running && !state->executing; });
  }
}

RoutineHandle StartState(Routine routine, const Component* host) {
  if (!routine.Valid()) return {};
  auto state = std::make_shared<RoutineState>();
  state->routine = std::move(routine);
  state->host = host;
  // Listed before its first step, so code run by that step can already count or stop it.
  State().states.push_back(state);
  Resume(state);
  return RoutineHandle(state);
}

}  // namespace

// --- Wait ---

bool Wait::await_ready() const noexcept { return kind == Kind::Routine && (!routine || !routine->running); }

void Wait::await_suspend(std::coroutine_handle<RoutinePromise> awaiting) const { awaiting.promise().wait = *this; }

Wait NextFrame() { return Wait{}; }

Wait EndOfFrame() {
  Wait wait;
  wait.kind = Wait::Kind::EndOfFrame;
  return wait;
}

Wait Seconds(double gameSeconds) {
  Wait wait;
  wait.kind = Wait::Kind::GameSeconds;
  // The deadline is fixed when Seconds is called, not when it is awaited: Seconds(0.5) at time 2.0
  // waits until 2.5.
  wait.until = Clock::Time() + gameSeconds;
  return wait;
}

Wait RealSeconds(double realSeconds) {
  Wait wait;
  wait.kind = Wait::Kind::RealSeconds;
  wait.until = Clock::RealtimeSinceStartup() + realSeconds;
  return wait;
}

Wait UntilPredicate(std::function<bool()> predicate) {
  Wait wait;
  wait.kind = Wait::Kind::Predicate;
  wait.predicate = std::move(predicate);
  return wait;
}

// --- Routine ---

Routine RoutinePromise::get_return_object() noexcept {
  return Routine(std::coroutine_handle<RoutinePromise>::from_promise(*this));
}

Routine::Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}

Routine& Routine::operator=(Routine&& other) noexcept {
  if (this != &other) {
    // The new handle is in place before the old frame is destroyed, since destructors of its
    // locals may run code that looks at this object.
    auto old = std::exchange(handle_, std::exchange(other.handle_, {}));
    if (old) old.destroy();
  }
  return *this;
}

Routine::~Routine() {
  // A nested routine is held by the awaiter inside its parent's frame, so destroying the outer
  // frame destroys the whole chain.
  if (handle_) handle_.destroy();
}

// Follows the child links to the frame that is actually suspended. Needs a non-empty handle.
std::coroutine_handle<RoutinePromise> Routine::Innermost() const {
  auto h = handle_;
  while (h.promise().child) h = h.promise().child;
  return h;
}

// Loops because one step may cross several frames. If A awaits B and B ends without waiting, B
// runs, then A continues, and the call returns when A next waits or ends.
bool Routine::Step() {
  if (Done()) return false;
  auto h = Innermost();
  h.resume();
  for (;;) {
    if (h.done()) {
      if (h == handle_) {
        if (auto error = std::exchange(h.promise().error, nullptr)) std::rethrow_exception(error);
        return false;
      }
      // A nested routine ended: its parent goes on in the same step and
      // picks up its exception, if any.
      auto parent = h.promise().parent;
      // Unlinked before the parent resumes: the parent destroys the child's frame as it goes on,
      // and a stale link would lead Innermost to it.
      parent.promise().child = nullptr;
      h = parent;
      h.resume();
      continue;
    }
    if (auto child = h.promise().child; child && !child.done()) {
      h = child;  // a nested routine was just awaited: its first step runs now
      h.resume();
      continue;
    }
    return true;
  }
}

const Wait& Routine::PendingWait() const {
  // Gives an empty routine a wait that can be returned by reference.
  static const Wait none;
  return handle_ ? Innermost().promise().wait : none;
}

// Only links the two frames; the loop in Step sees the new child and runs it.
void Routine::NestedAwaiter::await_suspend(std::coroutine_handle<RoutinePromise> parent) noexcept {
  parent.promise().child = child.handle_;
  child.handle_.promise().parent = parent;
}

void Routine::NestedAwaiter::await_resume() {
  // An empty routine counts as done, so awaiting it arrives here without a frame to ask.
  if (child.Valid()) {
    if (auto error = std::exchange(child.handle_.promise().error, nullptr)) std::rethrow_exception(error);
  }
}

// --- RoutineHandle ---

bool RoutineHandle::IsRunning() const { return state_ && state_->running; }

void RoutineHandle::Stop() const {
  if (state_) Platform::Engine::Stop(*state_);
}

// Awaiting an empty handle or an ended routine does not suspend, because await_ready is already
// true.
Wait RoutineHandle::operator co_await() const {
  Wait wait;
  wait.kind = Wait::Kind::Routine;
  wait.routine = state_;
  return wait;
}

// --- Routines ---

RoutineHandle Routines::Start(Routine routine) { return StartState(std::move(routine), nullptr); }

RoutineHandle Routines::Start(Routine routine, Component& host) {
  if (!host.GetSceneObject().ActiveInHierarchy()) {
    Log::Write(Log::Type::Error, "Platform.Engine.Routines.Start: Routine couldn't be started because the object (" +
                                     host.GetSceneObject().Name() + ") is inactive.");
    // The refused routine is destroyed without having run any of its body, since coroutines here
    // start suspended.
    return {};
  }
  return StartState(std::move(routine), &host);
}

void Routines::Stop(const RoutineHandle& handle) { handle.Stop(); }

void Routines::StopAll(const Component& host) {
  Scheduler& s = State();
  for (std::size_t i = 0; i < s.states.size(); ++i) {
    const std::shared_ptr<RoutineState> state = s.states[i];
    // The host serves only as an address to compare. Stopped entries stay listed until a later
    // cleanup.
    if (state->host == &host) Platform::Engine::Stop(*state);
  }
}

void Routines::StopAll() {
  Scheduler& s = State();
  // The size is read again on each turn, so routines started by destructors during this loop are
  // stopped too.
  for (std::size_t i = 0; i < s.states.size(); ++i) {
    const std::shared_ptr<RoutineState> state = s.states[i];
    Platform::Engine::Stop(*state);
  }
  // During a pass the list must not shrink, as RunPass indexes up to the count it took at its
  // start.
  if (s.passDepth == 0) {
    std::erase_if(s.states, [](const auto& state) { return !state->running && !state->executing; });
  }
}

std::size_t Routines::RunningCount() {
  const Scheduler& s = State();
  return static_cast<std::size_t>(std::count_if(s.states.begin(), s.states.end(), [](const auto& state) { return state->running; }));
}

void Routines::RunFramePass() { RunPass(false); }
void Routines::RunEndOfFramePass() { RunPass(true); }

}  // namespace Platform::Engine
