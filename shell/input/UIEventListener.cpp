/*
 * Turns pointer calls on a UI element into its stored callbacks and keeps the list of listeners
 * shared by the program. Enter and exit come from comparing a call with the previous frame's
 * record, and drag steps reach handlers on ancestors before the listener's own callback. Setup
 * gets or adds the component, then hands it to a canvas event caller; destruction takes it out of
 * both the list and that caller.
 */
#include "shell/input/UIEventListener.h"

#include <algorithm>
#include <string>

#include "foundation/Debug.h"
#include "platform/engine/Clock.h"
#include "platform/engine/SceneObject.h"
#include "shell/input/CanvasEventCaller.h"

namespace TambleEngine::GraphicalInterface {
namespace {

using Platform::Engine::SceneObject;
using Platform::UI::PointerEventData;

// Larger idle counts are taken for a stale frame number.
constexpr std::int64_t idleFramesLimit = 100001;

std::int64_t FrameNumber() { return Platform::Engine::Clock::FrameCount(); }

// Built on first use, so it is ready whenever the first caller asks. The reference lets callers
// change the one shared list.
std::vector<UIEventListener::ListenerHandle>& AllListeners() {
  static std::vector<UIEventListener::ListenerHandle> list;
  return list;
}

}  // namespace

void UIEventListener::EventCallInformation::ResetHard() {
  // Saved first because the assignment below overwrites the whole record.
  const Platform::UI::Vector2 pressed = pressedDownFingerPosition;
  *this = EventCallInformation();
  pressedDownFingerPosition = pressed;
}

// Fields left out here survive on purpose: isInitiallyPressedDown, isInitiallyDragged and both
// finger positions. A new per-frame field has to be added here or it leaks into the next pass.
void UIEventListener::EventCallInformation::ResetSoft() {
  pointerEventData.reset();
  isPressed = isInside = isOn = false;
  isClickedDown = isClickedUp = isClickedUpConsistent = isClickedUpAnywhere = false;
  hasBeenProcessed = false;
  draggingHorizontal = draggingVertical = dragging = false;
  isEndDragHorizontal = isEndDragVertical = isEndDrag = false;
  isBeginDragHorizontal = isBeginDragVertical = isBeginDrag = false;
  isActive = false;
  fingerID = noFinger;
  canvasSortOrder = 0;
}

UIEventListener::~UIEventListener() = default;

void UIEventListener::OnDestroy() {
  const ListenerHandle self(this);
  auto& all = AllListeners();
  // Takes out every entry equal to this listener, so duplicates go too; an unlisted listener
  // changes nothing.
  all.erase(std::remove(all.begin(), all.end(), self), all.end());
  if (CanvasEventCaller* caller = eventCaller.Get()) caller->RemoveListener(*this);
  // Drops the callbacks together with whatever they captured.
  listenerInformation = ListenerInformation();
}

// --- Event operations ---

void UIEventListener::OnPointerClick(PointerEventData* eventData) {
  // A first click (count 1) runs nothing here; counts 2 and 3 each run the double-tap callback.
  if (eventData && eventData->clickCount > 1) Run(listenerInformation.onPointerDoubleTap);
}

void UIEventListener::OnPointerUpConsistent(PointerEventData*) { Run(listenerInformation.onPointerUpConsistent); }

void UIEventListener::OnPointerDown(PointerEventData*) { Run(listenerInformation.onPointerDown); }

void UIEventListener::OnDrag(PointerEventData* eventData) {
  // The handlers take a reference, so without a record the ancestors are skipped while the own
  // callback still runs.
  if (eventData) DoForParents<Platform::UI::IDragHandler>([eventData](auto& h) { h.OnDrag(*eventData); });
  Run(listenerInformation.onDrag);
}

void UIEventListener::OnBeginDrag(PointerEventData* eventData) {
  if (eventData) DoForParents<Platform::UI::IBeginDragHandler>([eventData](auto& h) { h.OnBeginDrag(*eventData); });
  Run(listenerInformation.onBeginDrag);
}

void UIEventListener::OnEndDrag(PointerEventData* eventData) {
  if (eventData) DoForParents<Platform::UI::IEndDragHandler>([eventData](auto& h) { h.OnEndDrag(*eventData); });
  Run(listenerInformation.onEndDrag);
}

void UIEventListener::OnPointerInside(PointerEventData* eventData) {
  // Relies on lastFrameInfo still holding the previous frame. With isInside false there and the
  // pointer now inside, enter runs before inside; on the next frame, once the record says true,
  // only inside runs.
  if (!lastFrameInfo.isInside) OnPointerEnter(eventData);
  Run(listenerInformation.pointerInside);
}

void UIEventListener::OnPointerOutside(PointerEventData* eventData) {
  if (lastFrameInfo.isInside) OnPointerExit(eventData);
  Run(listenerInformation.pointerOutside);
}

void UIEventListener::OnPointerUp(PointerEventData*) {
  Run(listenerInformation.onPointerUp);
  // RunOnce empties the slot before calling, so a callback that sets a new one-shot keeps it for
  // the next release.
  RunOnce(listenerInformation.onPointerUpNext);
}

void UIEventListener::OnPointerUpAnywhere(PointerEventData*) {
  Run(listenerInformation.onPointerUpAnywhere);
  RunOnce(listenerInformation.onPointerUpAnywhereNext);
}

void UIEventListener::OnPointerEnter(PointerEventData*) { Run(listenerInformation.onPointerEnter); }
void UIEventListener::OnPointerExit(PointerEventData*) { Run(listenerInformation.onPointerExit); }
void UIEventListener::OnPointerOn(PointerEventData*) { Run(listenerInformation.pointerOn); }
void UIEventListener::OnPointerOff(PointerEventData*) { Run(listenerInformation.pointerOff); }
void UIEventListener::OnBeginDragHorizontal(PointerEventData*) { Run(listenerInformation.onBeginDragHorizontal); }
void UIEventListener::OnBeginDragVertical(PointerEventData*) { Run(listenerInformation.onBeginDragVertical); }
void UIEventListener::OnDragHorizontal(PointerEventData*) { Run(listenerInformation.onDragHorizontal); }
void UIEventListener::OnDragVertical(PointerEventData*) { Run(listenerInformation.onDragVertical); }
void UIEventListener::OnEndDragHorizontal(PointerEventData*) { Run(listenerInformation.onEndDragHorizontal); }
void UIEventListener::OnEndDragVertical(PointerEventData*) { Run(listenerInformation.onEndDragVertical); }

// --- State ---

int UIEventListener::IdleFrames() const {
  // idleFrames is the absolute frame at which idling ends. Three frames set at frame 100 store
  // 103: frame 101 gives 2, and 103 onwards gives 0.
  const std::int64_t left = std::max<std::int64_t>(idleFrames - FrameNumber(), 0);
  return left >= idleFramesLimit ? 0 : static_cast<int>(left);
}

// A negative count acts as 0 and ends any idling at once.
void UIEventListener::SetIdleFrames(int frames) { idleFrames = FrameNumber() + std::max(0, frames); }

// --- Registration ---

std::vector<UIEventListener::ListenerHandle>& UIEventListener::AllListenerList() { return AllListeners(); }

void UIEventListener::SetAllListenerList(std::vector<ListenerHandle> list) { AllListeners() = std::move(list); }

namespace {

// Reusing the existing component keeps the callbacks already set on it.
UIEventListener& GetOrAdd(SceneObject& object) {
  if (UIEventListener* existing = object.GetComponent<UIEventListener>()) return *existing;
  return object.AddComponent<UIEventListener>();
}

}  // namespace

UIEventListener& UIEventListener::AssignUIEventListener(SceneObject& object) {
  UIEventListener& listener = GetOrAdd(object);
  listener.FindCanvasEventCaller();
  return listener;
}

UIEventListener& UIEventListener::AssignUIEventListener(SceneObject& object, CanvasEventCaller& caller) {
  UIEventListener& listener = GetOrAdd(object);
  caller.AddListener(listener, true);
  return listener;
}

void UIEventListener::FindCanvasEventCaller() {
  // Keeps a listener with its present caller, so repeated assignment is harmless.
  if (eventCaller) return;
  CanvasEventCaller* found = GetSceneObject().GetComponentInParent<CanvasEventCaller>(true);
  if (!found) {
    // The listener stays without a caller, and a later call searches again.
    Debug::LogError(std::string(className) + ": Couldn't find corresponding canvas event caller.");
    return;
  }
  found->AddListener(*this, false);
}

// Only stores the handle; the caller's own registration is not touched here.
void UIEventListener::SetCanvasEventCaller(CanvasEventCaller* caller) { eventCaller = caller; }

CanvasEventCaller* UIEventListener::GetCanvasEventCaller() const { return eventCaller.Get(); }

}  // namespace TambleEngine::GraphicalInterface
