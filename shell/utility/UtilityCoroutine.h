// The routine services of the UI utility. A safe start wraps the routine in
// RunThrowingIterator: an exception inside it becomes one fatal report
// (quitting) and ends it, and after a fatal error it does no more work.
// Routines on the utility host (isScenePersistent false, and every delayed
// Invoke) end at every scene load; those on the persistent host do not.
// Main thread only.
#pragma once

#include <functional>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"
#include "shell/utility/Utility.h"

namespace TambleEngine::GraphicalInterface {

class Utility::Coroutine {
public:
  // Real seconds per frame that budgeted routines share.
  static constexpr double targetFrameRate = 0.1;

  // None, with a logged error, when a host is missing or the routine is
  // empty. The routine's first step runs inside the call; co_await the
  // handle to wait for its end.
  static Platform::Engine::RoutineHandle SafeStartCoroutine(Platform::Engine::Routine routine, bool isScenePersistent,
                                                           bool targetFrameRate = false);
  // The same on a given component, so that the routine stops with it.
  static Platform::Engine::RoutineHandle SafeStartCoroutine(Platform::Engine::Component& host,
                                                           Platform::Engine::Routine routine, bool targetFrameRate);
  // Without the wrapper: an exception ends the routine through the engine's
  // log, and it goes on after a fatal error.
  static Platform::Engine::RoutineHandle UnsafeStartCoroutine(Platform::Engine::Routine routine, bool isScenePersistent);
  static void StopCoroutine(const Platform::Engine::RoutineHandle& handle, bool isScenePersistent);

  // The wrapper. With targetFrameRate, steps that only wait for the next
  // frame run on within the same frame until the shared budget is used up.
  static Platform::Engine::Routine RunThrowingIterator(Platform::Engine::Routine routine, bool targetFrameRate);
  // All steps at once, ignoring the waits; nothing after a fatal error.
  static void ExecuteIEnumeratorSingleFrame(Platform::Engine::Routine routine);

  // Runs the action once after that many seconds of game time, or frames
  // (0: inside the call). None before TryInitialize. Ends with a scene load.
  static Platform::Engine::RoutineHandle Invoke(ActionDelegate action, float delayTime);
  static Platform::Engine::RoutineHandle Invoke(ActionDelegate action, int delayFrames);
  // Runs it in the next UtilityUpdate; survives scene loads.
  static void InvokeInNextUpdate(ActionDelegate action);
  static void RegisterUpdate(ActionDelegate action);
  static void UnregisterUpdate(const ActionDelegate& action);
  // An action that, each time it runs, schedules `action` after `delay` seconds.
  static ActionDelegate AddDelayOnAction(ActionDelegate action, float delay);

  // The typewriter: shows `text` one character per `displayTime` seconds of
  // game time through `label` (called with the whole text shown so far);
  // with useRichText a tag and what it encloses appear at once.
  using TextLabel = std::function<void(const std::string&)>;
  static Platform::Engine::Routine DisplayTextContinuouslyIE(std::string text, float displayTime, TextLabel label,
                                                             bool useRichText);

  // True once more than targetFrameRate seconds of real time have passed
  // since the first check in this frame.
  static bool YieldTime();

  class Request;
};

// A work queue drained at the end of frames, within three quarters of the
// target frame time less what the frame's updates took, but at least one
// action per frame while work is queued. Its worker ends after `timeout`
// seconds without work and starts again with the next Enqueue.
class Utility::Coroutine::Request {
public:
  static constexpr double timeout = 5.0;

  static void Enqueue(ActionDelegate action, bool first);
  static std::size_t QueuedCount();
  static bool IsWorking();
};

}  // namespace TambleEngine::GraphicalInterface
