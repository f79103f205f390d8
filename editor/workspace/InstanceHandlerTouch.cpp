/*
 * Turns finger input into changes of the selected instance. UpdateCall counts the fingers and
 * starts a move for one or a rotation for two, and a second finger can take over from a running
 * move. It also stores the finger distance and scale that ScaleInput measures against, while
 * RotateInput stores the direction that TransformInput measures against. The routines run once per
 * frame and mostly end through TryGoIdle when their fingers or the selection are gone.
 */
#include "editor/workspace/InstanceHandlerTouch.h"

#include <cmath>
#include <limits>

#include "editor/workspace/GameObjectValues.h"
#include "editor/workspace/InstanceInfoBar.h"
#include "editor/workspace/InstanceManipulation.h"
#include "level/Instance.h"
#include "platform/engine/Clock.h"
#include "platform/engine/Transform.h"
#include "shell/input/InputHandler.h"

namespace TambleEngine::GraphicalInterface::Editor {
namespace {

using Manipulation::Direction;
using Manipulation::SignedAngle;
using Platform::Engine::NextFrame;

float Now() { return static_cast<float>(Platform::Engine::Clock::Time()); }

// The count from the last input, compared with the current count to notice a finger going down or
// up.
int LastTouchCount() { return InputHandler::LastInput().touchCount; }

// Only the returned flag matters here; the touch that is filled in is dropped.
bool IsDown(int fingerId) {
  InputHandler::Touch touch;
  return InputHandler::GetTouchByFingerID(fingerId, touch, false);
}

// The id of the last touch in the list that is not `other`; -1 when none.
int LastTouchOtherThan(int other) {
  int found = -1;
  if (const auto* touches = InputHandler::Touches()) {
    for (const auto& touch : *touches) {
      if (touch.fingerId != other) found = touch.fingerId;
    }
  }
  return found;
}

// Puts the touch in the z = 0 plane, so directions between two fingers have no depth part.
Platform::Engine::Vec3 PositionOf(int fingerId) {
  const auto p = InputHandler::GetTouchPositionByFingerID(fingerId);
  return {p.x, p.y, 0};
}

}  // namespace

void InstanceHandlerTouch::UpdateCall() {
  if (!InputHandler::Instance() || Locked() || LockedGestures()) return;
  const ActionType current = CurrentActionType();
  // A rotation runs undisturbed.
  if (current != ActionType::None && current != ActionType::Moving && current != ActionType::IDLE) return;
  const int touches = InputHandler::TouchCount();
  if (touches == 1) {
    // A move already running keeps its start points; starting it again each frame would reset
    // them.
    if (current == ActionType::Moving) return;
    StopCurrentAction();
    StartAction(MoveInput(), ActionType::Moving);
  } else if (touches == 2 && CanRotateCurrent()) {
    StopCurrentAction();
    // The start values are taken only on the change to two fingers. Taking them again while both
    // stay down would make the scale ratio start over from 1.
    if (LastTouchCount() != 2) {
      startDoubleTouchDistance = InputHandler::TouchDistance();
      if (currentTransform) startScale = currentTransform->LocalScale();
    }
    StartAction(RotateInput(), ActionType::Rotating);
  }
}

InstanceHandler::Routine InstanceHandlerTouch::MoveInput() {
  // The count is checked first because the code below reads the front of the touch list without a
  // test.
  if (InputHandler::TouchCount() != 1) {
    StopCurrentAction();
    co_return;
  }
  const Platform::Engine::Vec3 startWorld = Manipulation::PointerInWorld();
  const Platform::Engine::Vec3 startPosition = currentTransform ? currentTransform->LocalPosition() : WantedPosition();
  const int fingerId = InputHandler::Touches()->front().fingerId;
  while (true) {
    // A different finger ends the move even when the count is still one, because the start points
    // belong to the finger that began it.
    if (!CurrentInstance() || InputHandler::TouchCount() != 1 ||
        InputHandler::Touches()->front().fingerId != fingerId) {
      TryGoIdle();
      co_return;
    }
    SetPosition(Manipulation::Moved(startPosition, startWorld, Manipulation::PointerInWorld()));
    co_await NextFrame();
  }
}

InstanceHandler::Routine InstanceHandlerTouch::RotateInput() {
  if (InputHandler::TouchCount() < 2) {
    StopCurrentAction();
    co_return;
  }
  int first = -1;
  int second = -1;
  Platform::Engine::Vec3 startEuler;
  Platform::Engine::Vec3 previous;
  float pairSum = 0;
  float gestureSum = 0;
  float deactivationTime = std::numeric_limits<float>::max();
  bool takeStart = true;
  while (true) {
    if (!CurrentInstance()) co_return;
    const int touches = InputHandler::TouchCount();
    // Going from two fingers to one sets a deadline 0.3 seconds ahead. A second finger before then
    // lifts the deadline again in the next line; otherwise the rotation ends when it passes.
    if (touches == 1 && LastTouchCount() >= 2) deactivationTime = Now() + rotationHoldTime;
    if (touches > 1) deactivationTime = std::numeric_limits<float>::max();
    if (touches == 0 || Now() >= deactivationTime) {
      TryGoIdle();
      co_return;
    }
    if (touches >= 2) {
      if (!takeStart && LastTouchCount() > 0) {
        // A finger put down again pairs with the one that stayed.
        if (!IsDown(first)) first = LastTouchOtherThan(second);
        if (!IsDown(second)) second = LastTouchOtherThan(first);
      } else if (LastTouchCount() == 0) {
        takeStart = true;
      }
      if (takeStart) {
        const auto& list = *InputHandler::Touches();
        first = list[0].fingerId;
        second = list[1].fingerId;
        // The starting direction is also the previous one, so the first frame of a pair adds no
        // turn and the selection does not jump.
        previous = Direction(PositionOf(second), PositionOf(first));
        startDoubleVector = previous;
        startEuler = currentTransform ? currentTransform->LocalEulerAngles() : WantedRotation();
        pairSum = 0;
        takeStart = false;
      }
      const Platform::Engine::Vec3 d = Direction(PositionOf(second), PositionOf(first));
      // The gain applies to each frame's step, so a finger turn of 10 adds 13.5 to the rotation.
      const float a = SignedAngle(previous, d) * rotationGain;
      pairSum += a;
      SetRotation({startEuler.x, startEuler.y, startEuler.z + pairSum});
      previous = d;
      // Unlike pairSum, this sum is not reset when a new start is taken, so the info bar shows the
      // turn of the whole gesture.
      gestureSum += a;
      InstanceInfoBar::SetRotationAngle(gestureSum, false);
    }
    co_await NextFrame();
  }
}

InstanceHandler::Routine InstanceHandlerTouch::ScaleInput() {
  while (true) {
    if (!CurrentInstance() || InputHandler::TouchCount() != 2) {
      TryGoIdle();
      co_return;
    }
    const float distance = InputHandler::TouchDistance();
    // A frame without a finger distance leaves the size as it is.
    if (startDoubleTouchDistance > 0 && distance > 0) {
      const float f = distance / startDoubleTouchDistance;
      // The ratio is applied to the scale stored at the start, not to the current one. Fingers
      // going from 100 to 150 apart give 1.5, so a start scale of 2 becomes 3.
      SetScale({startScale.x * f, startScale.y * f, 1}, true);
    }
    co_await NextFrame();
  }
}

InstanceHandler::Routine InstanceHandlerTouch::TransformInput() {
  const Platform::Engine::Vec3 startRotation =
      currentTransform ? currentTransform->LocalEulerAngles() : WantedRotation();
  float previousDistance = InputHandler::TouchDistance();
  while (true) {
    if (!CurrentInstance() || InputHandler::TouchCount() != 2) {
      TryGoIdle();
      co_return;
    }
    const auto& list = *InputHandler::Touches();
    const Platform::Engine::Vec3 d = Direction(PositionOf(list[1].fingerId), PositionOf(list[0].fingerId));
    // The turn is measured from the stored two-finger direction and without rotationGain, so it
    // follows the fingers one to one.
    SetRotation({startRotation.x, startRotation.y, startRotation.z + SignedAngle(startDoubleVector, d)});
    const float distance = InputHandler::TouchDistance();
    if (distance > 0) {
      const float f = 1.0f + (distance - previousDistance) / distance;
      const Platform::Engine::Vec3 scale = GameObjectValues::ScaleOf(*CurrentInstance()->GetGameObject());
      // Here the factor covers one step and multiplies the scale the object has now, so
      // previousDistance has to move along. A step from 80 to 100 gives 1 + 20 / 100 = 1.2.
      SetScale({f * scale.x, f * scale.y, 1}, true);
      previousDistance = distance;
    }
    co_await NextFrame();
  }
}

}  // namespace TambleEngine::GraphicalInterface::Editor
