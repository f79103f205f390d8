// Starting a routine on a component with fatal-error protection: an
// exception inside the routine is reported once as a fatal error and ends
// the routine, and after a fatal error no protected routine does more work.
//
// Routines here are step functions the engine resumes once per frame; the
// engine's routine host is reached through RoutineStarter, so this layer
// needs nothing of the engine's routine machinery.
#pragma once

#include <exception>
#include <functional>
#include <memory>

namespace TambleEngine {

class BehaviourExtensions {
public:
  // Runs the routine's next step; false once the routine has ended.
  using Routine = std::function<bool()>;
  // The engine's handle of a started routine.
  using RoutineHandle = std::shared_ptr<void>;
  // Starts a routine on one component, so that it stops with that component.
  using RoutineStarter = std::function<RoutineHandle(Routine)>;

  // The fatal-error front: how a caught exception is reported (quitting)
  // and whether a fatal error has occurred. Until one is set, exceptions
  // are logged as exceptions and none counts as having occurred.
  struct FatalErrorPath {
    std::function<void(std::exception_ptr)> report;
    std::function<bool()> occurred;
  };
  static void SetFatalErrorPath(FatalErrorPath path);

  // Starts the routine on the component, wrapped by RunThrowingIterator.
  static RoutineHandle SafeStartCoroutine(const RoutineStarter& component, Routine routine, bool targetFrameRate);

  // The protecting wrapper. With targetFrameRate the routine runs as many
  // steps per resumption as fit into the frame budget all budgeted routines
  // share; without, one step.
  static Routine RunThrowingIterator(Routine routine, bool targetFrameRate);

  // The frame budget: true once more than 0.1 s of real time has passed
  // since the first check in this frame.
  static bool YieldTime();

  // A wait for routines that lasts exactly one frame: the engine asks once
  // per frame whether to keep waiting; only the first answer is yes.
  class WaitOneFrame {
  public:
    bool KeepWaiting();

  private:
    bool wait = true;
  };
};

}  // namespace TambleEngine
