/*
 * Starts, stops and delays routines on the two utility hosts, types out text over time and drains
 * a queue of work at the end of frames. The delayed Invoke calls wrap their action in a small
 * routine and pass it through SafeStartCoroutine to the utility host, while the request worker
 * runs on the persistent host. The queue, the worker's state, the frame stamp and the update
 * callbacks live in the shared utility store, so the hosts must exist before a routine can start.
 */
#include "shell/utility/UtilityCoroutine.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <vector>

#include "foundation/BehaviourExtensions.h"
#include "foundation/Debug.h"
#include "foundation/ErrorExceptionInterface.h"
#include "platform/engine/Clock.h"
#include "shell/utility/UtilityActions.h"
#include "shell/utility/UtilityApplication.h"
#include "shell/utility/UtilityHosts.h"
#include "shell/detail/UtilityState.h"

namespace TambleEngine::GraphicalInterface {
namespace {

using namespace Platform::Engine;
using ErrorHandler::ErrorExceptionInterface;

constexpr int defaultFrameRate = 60;
constexpr double requestFrameShare = 0.75;

Component* Host(bool isScenePersistent) {
  if (isScenePersistent) return Utility::PersistentHost();
  return Utility::UtilityHost();
}

// Both hosts must be present, even for a routine that needs one of them.
bool HostsMissing() { return !Utility::UtilityHost() || !Utility::PersistentHost(); }

void ReportFatal(const std::exception* failure) { ErrorExceptionInterface::DoException(failure, true); }

Routine DelayedBySeconds(Utility::ActionDelegate action, double seconds) {
  co_await Seconds(seconds);
  action();
}

Routine DelayedByFrames(Utility::ActionDelegate action, int frames) {
  // With frames at 0 or below the loop never waits, and the action runs in the routine's first
  // step.
  for (int i = 0; i < frames; ++i) co_await NextFrame();
  action();
}

bool CanInvoke() {
  if (Utility::IsInitialized()) return true;
  Debug::LogError(std::string(Utility::className) + ": Tried invoking method before this was initialized.");
  return false;
}

// The characters of UTF-8 text, each as its whole byte sequence.
std::vector<std::string> Characters(const std::string& text) {
  std::vector<std::string> characters;
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    // The lead byte tells the length: 0x41 gives 1, 0xC3 gives 2, 0xE2 gives 3 and 0xF0 gives 4. A
    // continuation byte in lead position (0x80 to 0xBF) counts as a character of its own, so the
    // loop still moves forward.
    std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    // A sequence cut off by the end of the text takes the bytes that remain.
    length = std::min(length, text.size() - i);
    characters.push_back(text.substr(i, length));
    i += length;
  }
  return characters;
}

// A tag, what it encloses and its closing tag appear as one character.
void AppendTagRun(const std::vector<std::string>& characters, std::size_t& index, std::string& shown) {
  std::string run;
  int brackets = 0;
  while (index < characters.size()) {
    const std::string& character = characters[index++];
    shown += character;
    run += character;
    if (character == "<" || character == ">") ++brackets;
    // An opening and a closing tag hold four brackets between them, so "<b>hi</b>" ends at its
    // last character; "<br>" has no closing tag and is matched by its text. The index is the
    // caller's and ends up behind the run. Without either ending, the rest of the text is shown
    // and the error logged.
    if (brackets == 4 || run == "<br>") return;
  }
  Debug::LogError(std::string(Utility::className) +
                  ": Rich text was invalid, make sure all opening and closing brackets match.");
}

void StampFrameEnd() { detail::UtilityStore().frameEndTime = Clock::RealtimeSinceStartup(); }

Routine RequestWorkIE() {
  detail::UtilityState& s = detail::UtilityStore();
  double lastWork = Clock::RealtimeSinceStartup();
  for (;;) {
    if (Clock::RealtimeSinceStartup() - lastWork >= Utility::Coroutine::Request::timeout) {
      // Clearing the handle and the flag lets the next Enqueue start a new worker.
      s.requestWorker = {};
      s.requestWorking = false;
      co_return;
    }
    const double frameStart = Clock::RealtimeSinceStartup();
    co_await EndOfFrame();
    // lastWork stays as it was here, so empty frames add up towards the timeout.
    if (s.requestQueue.empty()) continue;
    const int rate = Utility::Application::TargetFrameRate() > 0 ? Utility::Application::TargetFrameRate() : defaultFrameRate;
    // The time from the worker's last wait to the late-update stamp is taken off the share. At 60
    // frames per second and 0.005 seconds of updates, 0.0125 - 0.005 leaves 0.0075; updates of
    // 0.02 seconds leave 0, and the do loop then runs a single action.
    const double budget = std::max(0.0, requestFrameShare / rate - (s.frameEndTime - frameStart));
    const double loopStart = Clock::RealtimeSinceStartup();
    do {
      // The action leaves the queue before it runs, so it may call Enqueue itself: popping
      // afterwards could remove an entry it had just put at the front.
      const Utility::ActionDelegate action = std::move(s.requestQueue.front());
      s.requestQueue.pop_front();
      action();
    } while (Clock::RealtimeSinceStartup() - loopStart < budget && !s.requestQueue.empty());
    lastWork = Clock::RealtimeSinceStartup();
  }
}

}  // namespace

RoutineHandle Utility::Coroutine::SafeStartCoroutine(Routine routine, bool isScenePersistent, bool atTargetFrameRate) {
  Component* host = Host(isScenePersistent);
  if (HostsMissing() || !routine.Valid()) {
    Debug::LogError(std::string(className) + ".SafeStartCoroutine: Null!");
    return {};
  }
  return SafeStartCoroutine(*host, std::move(routine), atTargetFrameRate);
}

RoutineHandle Utility::Coroutine::SafeStartCoroutine(Component& host, Routine routine, bool atTargetFrameRate) {
  return BehaviourExtensions::SafeStartCoroutine(host, std::move(routine), atTargetFrameRate);
}

RoutineHandle Utility::Coroutine::UnsafeStartCoroutine(Routine routine, bool isScenePersistent) {
  Component* host = Host(isScenePersistent);
  if (HostsMissing() || !routine.Valid()) {
    Debug::LogError(std::string(className) + ".UnsafeStartCoroutine: Null!");
    return {};
  }
  return host->StartRoutine(std::move(routine));
}

void Utility::Coroutine::StopCoroutine(const RoutineHandle& handle, bool isScenePersistent) {
  if (!handle || !UtilityHost()) return;
  // The flag must be the one the routine was started with, since the stop goes to that host alone.
  if (Component* host = Host(isScenePersistent)) host->StopRoutine(handle);
}

Routine Utility::Coroutine::RunThrowingIterator(Routine routine, bool atTargetFrameRate) {
  return BehaviourExtensions::RunThrowingIterator(std::move(routine), atTargetFrameRate);
}

void Utility::Coroutine::ExecuteIEnumeratorSingleFrame(Routine routine) {
  if (ErrorExceptionInterface::FatalExceptionOccurred()) return;
  try {
    // Steps until the routine reports its end, so a routine that loops for ever would never return
    // from here.
    while (routine.Step()) {
    }
  } catch (const std::exception& failure) {
    ReportFatal(&failure);
  } catch (...) {
    const std::runtime_error unknown("Unknown exception in a routine.");
    ReportFatal(&unknown);
  }
}

// The type of the delay picks the overload: Invoke(action, 1.0f) waits one second, Invoke(action,
// 1) one frame. A double fits both equally and does not compile.
RoutineHandle Utility::Coroutine::Invoke(ActionDelegate action, float delayTime) {
  if (!CanInvoke()) return {};
  return SafeStartCoroutine(DelayedBySeconds(std::move(action), delayTime), false, false);
}

RoutineHandle Utility::Coroutine::Invoke(ActionDelegate action, int delayFrames) {
  if (!CanInvoke()) return {};
  return SafeStartCoroutine(DelayedByFrames(std::move(action), delayFrames), false, false);
}

// Unlike Invoke this makes no initialization check and gives no handle; the action simply waits in
// the store's list.
void Utility::Coroutine::InvokeInNextUpdate(ActionDelegate action) {
  detail::UtilityStore().nextUpdateActions.push_back(std::move(action));
}

void Utility::Coroutine::RegisterUpdate(ActionDelegate action) { detail::UtilityStore().updateCallbacks.Add(std::move(action)); }

void Utility::Coroutine::UnregisterUpdate(const ActionDelegate& action) { detail::UtilityStore().updateCallbacks.Remove(action); }

Utility::ActionDelegate Utility::Coroutine::AddDelayOnAction(ActionDelegate action, float delay) {
  // Each run passes a copy of the action, so the result can be called repeatedly. The handle from
  // Invoke is dropped, so callers cannot stop a scheduled run through it.
  return [action = std::move(action), delay] { Invoke(action, delay); };
}

Routine Utility::Coroutine::DisplayTextContinuouslyIE(std::string text, float displayTime, TextLabel label, bool useRichText) {
  std::string shown;
  if (label) label(shown);
  std::size_t index = 0;
  double accumulated = 0.0;
  const std::vector<std::string> characters = Characters(text);
  for (;;) {
    // Tested before the next letters are due, so the routine ends one wait after the full text was
    // shown.
    if (index >= characters.size()) co_return;
    // Without a positive time per letter the whole text shows at once.
    const double due = displayTime > 0 ? std::floor(accumulated / displayTime) : static_cast<double>(characters.size());
    for (double k = 0; k < due && index < characters.size(); ++k) {
      // Each letter or tag run pays one displayTime and the remainder carries over: with 0.05 per
      // letter and a frame of 0.12 seconds, two letters appear and 0.02 stays for the next frame.
      accumulated -= displayTime;
      if (useRichText && characters[index] == "<") {
        AppendTagRun(characters, index, shown);
      } else {
        shown += characters[index++];
      }
    }
    if (label) label(shown);
    accumulated += Clock::DeltaTime();
    co_await EndOfFrame();
  }
}

bool Utility::Coroutine::YieldTime() { return BehaviourExtensions::YieldTime(); }

void Utility::Coroutine::Request::Enqueue(ActionDelegate action, bool first) {
  detail::UtilityState& s = detail::UtilityStore();
  // The stamp is registered once for all workers; a second registration would run it again each
  // frame.
  if (!s.frameEndStampRegistered) {
    s.frameEndStampRegistered = true;
    Actions::RegisterAction(Actions::VoidActionType::AfterFrame, ActionDelegate(StampFrameEnd), true);
  }
  if (first) {
    s.requestQueue.push_front(std::move(action));
  } else {
    s.requestQueue.push_back(std::move(action));
  }
  if (s.requestWorking) return;
  s.requestWorking = true;
  s.requestWorker = SafeStartCoroutine(RequestWorkIE(), true, false);
  // When the start fails, for instance for want of a host, the action stays queued and the cleared
  // flag lets the next Enqueue try again.
  if (!s.requestWorker) s.requestWorking = false;
}

std::size_t Utility::Coroutine::Request::QueuedCount() { return detail::UtilityStore().requestQueue.size(); }

bool Utility::Coroutine::Request::IsWorking() { return detail::UtilityStore().requestWorking; }

}  // namespace TambleEngine::GraphicalInterface
