/*
 * Turns each frame's touches, or the mouse when there are none, into handler calls on scene
 * objects. For each pointer it raycasts for the front-most object, then updates hover, press, drag
 * and release in a fixed order. What must last between frames, such as the pressed object, drag
 * target and hover chain, lives in one PointerEventData per pointer id. Objects are kept there as
 * handles and looked up again when needed, since handlers run in between and may change the scene.
 */
#include "platform/ui/EventSystem.h"

#include "platform/engine/Clock.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/EventHandlers.h"
#include "platform/ui/ExecuteEvents.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/Input.h"
#include "platform/ui/internal/ActiveList.h"

#include <algorithm>
#include <cmath>

namespace Platform::UI {
namespace {

using Engine::SceneObject;
using Registry = internal::ActiveList<EventSystem>;

float Distance(Vector2 a, Vector2 b) {
  const Vector2 d = a - b;
  return std::sqrt(d.x * d.x + d.y * d.y);
}

bool Contains(const std::vector<SceneObject*>& chain, const SceneObject* object) {
  return std::find(chain.begin(), chain.end(), object) != chain.end();
}

}  // namespace

// Only the last system in the active list handles input; Process returns at once in the others.
EventSystem* EventSystem::Current() {
  const auto& systems = Registry::Items();
  return systems.empty() ? nullptr : systems.back();
}

void EventSystem::OnEnable() { Registry::Add(this); }

void EventSystem::OnDisable() { Registry::Remove(this); }

void EventSystem::Update() { Process(); }

void EventSystem::RaycastAll(const PointerEventData& eventData, std::vector<RaycastResult>& results) const {
  results.clear();
  for (const GraphicRaycaster* raycaster : GraphicRaycaster::ActiveRaycasters()) raycaster->Raycast(eventData, results);
  // The sort is stable, so hits that compare equal keep the order in which the raycasters added
  // them.
  std::stable_sort(results.begin(), results.end(), RaycastResult::FrontToBack);
}

void EventSystem::SetSelectedGameObject(SceneObject* selected, BaseEventData* eventData) {
  // A handler that selects again while a selection changes would recurse.
  if (selecting_ || selected_.Get() == selected) return;
  selecting_ = true;
  BaseEventData local(this);
  BaseEventData& data = eventData ? *eventData : local;
  SceneObject* previous = selected_.Get();
  // Stored before the handlers run, so one that asks for the selection during OnDeselect already
  // sees the new object. A nested call to select something else is dropped, not queued.
  selected_ = selected;
  ExecuteEvents::Execute<IDeselectHandler>(previous, [&](IDeselectHandler& h) { h.OnDeselect(data); });
  ExecuteEvents::Execute<ISelectHandler>(selected, [&](ISelectHandler& h) { h.OnSelect(data); });
  selecting_ = false;
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
  const PointerEventData* data = PointerData(pointerId);
  // An id never seen gives false, and so does a lifted finger, whose hover is cleared on release.
  return data && data->pointerEnter;
}

const PointerEventData* EventSystem::PointerData(int pointerId) const {
  const auto found = pointers_.find(pointerId);
  return found == pointers_.end() ? nullptr : found->second.get();
}

// Made on first use and then kept, so the last press and its time survive until the same id
// presses again, which multiple clicks rely on. The data sits behind a pointer, so references to
// it stay valid when the map grows.
PointerEventData& EventSystem::Pointer(int pointerId) {
  auto& slot = pointers_[pointerId];
  if (!slot) {
    slot = std::make_unique<PointerEventData>(this);
    slot->pointerId = pointerId;
  }
  return *slot;
}

void EventSystem::Process() {
  if (Current() != this) return;
  const std::vector<Touch>& touches = Input::Touches();
  if (!touches.empty()) {
    for (const Touch& touch : touches) {
      const bool released = touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled;
      ProcessPointer(Pointer(touch.fingerId), touch.position, touch.phase == TouchPhase::Began, released, false);
    }
    // While there is any touch the mouse is not processed, neither its buttons nor its wheel.
    return;
  }
  if (!Input::MousePresent()) return;
  PointerEventData& mouse = Pointer(PointerEventData::kMousePointerId);
  ProcessPointer(mouse, Input::MousePosition(), Input::GetMouseButtonDown(0), Input::GetMouseButtonUp(0), true);
  // Uses the raycast that ProcessPointer has just stored, so it must come after it.
  Scroll(mouse, mouse.pointerCurrentRaycast.Object());
}

void EventSystem::ProcessPointer(PointerEventData& data, Vector2 position, bool pressed, bool released, bool hovers) {
  data.Reset();
  data.button = PointerButton::Left;
  // A press may begin far from where this pointer was last seen. From (100, 100) to (500, 300)
  // would otherwise report a movement of (400, 200) that never took place.
  data.delta = pressed ? Vector2{} : position - data.position;
  data.position = position;
  data.scrollDelta = {};
  // The raycasters receive only the event data, so the position has to be set by now.
  RaycastAll(data, results_);
  data.pointerCurrentRaycast = results_.empty() ? RaycastResult{} : results_.front();
  SceneObject* over = data.pointerCurrentRaycast.Object();

  // The pointer comes onto what it is over before it presses there, and the
  // last drag step of a release frame comes before the release. A touch
  // hovers only while it is down.
  if (hovers || !released) UpdateHover(data, over);
  if (pressed) Press(data, over);
  if (!pressed) Drag(data);
  if (released) Release(data, over);
  if (released && !hovers) UpdateHover(data, nullptr);
}

// A press on anything but the selected object or its parts clears the selection. This runs before
// OnPointerDown, so a control that selects itself there keeps the selection.
void EventSystem::DeselectIfSelectionChanged(SceneObject* over, BaseEventData& data) {
  SceneObject* selectable = ExecuteEvents::GetEventHandler<ISelectHandler>(over);
  if (selectable != selected_.Get()) SetSelectedGameObject(nullptr, &data);
}

void EventSystem::Press(PointerEventData& data, SceneObject* over) {
  data.eligibleForClick = true;
  data.dragging = false;
  data.useDragThreshold = true;
  data.pressPosition = data.position;
  data.pointerPressRaycast = data.pointerCurrentRaycast;
  DeselectIfSelectionChanged(over, data);

  SceneObject* pressed =
      ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(over, [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
  // An object with only a click handler still becomes the pressed one, as Release needs it for the
  // click.
  if (!pressed) pressed = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over);

  const double now = Engine::Clock::UnscaledTime();
  // The time runs from the previous press, not the first, so quick presses on one object count 1,
  // 2, 3 and so on. Unscaled time keeps this independent of the game's time scale.
  if (pressed && pressed == data.lastPress.Get() && now - data.clickTime < kClickTime) {
    ++data.clickCount;
  } else {
    data.clickCount = 1;
  }
  data.clickTime = now;
  data.pointerPress = pressed;
  data.rawPointerPress = over;
  // Chosen once at the press, so the drag stays with this object after the pointer leaves it. Its
  // handler may clear useDragThreshold, set above, to start dragging at the first movement.
  data.pointerDrag = ExecuteEvents::GetEventHandler<IDragHandler>(over);
  ExecuteEvents::Execute<IInitializePotentialDragHandler>(
      data.pointerDrag.Get(), [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(data); });
}

void EventSystem::Release(PointerEventData& data, SceneObject* over) {
  SceneObject* pressed = data.pointerPress.Get();
  ExecuteEvents::Execute<IPointerUpHandler>(pressed, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
  SceneObject* clickHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over);
  // A click needs the release to lead to the same object as the press. Releasing over another
  // child of a button still counts, as the search goes up to the button.
  if (pressed && pressed == clickHandler && data.eligibleForClick) {
    ExecuteEvents::Execute<IPointerClickHandler>(pressed, [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
  }
  data.eligibleForClick = false;
  if (data.dragging) {
    ExecuteEvents::Execute<IEndDragHandler>(data.pointerDrag.Get(), [&](IEndDragHandler& h) { h.OnEndDrag(data); });
  }
  // If a drag took the press away this is empty, so the next press starts again at a count of 1.
  data.lastPress = data.pointerPress;
  data.pointerPress = {};
  data.rawPointerPress = {};
  data.pointerDrag = {};
  data.dragging = false;
}

void EventSystem::Drag(PointerEventData& data) {
  SceneObject* target = data.pointerDrag.Get();
  if (!target || !data.IsPointerMoving()) return;
  // The distance is measured from the press position, not from the last frame, so slow movement
  // adds up. With a threshold of 10, going from (0, 0) to (6, 8) is exactly 10 and starts the
  // drag.
  if (!data.dragging &&
      (!data.useDragThreshold || Distance(data.pressPosition, data.position) >= static_cast<float>(dragThreshold_))) {
    ExecuteEvents::Execute<IBeginDragHandler>(target, [&](IBeginDragHandler& h) { h.OnBeginDrag(data); });
    data.dragging = true;
  }
  if (!data.dragging) return;
  // When the drag belongs to another object, as with a button inside a scroll view, the pressed
  // one gets its pointer-up now and no click later. An object that takes both keeps its press.
  if (data.pointerPress.Get() != data.pointerDrag.Get()) {
    ExecuteEvents::Execute<IPointerUpHandler>(data.pointerPress.Get(), [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
    data.eligibleForClick = false;
    data.pointerPress = {};
    data.rawPointerPress = {};
  }
  ExecuteEvents::Execute<IDragHandler>(data.pointerDrag.Get(), [&](IDragHandler& h) { h.OnDrag(data); });
}

void EventSystem::UpdateHover(PointerEventData& data, SceneObject* over) {
  // A null object goes on, so that everything still hovered gets its exit.
  if (over && data.pointerEnter.Get() == over) return;
  std::vector<SceneObject*> chain;
  // Hover covers the object and all its ancestors. Moving between two buttons in one panel exits
  // the first and enters the second, while the panel gets neither call.
  for (SceneObject* object = over; object; object = object->Parent()) chain.push_back(object);
  // Leaves first, as they were entered last.
  for (const auto& hovered : data.hovered) {
    SceneObject* object = hovered.Get();
    if (object && !Contains(chain, object)) {
      ExecuteEvents::Execute<IPointerExitHandler>(object, [&](IPointerExitHandler& h) { h.OnPointerExit(data); });
    }
  }
  std::vector<Engine::Handle<SceneObject>> next;
  for (SceneObject* object : chain) {
    const bool wasHovered = std::any_of(data.hovered.begin(), data.hovered.end(),
                                        [&](const auto& h) { return h.Get() == object; });
    if (!wasHovered) {
      ExecuteEvents::Execute<IPointerEnterHandler>(object, [&](IPointerEnterHandler& h) { h.OnPointerEnter(data); });
    }
    next.emplace_back(object);
  }
  // Replaced only after the calls, so during enter and exit handlers the data still describes the
  // previous hover.
  data.hovered = std::move(next);
  data.pointerEnter = over;
}

void EventSystem::Scroll(PointerEventData& data, SceneObject* over) {
  // ProcessPointer zeroed this, so the hover, press and drag handlers of the frame see no
  // scrolling.
  data.scrollDelta = Input::MouseScrollDelta();
  if (!data.IsScrolling()) return;
  ExecuteEvents::ExecuteHierarchy<IScrollHandler>(over, [&](IScrollHandler& h) { h.OnScroll(data); });
}

}  // namespace Platform::UI
