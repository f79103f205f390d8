// The records the event system hands to handlers: the base record (which
// event system, whether a handler used it) and the pointer record of one
// pointer (a touch or the mouse) with its press, drag and hover state.
#pragma once

#include "platform/engine/Object.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/RaycastResult.h"
#include "platform/ui/Vector.h"

#include <vector>

namespace Platform::UI {

class EventSystem;

class BaseEventData {
public:
  explicit BaseEventData(EventSystem* eventSystem = nullptr) : eventSystem_(eventSystem) {}
  virtual ~BaseEventData() = default;

  EventSystem* GetEventSystem() const { return eventSystem_; }
  bool Used() const { return used_; }
  void Use() { used_ = true; }
  void Reset() { used_ = false; }

private:
  EventSystem* eventSystem_;
  bool used_ = false;
};

enum class PointerButton { Left = 0, Right = 1, Middle = 2 };

class PointerEventData : public BaseEventData {
public:
  // The mouse's pointer id; touches use their finger ids (0 and up).
  static constexpr int kMousePointerId = -1;

  explicit PointerEventData(EventSystem* eventSystem = nullptr) : BaseEventData(eventSystem) {}

  int pointerId = kMousePointerId;
  PointerButton button = PointerButton::Left;
  Vector2 position;       // screen pixels, origin bottom-left
  Vector2 delta;          // since the last frame
  Vector2 pressPosition;  // where the press began
  Vector2 scrollDelta;    // wheel steps this frame, y positive away from the user
  double clickTime = 0;   // unscaled time of the last press
  int clickCount = 0;     // presses in a row on the same object, each within the click time of the last
  bool eligibleForClick = false;
  bool dragging = false;
  bool useDragThreshold = true;

  RaycastResult pointerCurrentRaycast;  // front-most hit this frame
  RaycastResult pointerPressRaycast;    // front-most hit at the press

  Engine::Handle<Engine::SceneObject> pointerEnter;     // the object hovered
  Engine::Handle<Engine::SceneObject> pointerPress;     // the object that took the press
  Engine::Handle<Engine::SceneObject> rawPointerPress;  // the object under the press, handler or not
  Engine::Handle<Engine::SceneObject> lastPress;        // the object that took the previous press
  Engine::Handle<Engine::SceneObject> pointerDrag;      // the object that takes the drag
  std::vector<Engine::Handle<Engine::SceneObject>> hovered;  // the hovered object and its ancestors with enter handlers

  bool IsPointerMoving() const { return delta.x * delta.x + delta.y * delta.y > 0.0f; }
  bool IsScrolling() const { return scrollDelta.x * scrollDelta.x + scrollDelta.y * scrollDelta.y > 0.0f; }
};

}  // namespace Platform::UI
