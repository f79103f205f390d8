/*
 * Turns the frame's touches into pointer and drag calls on UI listeners. Canvas callers register
 * themselves and their listeners in class-wide lists, and changes there only mark the order stale.
 * UpdateCallMaster then runs a pass: it resets the frame's records, lets the callers raycast the
 * touches, derives each listener's state by comparing this frame with the last, calls the events
 * and copies the records for the next pass. All states are derived before the first callback runs.
 * Initialize has to come first, since the pass does nothing without it.
 */
#include "shell/input/CanvasEventCaller.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "foundation/Debug.h"
#include "foundation/Profiler.h"
#include "platform/engine/Clock.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/Screen.h"
#include "shell/input/InputHandler.h"
#include "shell/utility/Utility.h"

namespace TambleEngine::GraphicalInterface {
namespace {

using Platform::Engine::SceneObject;
using Platform::UI::RaycastResult;
using Platform::UI::Vector2;
using Type = InputHandler::FrameInputType;
using Info = UIEventListener::EventCallInformation;

// Class-wide state of the dispatch.
struct DispatchState {
  // The three lists are scratch space for one pass: ProcessAllListeners empties them, the
  // per-listener steps fill them and CallEvents reads them.
  CanvasEventCaller::ListenerList invalidListenerList;
  CanvasEventCaller::ListenerList pointerUpEventList;
  CanvasEventCaller::ListenerList standardEventList;
  // A handle here can outlive its caller; UpdateCallMaster drops the empty ones after its walk.
  std::vector<CanvasEventCaller::CallerHandle> callerList;
  std::vector<UIEventListener::ListenerHandle> hitListenerList;
  CanvasEventCaller::CallerInformation currentFrameInformation;
  CanvasEventCaller::CallerInformation lastFrameInformation;
  bool isCallerListInit = false;
  // Cleared whenever callers or listeners are added or removed; the next ProcessAllListeners then
  // sorts before it walks.
  bool sortedListeners = true;
  bool safeClickActive = true;
  float safeClickLastUpdateTime = 0.0f;
  int lockedFrames = 0;
};

DispatchState& State() {
  static DispatchState state;
  return state;
}

// The drag checkers' subscriptions, kept so they can be taken out again.
struct DragHooks {
  // The axis hooks set just their own flag and the general hook sets dragging, while the end hook
  // clears all three.
  Utility::ActionDelegate horizontal = [] { State().currentFrameInformation.draggingHorizontal = true; };
  Utility::ActionDelegate vertical = [] { State().currentFrameInformation.draggingVertical = true; };
  Utility::ActionDelegate any = [] { State().currentFrameInformation.dragging = true; };
  Utility::ActionDelegate end = [] {
    auto& info = State().currentFrameInformation;
    info.draggingHorizontal = info.draggingVertical = info.dragging = false;
  };
};

const DragHooks& Hooks() {
  static const DragHooks hooks;
  return hooks;
}

// The drag flags of the frame follow the input handler's drag checkers.
void SubscribeDragHooks(bool subscribe) {
  // Initialize is the one place that subscribes, so the input handler has to exist by then for the
  // drag flags to be set.
  if (!InputHandler::Instance()) return;
  InputAction::Drag& drag = InputHandler::Drag();
  const auto apply = [subscribe](InputAction::Action& action, const Utility::ActionDelegate& hook) {
    if (subscribe) {
      action.Add(hook);
    } else {
      action.Remove(hook);
    }
  };
  apply(drag.DragCheckerHorizontal().dragAction, Hooks().horizontal);
  apply(drag.DragCheckerVertical().dragAction, Hooks().vertical);
  apply(drag.DragCheckerAll().dragAction, Hooks().any);
  apply(drag.DragCheckerAll().idleAction, Hooks().end);
}

bool Contains(const std::vector<int>& ids, int id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }

// Either callback is enough. When both are missing, ProcessListener skips IsClickedUp and so saves
// its raycast.
bool HasPointerUp(const UIEventListener& l) {
  return l.Information().onPointerUp || l.Information().onPointerUpNext;
}
bool HasPointerUpAnywhere(const UIEventListener& l) {
  return l.Information().onPointerUpAnywhere || l.Information().onPointerUpAnywhereNext;
}
bool HasPointerOnOff(const UIEventListener& l) { return l.Information().pointerOn || l.Information().pointerOff; }

// Removes the first match and does nothing when there is none. One removal is enough because the
// adding code looks for duplicates first.
template <class List, class Item>
void EraseValue(List& list, const Item& item) {
  const auto found = std::find(list.begin(), list.end(), item);
  if (found != list.end()) list.erase(found);
}

}  // namespace

void CanvasEventCaller::ListenerList::Sort() {
  // Highest child order first. The stable sort keeps ties in the order they were added, so orders
  // 1, 3, 3 become 3, 3, 1 with the two 3s unswapped.
  std::stable_sort(list.begin(), list.end(), [](const UIEventListener* a, const UIEventListener* b) {
    return a->ChildSortOrder() > b->ChildSortOrder();
  });
}

CanvasEventCaller::~CanvasEventCaller() = default;

// --- Registration ---

void CanvasEventCaller::Awake() {
  // A caller that wakes before Initialize is left for it to find; one that wakes later registers
  // itself here.
  if (State().isCallerListInit) InitializeSingle();
}

void CanvasEventCaller::OnDestroy() {
  if (isInit) UnInitializeSingle();
}

void CanvasEventCaller::SetCanvas(Platform::UI::Canvas* value) { canvas = value; }

// A caller without a canvas ranks as order 0.
int CanvasEventCaller::CanvasSortOrder() const {
  const Platform::UI::Canvas* own = canvas.Get();
  return own ? own->SortingOrder() : 0;
}

// Can be called repeatedly: the entry in the caller list is checked each time, while the lookups
// and the listener registration run once until UnInitializeSingle clears isInit.
void CanvasEventCaller::InitializeSingle() {
  DispatchState& s = State();
  if (std::find(s.callerList.begin(), s.callerList.end(), CallerHandle(this)) == s.callerList.end()) {
    s.callerList.emplace_back(this);
    s.sortedListeners = false;
  }
  if (isInit) return;
  // A canvas or raycaster that is already assigned is kept; just the missing ones are looked up on
  // the caller's own object.
  if (!canvas) canvas = GetSceneObject().GetComponent<Platform::UI::Canvas>();
  if (!raycaster) raycaster = GetSceneObject().GetComponent<Platform::UI::GraphicRaycaster>();
  eventSystem = Platform::UI::EventSystem::Current();
  // Setup goes on after this error. Without a raycaster, Raycast leaves its results empty, so the
  // caller reports no hits.
  if (!eventSystem || !raycaster) Debug::LogError(std::string(shortClassName) + ": Unassigned variable.");
  auto& all = UIEventListener::AllListenerList();
  // Listeners owned before this point join the class-wide list here; empty handles and those
  // already listed are passed over.
  for (const ListenerHandle& listener : ownedListenerList) {
    if (listener && std::find(all.begin(), all.end(), listener) == all.end()) all.push_back(listener);
  }
  isInit = true;
}

void CanvasEventCaller::UnInitializeSingle() {
  isInit = false;
  // Walks a copy because RemoveListener erases from ownedListenerList, which would invalidate the
  // loop's iterators.
  const std::vector<ListenerHandle> owned = ownedListenerList;
  for (const ListenerHandle& listener : owned) {
    if (listener) RemoveListener(*listener);
  }
  EraseValue(State().callerList, CallerHandle(this));
}

// Takes a listener over from whichever caller has it. One that already has a caller, even this
// one, is refused with an error unless allowRuntime is set.
void CanvasEventCaller::AddListener(UIEventListener& listener, bool allowRuntime) {
  CanvasEventCaller* previous = listener.GetCanvasEventCaller();
  if (previous && !allowRuntime) {
    Debug::LogError(std::string(className) + ": Tried adding listener in runtime, but it wasn't allowed.");
    return;
  }
  if (!isInit) InitializeSingle();
  // Detaching comes before the new entries are made, because RemoveListener also takes the
  // listener out of the class-wide list and would otherwise undo the entry added below.
  if (previous && previous != this) previous->RemoveListener(listener);
  const ListenerHandle handle(&listener);
  if (std::find(ownedListenerList.begin(), ownedListenerList.end(), handle) == ownedListenerList.end()) {
    ownedListenerList.push_back(handle);
  }
  listener.SetCanvasEventCaller(this);
  auto& all = UIEventListener::AllListenerList();
  if (std::find(all.begin(), all.end(), handle) == all.end()) all.push_back(handle);
  State().sortedListeners = false;
}

void CanvasEventCaller::RemoveListener(UIEventListener& listener) {
  const ListenerHandle handle(&listener);
  EraseValue(ownedListenerList, handle);
  // The link is cleared only while it points here, so a listener that belongs to another caller
  // keeps its link.
  if (listener.GetCanvasEventCaller() == this) listener.SetCanvasEventCaller(nullptr);
  EraseValue(UIEventListener::AllListenerList(), handle);
  State().sortedListeners = false;
}

// --- Class-wide life cycle ---

void CanvasEventCaller::Initialize() {
  DispatchState& s = State();
  // The shared lists are emptied before the search, since InitializeSingle fills them again caller
  // by caller.
  UIEventListener::AllListenerList().clear();
  s.callerList.clear();
  s.hitListenerList.clear();
  s.currentFrameInformation = {};
  s.lastFrameInformation = {};
  for (CanvasEventCaller* caller : Platform::Engine::World::FindComponents<CanvasEventCaller>(true)) {
    caller->InitializeSingle();
  }
  SubscribeDragHooks(true);
  s.safeClickActive = true;
  s.sortedListeners = false;
  // Opens the gate: UpdateCallMaster returns early without this flag, and Awake starts registering
  // new callers by itself once it is set.
  s.isCallerListInit = true;
}

void CanvasEventCaller::UnInitialize() {
  DispatchState& s = State();
  // The listeners' records are reset while the list still names them; the steps below empty it.
  for (const ListenerHandle& listener : UIEventListener::AllListenerList()) {
    if (listener) listener->CurrentFrameInfo().ResetHard();
  }
  // A copy again, as UnInitializeSingle erases each caller from the shared list during the loop.
  const std::vector<CallerHandle> callers = s.callerList;
  for (const CallerHandle& caller : callers) {
    if (caller) caller->UnInitializeSingle();
  }
  s.callerList.clear();
  UIEventListener::AllListenerList().clear();
  s.currentFrameInformation.ResetSoft();
  s.lastFrameInformation.ResetSoft();
  s.hitListenerList.clear();
  s.isCallerListInit = false;
  SubscribeDragHooks(false);
}

void CanvasEventCaller::SetSafeClickActive(bool active) { State().safeClickActive = active; }
bool CanvasEventCaller::SafeClickActive() { return State().safeClickActive; }
int CanvasEventCaller::LockedFrames() { return State().lockedFrames; }
void CanvasEventCaller::SetLockedFrames(int frames) { State().lockedFrames = frames; }
// Every raycast hit counts here, including one on a graphic that has no listener.
bool CanvasEventCaller::IsOverUI() { return !State().currentFrameInformation.hitResultList.empty(); }
bool CanvasEventCaller::WasOverUILastFrame() { return !State().lastFrameInformation.hitResultList.empty(); }
bool CanvasEventCaller::IsCallerListInit() { return State().isCallerListInit; }
const std::vector<CanvasEventCaller::CallerHandle>& CanvasEventCaller::CallerList() { return State().callerList; }
const CanvasEventCaller::CallerInformation& CanvasEventCaller::CurrentFrameInformation() {
  return State().currentFrameInformation;
}
const CanvasEventCaller::CallerInformation& CanvasEventCaller::LastFrameInformation() {
  return State().lastFrameInformation;
}

// --- The pass ---

void CanvasEventCaller::UpdateCallMaster() {
  DispatchState& s = State();
  // The clock is stored before the returns below, so a skipped frame still counts as the latest
  // update. One long gap therefore blocks one frame and not those after it.
  const float previousTime = s.safeClickLastUpdateTime;
  s.safeClickLastUpdateTime = InputHandler::FrameClock();
  // Counts down before testing: a value of 3 skips two calls, at 2 and at 1, and the third call
  // reaches 0 and goes on. A value of 1 skips none.
  s.lockedFrames = std::max(0, s.lockedFrames - 1);
  if (s.lockedFrames > 0) return;
  if (s.safeClickActive && s.safeClickLastUpdateTime - previousTime > safeClickMaxGap) return;
  if (!s.isCallerListInit || !InputHandler::Instance()) return;
  // The last frame's type is tested as well, so one more pass runs after input stops and the
  // release can still be noticed.
  if (InputHandler::CurrentFrameInputType() == Type::None && InputHandler::LastFrameInputType() == Type::None) return;

  Profiler::BeginSample("Reset soft");
  // Has to come before the callers run, because UpdateCallSingle writes this frame's hits into the
  // same records.
  for (const ListenerHandle& listener : UIEventListener::AllListenerList()) {
    if (listener) listener->CurrentFrameInfo().ResetSoft();
  }
  s.currentFrameInformation.ResetSoft();
  s.hitListenerList.clear();
  Profiler::EndSample();

  Profiler::BeginSample("Update call single");
  std::vector<std::size_t> gone;
  const InputHandler::TouchList* touches = InputHandler::Touches();
  for (std::size_t i = 0; i < s.callerList.size(); ++i) {
    if (CanvasEventCaller* caller = s.callerList[i].Get()) {
      caller->UpdateCallSingle(touches);
    } else {
      gone.push_back(i);
    }
  }
  Profiler::EndSample();
  Profiler::BeginSample("Remove callers");
  // Erases from the back so the remaining indices stay right: with 1 and 3 gone, erasing 1 first
  // would move the other entry to 2.
  for (auto i = gone.rbegin(); i != gone.rend(); ++i) {
    s.callerList.erase(s.callerList.begin() + static_cast<std::ptrdiff_t>(*i));
  }
  Profiler::EndSample();

  Profiler::BeginSample("Process listeners");
  ProcessAllListeners();
  Profiler::EndSample();

  Profiler::BeginSample("Copy values");
  // Comes after the callbacks as the last use of this frame's records. The next pass finds its
  // drag edges and the finger to follow by comparing with these copies.
  for (const ListenerHandle& listener : UIEventListener::AllListenerList()) {
    if (listener) listener->LastFrameInfo() = Info::DeepCopy(listener->CurrentFrameInfo());
  }
  Profiler::EndSample();
  Profiler::BeginSample("Deep Copy");
  s.lastFrameInformation = CallerInformation::DeepCopy(s.currentFrameInformation);
  Profiler::EndSample();
}

void CanvasEventCaller::Raycast(Platform::UI::PointerEventData& eventData, std::vector<RaycastResult>& results) const {
  if (const Platform::UI::GraphicRaycaster* own = raycaster.Get()) own->Raycast(eventData, results);
}

// The graphic that was hit may lie below its listener, so the search goes up through the parents.
UIEventListener* CanvasEventCaller::ListenerOf(const RaycastResult& result) {
  const SceneObject* object = result.Object();
  return object ? object->GetComponentInParent<UIEventListener>(true) : nullptr;
}

// Raycasts each touch against this canvas, adds the hits to the shared frame record and marks the
// listeners behind them. It calls no events; ProcessAllListeners works from the marks later.
void CanvasEventCaller::UpdateCallSingle(const InputHandler::TouchList* touches) {
  if (!GetSceneObject().ActiveInHierarchy()) return;
  eventSystem = Platform::UI::EventSystem::Current();
  // An existing object is overwritten in place, so listeners that still share it see the new
  // values.
  if (pointerEventData) {
    *pointerEventData = Platform::UI::PointerEventData(eventSystem.Get());
  } else {
    pointerEventData = std::make_shared<Platform::UI::PointerEventData>(eventSystem.Get());
  }
  if (!touches || !isInit) return;
  DispatchState& s = State();
  for (const Platform::UI::Touch& touch : *touches) {
    pointerEventData->position = touch.position;
    std::vector<RaycastResult> results;
    Raycast(*pointerEventData, results);
    s.currentFrameInformation.hitResultList.insert(s.currentFrameInformation.hitResultList.end(), results.begin(),
                                                   results.end());
    if (!results.empty()) {
      auto& hitCallers = s.currentFrameInformation.hitEventCallerList;
      if (std::find(hitCallers.begin(), hitCallers.end(), CallerHandle(this)) == hitCallers.end()) {
        hitCallers.emplace_back(this);
      }
      // Raises the floor that ProcessInvalidListener tests against. If blocking canvases at orders
      // 5 and 10 are both hit, the floor becomes 10 and a listener on a canvas of order 7 gets no
      // normal events in this pass.
      if (blockRaycast) {
        s.currentFrameInformation.minCanvasSortOrder =
            std::max(s.currentFrameInformation.minCanvasSortOrder, CanvasSortOrder());
      }
    }
    // The hits are already recorded at this point, so a canvas without listeners still counts as
    // UI and can block lower ones.
    if (ownedListenerList.empty()) return;
    for (const RaycastResult& result : results) {
      UIEventListener* listener = ListenerOf(result);
      if (!listener) continue;
      Info& info = listener->CurrentFrameInfo();
      // The first hit wins: a listener reached through several graphics or touches keeps the
      // finger of the first and is entered once.
      if (info.hasBeenProcessed) continue;
      s.hitListenerList.emplace_back(listener);
      info.hasBeenProcessed = true;
      info.pointerEventData = pointerEventData;
      info.fingerID = touch.fingerId;
      if (FingerIDPressed(touch.fingerId)) info.isInside = true;
    }
  }
}

// Finds the listeners at a position, each once and in raycast order, without touching the frame's
// records. An inactive or uninitialised caller finds none.
std::vector<UIEventListener*> CanvasEventCaller::RaycastPosition(Vector2 position) {
  // Uses a new object because listeners may share the old one, whose position this query must not
  // change.
  pointerEventData = std::make_shared<Platform::UI::PointerEventData>(Platform::UI::EventSystem::Current());
  std::vector<UIEventListener*> found;
  if (!isInit || !GetSceneObject().ActiveInHierarchy()) return found;
  pointerEventData->position = position;
  std::vector<RaycastResult> results;
  Raycast(*pointerEventData, results);
  for (const RaycastResult& result : results) {
    UIEventListener* listener = ListenerOf(result);
    if (listener && std::find(found.begin(), found.end(), listener) == found.end()) found.push_back(listener);
  }
  return found;
}

bool CanvasEventCaller::FingerIDPressed(int fingerID) {
  return ValidFingerID(fingerID) && Contains(InputHandler::CurrentInput().fingerIDList, fingerID);
}

// Looks at the last frame's input alone, so it does not say that the finger is down now. Its users
// test isPressed as well.
bool CanvasEventCaller::IsNewFingerID(int fingerID) {
  return ValidFingerID(fingerID) && !Contains(InputHandler::LastInput().fingerIDList, fingerID);
}

void CanvasEventCaller::ProcessAllListeners() {
  DispatchState& s = State();
  if (!s.sortedListeners) SortAllListeners();
  s.invalidListenerList.Clear();
  s.pointerUpEventList.Clear();
  s.standardEventList.Clear();
  const int touchCount = InputHandler::TouchCount();
  // A copy: callbacks run later, but a listener destroyed meanwhile must not
  // change the walk.
  const std::vector<ListenerHandle> all = UIEventListener::AllListenerList();
  // Walks backwards, so later siblings under a parent are handled before earlier ones.
  for (auto it = all.rbegin(); it != all.rend(); ++it) {
    s.invalidListenerList.ResetPerListener();
    s.pointerUpEventList.ResetPerListener();
    s.standardEventList.ResetPerListener();
    UIEventListener* listener = it->Get();
    // The caller is tested here because SetListenerStandardInfo and the raycast checks use it
    // without a test of their own.
    if (!listener || !listener->GetCanvasEventCaller()) continue;
    ProcessListener(*listener, touchCount);
  }
  CallEvents();
}

// Derives one listener's press, release, hover and drag changes. SetListenerStandardInfo has to
// run first, as it supplies isActive and isPressed; a listener rejected by ProcessInvalidListener
// takes no further part here.
void CanvasEventCaller::ProcessListener(UIEventListener& listener, int touchCount) {
  DispatchState& s = State();
  SetListenerStandardInfo(listener);
  if (!ProcessInvalidListener(listener)) return;
  Info& info = listener.CurrentFrameInfo();
  const Info& last = listener.LastFrameInfo();
  s.standardEventList.Add(&listener);

  // A press begins only with a finger that was not down last frame, so a finger that slides onto
  // the listener does not start a click. The position is kept for the slide test in IsClickedUp.
  if (info.isPressed && IsNewFingerID(info.fingerID) && !info.isInitiallyPressedDown) {
    info.isInitiallyPressedDown = true;
    info.isClickedDown = true;
    info.pressedDownFingerPosition = info.fingerPosition;
  }
  // The press flag comes from an earlier pass, since the block above needs isPressed. Letting go
  // sets isClickedUpConsistent wherever the finger is, while isClickedUp must also pass the tests
  // in IsClickedUp.
  if (!info.isPressed && info.isInitiallyPressedDown) {
    info.isClickedUpConsistent = true;
    if (HasPointerUp(listener)) info.isClickedUp = IsClickedUp(listener);
    info.isInitiallyPressedDown = false;
    s.pointerUpEventList.Add(&listener);
  }
  // Fires when the last finger leaves the screen, as when the touch count goes from 2 to 0,
  // whether or not the press began on this listener.
  if (touchCount == 0 && InputHandler::LastInput().touchCount > 0 && HasPointerUpAnywhere(listener)) {
    info.isClickedUpAnywhere = true;
    s.pointerUpEventList.Add(&listener);
  }
  if (HasPointerOnOff(listener)) info.isOn = IsOn(listener);
  // Begin and end are changes between two frames: not dragging then dragging is a begin, the
  // reverse is an end.
  if (info.isInitiallyDragged) {
    info.isBeginDragHorizontal = !last.draggingHorizontal && info.draggingHorizontal;
    info.isBeginDragVertical = !last.draggingVertical && info.draggingVertical;
    info.isBeginDrag = !last.dragging && info.dragging;
    info.isEndDragHorizontal = last.draggingHorizontal && !info.draggingHorizontal && !info.isBeginDragHorizontal;
    info.isEndDragVertical = last.draggingVertical && !info.draggingVertical && !info.isBeginDragVertical;
    info.isEndDrag = last.dragging && !info.dragging && !info.isBeginDrag;
    // One finished axis is enough to stop following the drag. Only a new finger sets the flag
    // again, in SetListenerStandardInfo.
    if (info.isEndDragHorizontal || info.isEndDragVertical || info.isEndDrag) info.isInitiallyDragged = false;
  }
}

void CanvasEventCaller::SetListenerStandardInfo(UIEventListener& listener) {
  Info& info = listener.CurrentFrameInfo();
  const Info& last = listener.LastFrameInfo();
  info.isActive = listener.GetSceneObject().ActiveInHierarchy() && listener.TriggerOn();
  // For an inactive listener the other fields keep their values; ProcessInvalidListener then
  // decides whether something has to be ended.
  if (!info.isActive) return;
  info.canvasSortOrder = listener.GetCanvasEventCaller()->CanvasSortOrder();
  // The finger followed last frame keeps the listener for as long as it is down, even after
  // sliding off. If finger 0 holds a button and finger 1 then hits it, the listener stays with
  // finger 0.
  if (FingerIDPressed(last.fingerID)) {
    info.fingerID = last.fingerID;
    info.isPressed = true;
  } else {
    info.isPressed = FingerIDPressed(info.fingerID);
  }
  if (info.isPressed) {
    const Platform::UI::Vector3 p = InputHandler::GetTouchPositionByFingerID(info.fingerID);
    info.fingerPosition = {p.x, p.y};
  }
  const CallerInformation& frame = State().currentFrameInformation;
  // Drags need exactly one touch. A second finger clears the flags, which ProcessListener then
  // sees as the end of the drag.
  if (InputHandler::TouchCount() == 1 && info.isPressed) {
    if (IsNewFingerID(info.fingerID)) info.isInitiallyDragged = true;
    info.draggingHorizontal = frame.draggingHorizontal;
    info.draggingVertical = frame.draggingVertical;
    info.dragging = frame.dragging;
  } else {
    info.draggingHorizontal = info.draggingVertical = info.dragging = false;
  }
}

bool CanvasEventCaller::ProcessInvalidListener(UIEventListener& listener) {
  Info& info = listener.CurrentFrameInfo();
  const Info& last = listener.LastFrameInfo();
  // Inactive in both frames means there is nothing left to end. A listener that has just become
  // inactive goes on, so that its open press or drag is closed once.
  if (!info.isActive && !last.isActive) return false;
  if (info.isActive && InputHandler::IsInsideScreen(info.fingerPosition) &&
      info.canvasSortOrder >= State().currentFrameInformation.minCanvasSortOrder && listener.IdleFrames() == 0) {
    return true;
  }
  info.isInside = false;
  // An open press ends with the consistent release but without a click, and an open drag ends on
  // just those axes that were dragging last frame.
  if (info.isInitiallyPressedDown) info.isClickedUpConsistent = true;
  if (info.isInitiallyDragged) {
    info.isEndDragHorizontal = last.draggingHorizontal;
    info.isEndDragVertical = last.draggingVertical;
    info.isEndDrag = last.dragging;
  }
  info.isInitiallyPressedDown = false;
  info.isInitiallyDragged = false;
  State().invalidListenerList.Add(&listener);
  return false;
}

int CanvasEventCaller::HighestSortOrder(const std::vector<CallerHandle>& callers) {
  // Starts at the lowest int, so with no live caller in the list any canvas order passes the
  // comparison.
  int highest = INT_MIN;
  for (const CallerHandle& caller : callers) {
    if (caller) highest = std::max(highest, caller->CanvasSortOrder());
  }
  return highest;
}

bool CanvasEventCaller::IsTopListenerSortOrder(const UIEventListener& listener,
                                               const std::vector<UIEventListener*>& found) {
  int highest = INT_MIN;
  for (const UIEventListener* other : found) highest = std::max(highest, other->ChildSortOrder());
  // Listeners that share the highest order all count as top.
  return listener.ChildSortOrder() >= highest;
}

// Decides whether a release counts as a click: the finger's last known position must still hit the
// listener, the slide must be short, and neither a higher canvas nor a higher listener may lie
// there.
bool CanvasEventCaller::IsClickedUp(UIEventListener& listener) {
  const Info& info = listener.CurrentFrameInfo();
  CanvasEventCaller* caller = listener.GetCanvasEventCaller();
  const std::vector<UIEventListener*> found = caller->RaycastPosition(info.fingerPosition);
  if (std::find(found.begin(), found.end(), &listener) == found.end()) return false;
  const Vector2 d = info.fingerPosition - info.pressedDownFingerPosition;
  // The slide is a fraction of the screen width, so the limit does not depend on resolution: 30 by
  // 40 pixels is a distance of 50, which is 0.05 on a screen 1000 pixels wide.
  if (std::hypot(d.x, d.y) / static_cast<float>(Platform::UI::Screen::Width()) > clickMaxSlide) return false;
  // Compares with the canvases hit in the last frame, when the finger had not yet been released.
  if (info.canvasSortOrder < HighestSortOrder(State().lastFrameInformation.hitEventCallerList)) return false;
  return IsTopListenerSortOrder(listener, found);
}

// Stricter than isInside: the listener must also be topmost among the canvases and listeners hit.
// Testing isInside first saves the raycast for listeners that no pressed finger hits.
bool CanvasEventCaller::IsOn(UIEventListener& listener) {
  const Info& info = listener.CurrentFrameInfo();
  if (!info.isInside) return false;
  const std::vector<UIEventListener*> found = listener.GetCanvasEventCaller()->RaycastPosition(info.fingerPosition);
  return info.canvasSortOrder >= HighestSortOrder(State().currentFrameInformation.hitEventCallerList) &&
         IsTopListenerSortOrder(listener, found);
}

// --- Calling the events ---

void CanvasEventCaller::CallEvents() {
  // Serves the invalid listeners first, then the releases, then the regular state calls. The
  // invalid list alone keeps the order in which it was filled.
  DispatchState& s = State();
  s.standardEventList.Sort();
  s.pointerUpEventList.Sort();
  // Handles: a callback may destroy a listener that is still to be served.
  const auto handles = [](const ListenerList& list) {
    return std::vector<ListenerHandle>(list.list.begin(), list.list.end());
  };
  const std::vector<ListenerHandle> invalid = handles(s.invalidListenerList);
  const std::vector<ListenerHandle> pointerUp = handles(s.pointerUpEventList);
  const std::vector<ListenerHandle> standard = handles(s.standardEventList);
  for (const ListenerHandle& handle : invalid) {
    if (UIEventListener* l = handle.Get()) {
      const Info& info = l->CurrentFrameInfo();
      if (info.isClickedUpConsistent) l->OnPointerUpConsistent(info.pointerEventData.get());
      // The handle is tested before info is read, because info lies inside the listener and the
      // previous callback may have destroyed it.
      if (handle && !info.isInside) l->OnPointerOutside(info.pointerEventData.get());
      if (handle) CallDragEvents(*l);
    }
  }
  // These listeners are in the standard list as well, so each gets its release calls here before
  // its inside, on and drag calls below.
  for (const ListenerHandle& handle : pointerUp) {
    if (UIEventListener* l = handle.Get()) {
      const Info& info = l->CurrentFrameInfo();
      if (info.isClickedUpConsistent) l->OnPointerUpConsistent(info.pointerEventData.get());
      if (handle && info.isClickedUp) l->OnPointerUp(info.pointerEventData.get());
      if (handle && info.isClickedUpAnywhere) l->OnPointerUpAnywhere(info.pointerEventData.get());
    }
  }
  for (const ListenerHandle& handle : standard) {
    if (UIEventListener* l = handle.Get()) {
      const Info& info = l->CurrentFrameInfo();
      // Each pass makes one call of each pair, inside or outside and on or off, even when nothing
      // has changed since the last frame.
      if (info.isInside) {
        l->OnPointerInside(info.pointerEventData.get());
      } else {
        l->OnPointerOutside(info.pointerEventData.get());
      }
      if (!handle) continue;
      if (info.isOn) {
        l->OnPointerOn(info.pointerEventData.get());
      } else {
        l->OnPointerOff(info.pointerEventData.get());
      }
      if (handle) CallDragEvents(*l);
    }
  }
}

// Calls the begin events, then the running drag, then the end events, so a drag that changes axis
// reports the new axis before the old one ends.
void CanvasEventCaller::CallDragEvents(UIEventListener& listener) {
  const ListenerHandle handle(&listener);
  const Info& info = listener.CurrentFrameInfo();
  Platform::UI::PointerEventData* data = info.pointerEventData.get();
  // Each step may end the listener; the rest is then skipped.
  const auto step = [&](bool when, void (UIEventListener::*operation)(Platform::UI::PointerEventData*)) {
    if (when && handle) (listener.*operation)(data);
  };
  step(info.isBeginDragHorizontal, &UIEventListener::OnBeginDragHorizontal);
  step(info.isBeginDragVertical, &UIEventListener::OnBeginDragVertical);
  // OnDrag follows the two axis flags and not dragging, and it is called once even when both axes
  // move.
  if (info.draggingHorizontal || info.draggingVertical) {
    step(true, static_cast<void (UIEventListener::*)(Platform::UI::PointerEventData*)>(&UIEventListener::OnDrag));
    step(info.draggingHorizontal, &UIEventListener::OnDragHorizontal);
    step(info.draggingVertical, &UIEventListener::OnDragVertical);
  }
  step(info.isEndDragVertical, &UIEventListener::OnEndDragVertical);
  step(info.isEndDragHorizontal, &UIEventListener::OnEndDragHorizontal);
}

// --- Ordering ---

void CanvasEventCaller::SortAllListeners() {
  // Rebuilds the class-wide listener list from the scene: callers by canvas order, and below each
  // caller its listeners in hierarchy order. The result depends on the present hierarchy and not
  // on the order of registration.
  DispatchState& s = State();
  Utility::InsertionSort(s.callerList, [](const CallerHandle& a, const CallerHandle& b) {
    // Destroyed callers take the lowest possible order, so the comparison stays consistent while
    // empty handles are still in the list.
    if (a == b) return 0;
    const int x = a ? a->CanvasSortOrder() : INT_MIN;
    const int y = b ? b->CanvasSortOrder() : INT_MIN;
    return x < y ? -1 : (x > y ? 1 : 0);
  });
  auto& all = UIEventListener::AllListenerList();
  // Destroyed listeners leave without a word.
  const auto before = static_cast<std::size_t>(std::count_if(all.begin(), all.end(), [](const ListenerHandle& l) {
    return static_cast<bool>(l);
  }));
  std::vector<ListenerHandle> sorted;
  sorted.reserve(before);
  // Depth first in sibling order; a child with its own caller is walked when
  // that caller's turn comes.
  const auto walk = [&sorted](const auto& self, const SceneObject& parent) -> void {
    for (std::size_t i = 0; i < parent.ChildCount(); ++i) {
      const SceneObject& child = *parent.Child(i);
      UIEventListener* listener = child.GetComponent<UIEventListener>();
      if (listener && listener->GetCanvasEventCaller()) sorted.emplace_back(listener);
      // Going into such a child here would list its listeners twice, once for each caller.
      if (!child.GetComponent<CanvasEventCaller>()) self(self, child);
    }
  };
  for (const CallerHandle& caller : s.callerList) {
    if (caller) walk(walk, caller->GetSceneObject());
  }
  // A difference in number is only reported; the walk's result replaces the list either way.
  if (sorted.size() != before) {
    Debug::LogWarning(std::string(className) +
                      ": Sorting the listeners somehow increased/decreased the number of listeners, possibly added a "
                      "duplicate to the list from sorting.");
  }
  all = std::move(sorted);
  s.sortedListeners = true;
}

}  // namespace TambleEngine::GraphicalInterface
