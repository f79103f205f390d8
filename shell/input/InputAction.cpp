/*
 * Decides frame by frame whether a press, release, tap, double click or drag has happened, and
 * tells the subscribers. The click detectors share one path: test the frame, store the pointer
 * position, fire. Each drag checker instead steps through a small state machine. Position and time
 * come from the input handler, so its snapshot must be taken before the detectors run.
 */
#include "shell/input/InputAction.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "foundation/Debug.h"
#include "platform/ui/Input.h"
#include "platform/ui/Screen.h"
#include "shell/input/InputHandler.h"

namespace TambleEngine::GraphicalInterface {
namespace {

using Platform::UI::Input;
using Platform::UI::Vector2;

bool PrimaryWentDown() { return Input::GetMouseButtonDown(0) || Input::GetMouseButtonDown(1); }
bool PrimaryWentUp() { return Input::GetMouseButtonUp(0) || Input::GetMouseButtonUp(1); }

float Distance(Vector2 a, Vector2 b) { return std::hypot(a.x - b.x, a.y - b.y); }

Vector2 PointerPosition() {
  const Platform::UI::Vector3 p = InputHandler::CurrentPosition();
  return {p.x, p.y};
}

}  // namespace

void InputAction::BaseClickAction::UpdateCall() {
  if (!ShouldRunUpdate()) return;
  if (Get()) Invoke();
}

void InputAction::BaseClickAction::Invoke() {
  if (action.Empty()) return;
  // Stored before the call, so subscribers can already read the position that fired them.
  lastInputPosition = InputHandler::CurrentPosition();
  action.Invoke();
}

bool InputAction::ClickDown::Get() { return PrimaryWentDown(); }

bool InputAction::ClickUp::Get() { return PrimaryWentUp(); }

bool InputAction::FastClick::Get() {
  const float now = InputHandler::FrameClock();
  if (Input::GetMouseButtonDown(0)) {
    lastMouseTime = now;
    lastMouseDownPos = PointerPosition();
    return false;
  }
  if (!Input::GetMouseButtonUp(0)) return false;
  // With a threshold of 0.1 and a screen 2000 pixels high, the release must lie less than 200
  // pixels from the press.
  const float limit = distanceThreshold * static_cast<float>(Platform::UI::Screen::Height());
  return now < lastMouseTime + timeThreshold && Distance(lastMouseDownPos, PointerPosition()) < limit;
}

bool InputAction::DoubleClick::Get(float timeWindow) {
  if (!Input::GetMouseButtonUp(0)) return false;
  const float now = InputHandler::FrameClock();
  const Vector2 position = PointerPosition();
  const float side = static_cast<float>(std::max(Platform::UI::Screen::Width(), Platform::UI::Screen::Height()));
  // Timed from release to release. A second release that comes too late or too far away becomes
  // the new first one, while a hit clears the pair, so a third quick release starts over.
  if (hasClickedFirst && now - firstClickTime <= timeWindow && Distance(position, firstClickPos) < distanceThreshold * side) {
    hasClickedFirst = false;
    firstClickTime = 0.0f;
    const float infinity = std::numeric_limits<float>::infinity();
    firstClickPos = {infinity, infinity};
    return true;
  }
  hasClickedFirst = true;
  firstClickTime = now;
  firstClickPos = position;
  return false;
}

float InputAction::Drag::DragChecker::MovedDistance(Vector2 p) const {
  switch (axisIndex) {
    case Axis::X: return std::fabs(p.x - startInputPosition.x);
    case Axis::Y: return std::fabs(p.y - startInputPosition.y);
    case Axis::ALL: return Distance(p, startInputPosition);
  }
  Debug::LogError(std::string(className) + ": Unhandled switch state.");
  return 0.0f;
}

InputAction::Drag::DragState InputAction::Drag::DragChecker::Get() {
  using Type = InputHandler::FrameInputType;
  const Platform::UI::Vector3 screen = InputHandler::CurrentPosition();
  const Vector2 p = InputHandler::ScreenToViewport({screen.x, screen.y});
  const bool single = InputHandler::CurrentFrameInputType() == Type::One;
  DragState next = DragState::NONE;
  switch (lastState) {
    case DragState::NONE:
    case DragState::ENDED:
      if (single) {
        // A new single touch sets the origin. With a threshold of 0.02, a touch from x 0.50 stays
        // NONE at 0.51 and begins at 0.53.
        if (InputHandler::LastFrameInputType() != Type::One) startInputPosition = p;
        if (MovedDistance(p) > thresholdDist) next = DragState::BEGAN;
      }
      break;
    case DragState::BEGAN:
    // Once begun, distance no longer matters: the drag lasts until the frame stops being a single
    // touch, so a second finger ends it too.
    case DragState::DURING: next = single ? DragState::DURING : DragState::ENDED; break;
    default: Debug::LogError(std::string(className) + ": Unhandled state."); break;
  }
  // During the callbacks currState is already the new state, while lastState still holds the
  // previous one.
  currState = next;
  switch (next) {
    case DragState::BEGAN:
      // The begin step carries the first drag step with it, but only for
      // subscribers of the begin.
      if (!beginDragAction.Empty()) {
        beginDragAction.Invoke();
        dragAction.Invoke();
      }
      break;
    case DragState::DURING: dragAction.Invoke(); break;
    case DragState::NONE:
    case DragState::ENDED: idleAction.Invoke(); break;
  }
  lastState = next;
  return next;
}

}  // namespace TambleEngine::GraphicalInterface
