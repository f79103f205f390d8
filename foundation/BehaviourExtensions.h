// Starting a routine on a component with fatal-error protection: an
// exception inside the routine is reported once as a fatal error (quitting)
// and ends the routine, and after a fatal error no protected routine does
// more work. The UI utility's routine services start theirs through here.
// Main thread only.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"

namespace TambleEngine {

class BehaviourExtensions {
public:
  // Starts the routine on the component, so that it stops with that
  // component, wrapped by RunThrowingIterator. The routine's first step runs
  // inside the call.
  static Platform::Engine::RoutineHandle SafeStartCoroutine(Platform::Engine::Component& component,
                                                            Platform::Engine::Routine routine, bool targetFrameRate);

  // The protecting wrapper. With targetFrameRate, steps that only wait for
  // the next frame run on within the same frame until the frame budget that
  // all budgeted routines share is used up; other waits are kept.
  static Platform::Engine::Routine RunThrowingIterator(Platform::Engine::Routine routine, bool targetFrameRate);

  // The frame budget: true once more than 0.1 s of real time has passed
  // since the first check in this frame.
  static bool YieldTime();

  // A wait of exactly one frame: `co_await WaitOneFrame()` resumes in the
  // next frame. The engine asks once per frame whether to keep waiting,
  // from the frame of the await on; only the first answer is yes.
  class WaitOneFrame {
  public:
    bool KeepWaiting();
    Platform::Engine::Wait operator co_await();

  private:
    bool wait = true;
  };
};

}  // namespace TambleEngine
