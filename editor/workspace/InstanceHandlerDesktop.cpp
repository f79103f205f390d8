/*
 * Turns mouse input into a wanted position, rotation or scale for the selected instance.
 * UpdateCall reads the current input type and starts one routine for it, but only while no other
 * routine runs. The routine then repeats once per frame, measures the pointer or the wheel, and
 * hands full values, not differences, to SetPosition, SetRotation or SetScale. The move, rotate
 * and scale routines stop their own action when their input or the selection is gone, which frees
 * UpdateCall to start another.
 */
#include "editor/workspace/InstanceHandlerDesktop.h"

#include <cmath>
#include <stdexcept>

#include "editor/workspace/GameObjectValues.h"
#include "editor/workspace/InstanceInfoBar.h"
#include "editor/workspace/InstanceManipulation.h"
#include "level/Instance.h"
#include "platform/engine/Transform.h"
#include "platform/render/Camera.h"
#include "shell/input/InputHandler.h"

namespace TambleEngine::GraphicalInterface::Editor {
namespace {

using FrameInputType = InputHandler::FrameInputType;
using Platform::Engine::NextFrame;

// Move and rotate last only while both hold: something is selected, and the input type is still
// the one that started them.
bool StillOn(FrameInputType type) {
  return InstanceHandler::CurrentInstance() && InputHandler::CurrentFrameInputType() == type;
}

// Zero counts as positive, so an axis at zero still has a direction to grow in.
float SignOf(float value) { return value < 0 ? -1.0f : 1.0f; }

}  // namespace

void InstanceHandlerDesktop::UpdateCall() {
  if (!InputHandler::Instance() || Locked() || LockedGestures() || ActionRoutineRunning()) return;
  switch (InputHandler::CurrentFrameInputType()) {
    case FrameInputType::One: StartAction(MoveInput(), ActionType::Moving); break;
    case FrameInputType::RightMouse:
      // Rotation asks for permission before it starts; a refused move or scale is turned away
      // later, inside SetPosition or SetScale.
      if (CanRotateCurrent()) StartAction(RotateInput(), ActionType::Rotating);
      break;
    case FrameInputType::Scroll: StartAction(ScaleInput(), ActionType::Scaling); break;
    default: break;
  }
}

InstanceHandler::Routine InstanceHandlerDesktop::MoveInput() {
  const Platform::Engine::Vec3 startWorld = Manipulation::PointerInWorld();
  const Platform::Engine::Vec3 startPosition = currentTransform ? currentTransform->LocalPosition() : WantedPosition();
  while (true) {
    if (!StillOn(FrameInputType::One)) {
      StopCurrentAction();
      co_return;
    }
    // Both start points stay fixed for the whole drag, so the position depends on where the
    // pointer is now and no rounding adds up over the frames.
    SetPosition(Manipulation::Moved(startPosition, startWorld, Manipulation::PointerInWorld()));
    co_await NextFrame();
  }
}

InstanceHandler::Routine InstanceHandlerDesktop::RotateInput() {
  // The centre is taken once, so the turn does not wobble as the instance eases.
  Platform::Engine::Vec3 centre;
  if (const Platform::Render::Camera* camera = InputHandler::CurrentWorldCamera(); camera && CurrentInstance()) {
    const Platform::Engine::Vec3 world = GameObjectValues::PositionOf(*CurrentInstance()->GetGameObject());
    const auto screen = camera->WorldToScreenPoint({world.x, world.y, world.z});
    centre = {screen.x, screen.y, 0};
  }
  const auto pointer = [] {
    const auto p = InputHandler::CurrentPosition();
    return Platform::Engine::Vec3{p.x, p.y, 0};
  };
  const Platform::Engine::Vec3 startDirection = Manipulation::Direction(centre, pointer());
  const Platform::Engine::Vec3 startRotation =
      currentTransform ? currentTransform->LocalEulerAngles() : WantedRotation();
  while (true) {
    if (!StillOn(FrameInputType::RightMouse)) {
      StopCurrentAction();
      co_return;
    }
    const float a = Manipulation::SignedAngle(startDirection, Manipulation::Direction(centre, pointer()));
    // Only z turns. With a start of 30 and an angle of 15 the wanted z is 45, while the info bar
    // gets the 15 of this gesture.
    SetRotation({startRotation.x, startRotation.y, startRotation.z + a});
    InstanceInfoBar::SetRotationAngle(a, true);
    co_await NextFrame();
  }
}

InstanceHandler::Routine InstanceHandlerDesktop::ScaleInput() {
  // The running triple adds up past the limits, so scrolling back first
  // spends what went beyond them.
  Platform::Engine::Vec3 t = currentTransform ? currentTransform->LocalScale() : WantedScale();
  while (true) {
    if (!CurrentInstance() || !InputHandler::IsInputting()) {
      StopCurrentAction();
      co_return;
    }
    const float delta = InputHandler::GetDeltaScroll() * scaleSpeed;
    // The sign makes the wheel change the size and not the raw number: a delta of 0.1 takes 2 to
    // 2.1, and a mirrored -2 to -2.1.
    t = {t.x + delta * SignOf(t.x), t.y + delta * SignOf(t.y), 1};
    SetScale(t, true);
    co_await NextFrame();
  }
}

InstanceHandler::Routine InstanceHandlerDesktop::TransformInput() {
  throw std::logic_error("InstanceHandlerDesktop.TransformInput: not implemented");
}

}  // namespace TambleEngine::GraphicalInterface::Editor
