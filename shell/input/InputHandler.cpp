/*
 * Turns the platform's touches, mouse and wheel into one input snapshot per frame and answers
 * queries about it. Each update first keeps the old snapshot as the last one, then gathers
 * touches, classifies the frame, derives distances and deltas, and finally runs the gesture
 * detectors on the finished result. State that must outlive a handler, such as injected touches
 * and the camera source, sits in one class-wide object, while the snapshots and detectors belong
 * to the live handler. Most accessors dereference that handler directly, so initialisation has to
 * come first.
 */
#include "shell/input/InputHandler.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <utility>

#include "foundation/Debug.h"
#include "foundation/Profiler.h"
#include "platform/engine/Clock.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/World.h"
#include "platform/render/Camera.h"
#include "platform/ui/Screen.h"
#include "shell/utility/Utility.h"

namespace TambleEngine::GraphicalInterface {
namespace {

using Platform::Engine::Handle;
using Platform::Engine::SceneObject;
using Platform::UI::Input;
using Platform::UI::TouchPhase;
using Platform::UI::Vector2;
using Platform::UI::Vector3;

// Class-wide state: the live handler, injected touches, and the one list
// handed out as each frame's touches.
struct HandlerState {
  Handle<InputHandler> instance;
  std::vector<std::shared_ptr<InputHandler::TouchWrapper>> customTouchList;
  // Refilled by every GetTouches call, so a pointer to it shows the newest touches and not those
  // of the frame in which it was obtained.
  InputHandler::TouchList returnTouches;
  InputHandler::WorldCameraSource worldCamera;
};

HandlerState& State() {
  // Built on first use, so touches and a camera source can be registered before any handler
  // exists.
  static HandlerState state;
  return state;
}

// Has no test for a missing handler; callers that may run before Initialize or after UnInitialize
// must check the instance themselves, as UpdateCall does.
InputHandler& Live() { return *State().instance.Get(); }

const Platform::Render::Camera* WorldCamera() {
  const auto& source = State().worldCamera;
  return source ? source() : nullptr;
}

float Length(Vector2 v) { return std::hypot(v.x, v.y); }

bool Finished(TouchPhase phase) { return phase == TouchPhase::Ended || phase == TouchPhase::Canceled; }

}  // namespace

InputHandler::FrameInput InputHandler::FrameInput::DeepCopy(const FrameInput& toCopy) {
  FrameInput copy = toCopy;
  // The pointer leads to the shared list, which the next GetTouches overwrites. Dropping it keeps
  // an old snapshot from passing off new touches as its own.
  copy.touches = nullptr;
  return copy;
}

void InputHandler::SetWorldCameraSource(WorldCameraSource source) { State().worldCamera = std::move(source); }
const Platform::Render::Camera* InputHandler::CurrentWorldCamera() { return WorldCamera(); }

// --- Life cycle ---

void InputHandler::Initialize() {
  HandlerState& s = State();
  if (s.instance) {
    Debug::LogError(std::string(className) +
                    ": Instance already exists, something went wrong when trying to un-initialize. Or was never called.");
  } else {
    SceneObject* object = SceneObject::Create(objectName);
    s.instance = &object->AddComponent<InputHandler>();
  }
  // Reached with an existing handler too: after the error is logged, that handler is set up again
  // and not replaced.
  InputHandler& handler = Live();
  handler.currControllerType = Input::MousePresent() ? ControllerType::Desktop : ControllerType::Touch;
  const TouchList* touches = handler.GetTouches();
  // Seeds both snapshots with the same position, so the first update has no jump to measure.
  // Without a touch the last known position stays.
  handler.currentInput.currentPosition = touches ? touches->front().position : handler.lastInput.currentPosition;
  handler.lastInput = FrameInput::DeepCopy(handler.currentInput);
  Utility::DestroyChildren(handler.GetSceneObject());
  handler.AddDetectors();
}

void InputHandler::AddDetectors() {
  // A repeated initialisation replaces the detectors instead of stacking them.
  for (InputAction::BaseInputAction* old : GetSceneObject().GetComponents<InputAction::BaseInputAction>()) {
    // Destroying a detector clears its subscribers, so after a repeated initialisation they have
    // to subscribe again, and references to the old detectors are dead.
    Platform::Engine::World::DestroyImmediate(old);
  }
  SceneObject& object = GetSceneObject();
  clickDown = &object.AddComponent<InputAction::ClickDown>();
  quickTap = &object.AddComponent<InputAction::FastClick>();
  normalTap = &object.AddComponent<InputAction::FastClick>();
  doubleClick = &object.AddComponent<InputAction::DoubleClick>();
  clickUp = &object.AddComponent<InputAction::ClickUp>();
  drag = &object.AddComponent<InputAction::Drag>();
  // Both taps allow 0.3 s and differ in slide: on a screen 2000 pixels high, 40 pixels for the
  // quick one and 200 for the normal one. A release that passes the quick test passes the normal
  // one as well.
  quickTap->Set(0.3f, 0.02f);
  normalTap->Set(0.3f, 0.1f);
}

void InputHandler::UnInitialize() {
  HandlerState& s = State();
  if (InputHandler* handler = s.instance.Get()) {
    // Takes the whole object, detectors included. Injected touches and the camera source stay
    // registered for a later handler.
    Platform::Engine::World::DestroyImmediate(&handler->GetSceneObject());
  }
  s.instance = {};
  s.returnTouches.clear();
}

void InputHandler::UpdateCall() {
  if (InputHandler* handler = State().instance.Get()) handler->TakeSnapshot();
}

// --- The snapshot ---

const InputHandler::TouchList* InputHandler::GetTouches() {
  TouchList& touches = State().returnTouches;
  touches.clear();
  if (currControllerType == ControllerType::Touch) {
    for (const Touch& touch : Input::Touches()) {
      // A finger counts as gone in the very frame it lifts, so it no longer adds to the touch
      // count.
      if (!Finished(touch.phase)) touches.push_back(touch);
    }
  } else if (Input::GetMouseButton(0) || Input::GetMouseButton(1)) {
    Touch mouse;
    mouse.fingerId = desktopDefaultFingerID;
    mouse.position = Input::MousePosition();
    mouse.deltaTime = static_cast<float>(Platform::Engine::Clock::UnscaledDeltaTime());
    // The last known position is where the previous press ended: a press
    // that starts elsewhere has not moved yet, or every click would count
    // as a drag across the screen.
    const bool pressedNow = Input::GetMouseButtonDown(0) || Input::GetMouseButtonDown(1);
    mouse.deltaPosition = pressedNow ? Vector2{} : mouse.position - lastInput.currentPosition;
    mouse.tapCount = 1;
    const Vector2 d = mouse.deltaPosition;
    if (Input::GetMouseButtonDown(0)) {
      mouse.phase = TouchPhase::Began;
    } else if (Input::GetMouseButtonUp(0)) {
      mouse.phase = TouchPhase::Ended;
    } else if (d.x * d.x + d.y * d.y > 1.0f) {
      // The squared length is compared, so the pointer must move more than one pixel: (1, 0) gives
      // 1 and stays Stationary, (1, 1) gives 2 and is Moved.
      mouse.phase = TouchPhase::Moved;
    } else {
      mouse.phase = TouchPhase::Stationary;
    }
    touches.push_back(mouse);
  }
  // Injected touches go last, so a real touch stays at the front and supplies the frame's
  // position. They are copied anew on each call, whatever their phase.
  for (const auto& custom : State().customTouchList) touches.push_back(custom->touch);
  // Null stands for no touch; a non-null result has at least one entry, so callers may use front()
  // right away.
  return touches.empty() ? nullptr : &touches;
}

void InputHandler::TakeSnapshot() {
  Profiler::BeginSample("Deep Copy");
  // Has to precede GetTouches, which measures the mouse movement against the last snapshot's
  // position.
  lastInput = FrameInput::DeepCopy(currentInput);
  Profiler::EndSample();

  Profiler::BeginSample("Get frame inputs");
  Profiler::BeginSample("Handle input cases");
  // A mouse that comes or goes (or a run that turns into a touch device) changes how the frame is read.
  currControllerType = Input::MousePresent() ? ControllerType::Desktop : ControllerType::Touch;
  const TouchList* touches = GetTouches();
  currentInput.touches = touches;
  const int n = touches ? static_cast<int>(touches->size()) : 0;
  const bool desktop = currControllerType == ControllerType::Desktop;
  FrameInputType kind = FrameInputType::None;
  // The order of the tests decides: exactly two touches win even over a held right button, three
  // or more count as One, and the wheel is looked at only when nothing touches.
  if (n == 2) {
    kind = FrameInputType::Two;
  } else if (desktop && Input::GetMouseButton(1)) {
    kind = FrameInputType::RightMouse;
  } else if (n >= 1) {
    kind = FrameInputType::One;
  } else if (Input::MouseScrollDelta().y != 0.0f) {
    kind = FrameInputType::Scroll;
  }
  currentInput.inputType = kind;
  // Without a touch the old position stays. Tap detectors rely on this: when a finger lifts, its
  // touch is already filtered out, and they read where it was last held.
  if (n >= 1) currentInput.currentPosition = touches->front().position;
  currentInput.touchCount = n;
  Profiler::EndSample();

  Profiler::BeginSample("Get distance");
  if (kind == FrameInputType::Scroll) {
    lastScrollTime = FrameClock();
  } else if (kind == FrameInputType::Two) {
    const Vector2 a = ScreenToViewport((*touches)[0].position);
    const Vector2 b = ScreenToViewport((*touches)[1].position);
    // Viewport units, so the value does not depend on pixel count. A gap growing from 0.20 to 0.26
    // gives a delta of 0.06; the first two-touch frame has nothing to compare with and gives 0.
    currentInput.touchDistance = Length(a - b);
    currentInput.doubleTouchDelta =
        lastInput.inputType == FrameInputType::Two ? currentInput.touchDistance - lastInput.touchDistance : 0.0f;
  } else if (kind == FrameInputType::One) {
    currentInput.deltaMousePos = ScreenToWorld(currentInput.currentPosition) - ScreenToWorld(lastInput.currentPosition);
  }
  Profiler::EndSample();

  currentInput.fingerIDList.clear();
  if (touches) {
    bool inside = true;
    const float width = static_cast<float>(Platform::UI::Screen::Width());
    const float height = static_cast<float>(Platform::UI::Screen::Height());
    for (const Touch& touch : *touches) {
      currentInput.fingerIDList.push_back(touch.fingerId);
      inside = inside && IsInsideScreen(touch.position);
      // Each touch adds its own path as a share of the screen: 108 pixels across a width of 1080
      // add 0.1. The sum runs on until SetAccumulatedMoveDistance changes it.
      accumulatedDistance += Length({touch.deltaPosition.x / width, touch.deltaPosition.y / height});
    }
    currentInput.inputInsideScreen = inside;
    // When a touch starts or the kind changes, the deltas above would span from an unrelated
    // earlier position, so they are zeroed for this frame.
    if (kind != lastInput.inputType) {
      currentInput.doubleTouchDelta = 0.0f;
      currentInput.deltaMousePos = {};
    }
  }
  // The wheel counts as movement too: an axis value of 0.1 adds 10.
  if (desktop) accumulatedDistance += std::fabs(GetDeltaScroll()) * 100.0f;
  Profiler::EndSample();

  Profiler::BeginSample("Update calls");
  // Runs last because the detectors read the position and input types set above. Within a frame,
  // press subscribers are called before those of taps and releases, and drags come last.
  for (InputAction::BaseInputAction* detector : {static_cast<InputAction::BaseInputAction*>(clickDown),
                                                 static_cast<InputAction::BaseInputAction*>(quickTap),
                                                 static_cast<InputAction::BaseInputAction*>(normalTap),
                                                 static_cast<InputAction::BaseInputAction*>(doubleClick),
                                                 static_cast<InputAction::BaseInputAction*>(clickUp),
                                                 static_cast<InputAction::BaseInputAction*>(drag)}) {
    if (detector) detector->UpdateCall();
  }
  Profiler::EndSample();
}

// --- Accessors ---

InputHandler* InputHandler::Instance() { return State().instance.Get(); }
const InputHandler::FrameInput& InputHandler::CurrentInput() { return Live().currentInput; }
const InputHandler::FrameInput& InputHandler::LastInput() { return Live().lastInput; }
InputHandler::ControllerType InputHandler::CurrentControllerType() { return Live().currControllerType; }

Vector3 InputHandler::CurrentPosition() {
  const Vector2 p = CurrentInput().currentPosition;
  return {p.x, p.y, 0.0f};
}

float InputHandler::AccumulatedMoveDistance() { return Live().accumulatedDistance; }
void InputHandler::SetAccumulatedMoveDistance(float distance) { Live().accumulatedDistance = distance; }

bool InputHandler::GetTouchByFingerID(int fingerID, Touch& touch, bool throwError) {
  if (const TouchList* touches = Touches()) {
    const auto found = std::find_if(touches->begin(), touches->end(),
                                    [fingerID](const Touch& t) { return t.fingerId == fingerID; });
    if (found != touches->end()) {
      touch = *found;
      return true;
    }
  }
  // A miss overwrites the caller's touch with a default one, so no earlier content is mistaken for
  // a result.
  touch = Touch{};
  if (throwError) Debug::LogError(std::string(className) + ": Couldn't find touch by index.");
  return false;
}

Vector3 InputHandler::GetTouchPositionByFingerID(int fingerID) {
  Touch touch;
  if (GetTouchByFingerID(fingerID, touch, false)) return {touch.position.x, touch.position.y, 0.0f};
  // The lowest float in all three coordinates marks an unknown finger; test for it before
  // calculating with the position.
  const float lowest = std::numeric_limits<float>::lowest();
  return {lowest, lowest, lowest};
}

bool InputHandler::IsInputting() {
  const InputHandler& handler = Live();
  if (handler.currentInput.inputType != FrameInputType::None) return true;
  // Wheel steps arrive with empty frames between them, so on desktop a scroll at 5.0 s still
  // counts as input until 5.2 s.
  return handler.currControllerType == ControllerType::Desktop && handler.lastScrollTime + 0.2f > FrameClock();
}

bool InputHandler::IsInsideScreen(Vector2 p) {
  // The lower edges belong to the screen, the upper ones do not: with a width of 1080, x = 0 is
  // inside and x = 1080 is outside.
  return p.x >= 0.0f && p.y >= 0.0f && p.x < static_cast<float>(Platform::UI::Screen::Width()) &&
         p.y < static_cast<float>(Platform::UI::Screen::Height());
}

float InputHandler::GetDeltaScroll() {
  // On touch the change in the gap between two fingers stands in for the wheel, positive as they
  // spread.
  if (CurrentControllerType() == ControllerType::Touch) return CurrentInput().doubleTouchDelta;
  return -Input::GetAxis("Mouse ScrollWheel");
}

Vector2 InputHandler::GetDeltaMousePosClamped() {
  const Vector2 d = CurrentInput().deltaMousePos;
  // Each axis is limited by itself, so a large move can change direction: (100, 10) becomes (50,
  // 10).
  return {std::clamp(d.x, -50.0f, 50.0f), std::clamp(d.y, -50.0f, 50.0f)};
}

InputAction::ClickDown& InputHandler::ClickDown() { return *Live().clickDown; }
InputAction::ClickUp& InputHandler::ClickUp() { return *Live().clickUp; }
InputAction::DoubleClick& InputHandler::DoubleClick() { return *Live().doubleClick; }
InputAction::FastClick& InputHandler::QuickTap() { return *Live().quickTap; }
InputAction::FastClick& InputHandler::NormalTap() { return *Live().normalTap; }
InputAction::Drag& InputHandler::Drag() { return *Live().drag; }

void InputHandler::SubscribeCustomTouch(std::shared_ptr<TouchWrapper> touchWrapper) {
  // A wrapper added twice yields two touches per frame, and each unsubscribe removes one entry.
  // The list shares ownership, so the wrapper lives at least until it is removed.
  if (touchWrapper) State().customTouchList.push_back(std::move(touchWrapper));
}

void InputHandler::UnsubscribeCustomTouch(const std::shared_ptr<TouchWrapper>& touchWrapper) {
  auto& list = State().customTouchList;
  const auto found = std::find(list.begin(), list.end(), touchWrapper);
  if (found != list.end()) list.erase(found);
}

// --- Conversions ---

Vector2 InputHandler::ScreenToViewport(Vector2 screen) {
  if (const Platform::Render::Camera* camera = WorldCamera()) {
    const Platform::Render::Vector3 v = camera->ScreenToViewportPoint({screen.x, screen.y, 0.0f});
    return {v.x, v.y};
  }
  const float width = static_cast<float>(Platform::UI::Screen::Width());
  const float height = static_cast<float>(Platform::UI::Screen::Height());
  // Without a camera the share of the screen is used: 540 of 1080 gives 0.5. A side of zero gives
  // 0 and avoids the division.
  return {width > 0 ? screen.x / width : 0.0f, height > 0 ? screen.y / height : 0.0f};
}

Vector2 InputHandler::ScreenToWorld(Vector2 screen) {
  if (const Platform::Render::Camera* camera = WorldCamera()) {
    const Platform::Render::Vector3 w = camera->ScreenToWorldPoint({screen.x, screen.y, 0.0f});
    return {w.x, w.y};
  }
  // Without a camera the result stays in screen pixels, and so do the move deltas built from it.
  return screen;
}

// The tap detectors and the scroll grace period all read this one clock, so their times can be
// compared.
float InputHandler::FrameClock() { return static_cast<float>(Platform::Engine::Clock::UnscaledTime()); }

}  // namespace TambleEngine::GraphicalInterface
