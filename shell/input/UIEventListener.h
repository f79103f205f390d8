// The pointer-event endpoint of one UI element. A widget gets or adds a
// listener on its object, registers it with the canvas event caller of its
// canvas and sets the callbacks it cares about. The canvas dispatch decides
// each frame what happened to the listener (inside and outside, on and off,
// click, release after a press, release anywhere, axis drags) and fills its
// frame record; the platform's UI event system calls press, click count,
// begin-drag, drag and end-drag. The listener turns each call into its
// callback, runs the one-shot callbacks once, derives enter and exit, and
// passes drags on to the drag handlers of its ancestors (a scroll view
// behind a button). Main thread only.
#pragma once

#include <climits>
#include <cstdint>
#include <type_traits>
#include <utility>
#include <memory>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/ui/EventHandlers.h"
#include "platform/ui/PointerEventData.h"
#include "platform/ui/Vector.h"
#include "shell/utility/Utility.h"
#include "foundation/TypeName.h"

namespace TambleEngine::GraphicalInterface {

class CanvasEventCaller;

// The system's own single-operation pointer interfaces.
class IOnPointerUpConsistent {
public:
  virtual ~IOnPointerUpConsistent() = default;
  virtual void OnPointerUpConsistent(Platform::UI::PointerEventData* eventData) = 0;
};

class IOnHover {
public:
  virtual ~IOnHover() = default;
  virtual void OnPointerInside(Platform::UI::PointerEventData* eventData) = 0;
};

class IOnNotHover {
public:
  virtual ~IOnNotHover() = default;
  virtual void OnPointerOutside(Platform::UI::PointerEventData* eventData) = 0;
};

class UIEventListener : public Platform::Engine::Component,
                        public Platform::UI::IPointerClickHandler,
                        public Platform::UI::IPointerDownHandler,
                        public Platform::UI::IDragHandler,
                        public Platform::UI::IBeginDragHandler,
                        public Platform::UI::IEndDragHandler,
                        public IOnPointerUpConsistent,
                        public IOnHover,
                        public IOnNotHover {
public:
  static constexpr const char* className =
      ::TambleEngine::Utility::TypeName<::TambleEngine::GraphicalInterface::UIEventListener>();
  // The finger id that means no finger.
  static constexpr int noFinger = INT_MIN;

  using Action = Utility::ActionDelegate;
  using PointerEventData = Platform::UI::PointerEventData;
  using ListenerHandle = Platform::Engine::Handle<UIEventListener>;

  // The callbacks; each starts empty.
  struct ListenerInformation {
    Action onDrag, onBeginDrag, onEndDrag;
    Action onBeginDragHorizontal, onBeginDragVertical, onEndDragHorizontal, onEndDragVertical;
    Action onDragHorizontal, onDragVertical;
    Action onPointerDown, onPointerUp, onPointerUpConsistent, onPointerUpNext;
    Action onPointerUpAnywhereNext, onPointerUpAnywhere;
    Action onPointerEnter, onPointerExit, onPointerDoubleTap;
    Action pointerInside, pointerOutside, pointerOn, pointerOff;
  };

  // What happened to the listener in one dispatch pass.
  struct EventCallInformation {
    int fingerID = noFinger;
    int canvasSortOrder = 0;
    bool isClickedDown = false;
    bool isClickedUp = false;
    bool isClickedUpConsistent = false;
    bool isClickedUpAnywhere = false;
    bool isInside = false;
    bool isOn = false;
    bool isPressed = false;
    bool isInitiallyPressedDown = false;
    bool isInitiallyDragged = false;
    bool hasBeenProcessed = false;
    bool draggingHorizontal = false;
    bool draggingVertical = false;
    bool dragging = false;
    bool isEndDragHorizontal = false;
    bool isEndDragVertical = false;
    bool isEndDrag = false;
    bool isBeginDragHorizontal = false;
    bool isBeginDragVertical = false;
    bool isBeginDrag = false;
    bool isActive = false;
    // The record of the caller that hit the element this frame, or none.
    std::shared_ptr<PointerEventData> pointerEventData;
    Platform::UI::Vector2 fingerPosition;
    Platform::UI::Vector2 pressedDownFingerPosition;

    static EventCallInformation DeepCopy(const EventCallInformation& toCopy) { return toCopy; }
    void CopyValues(const EventCallInformation& toCopy) {
      ResetHard();
      *this = toCopy;
    }
    // Everything but the press position.
    void ResetHard();
    // What does not span frames; keeps the press and drag under way and the
    // finger positions.
    void ResetSoft();
  };

  UIEventListener() = default;
  ~UIEventListener() override;

  // --- Callbacks (setting replaces) ---
  const Action& Drag() const { return listenerInformation.onDrag; }
  void SetDrag(Action a) { listenerInformation.onDrag = std::move(a); }
  const Action& BeginDrag() const { return listenerInformation.onBeginDrag; }
  void SetBeginDrag(Action a) { listenerInformation.onBeginDrag = std::move(a); }
  const Action& EndDrag() const { return listenerInformation.onEndDrag; }
  void SetEndDrag(Action a) { listenerInformation.onEndDrag = std::move(a); }
  const Action& BeginDragHorizontal() const { return listenerInformation.onBeginDragHorizontal; }
  void SetBeginDragHorizontal(Action a) { listenerInformation.onBeginDragHorizontal = std::move(a); }
  const Action& BeginDragVertical() const { return listenerInformation.onBeginDragVertical; }
  void SetBeginDragVertical(Action a) { listenerInformation.onBeginDragVertical = std::move(a); }
  const Action& EndDragHorizontal() const { return listenerInformation.onEndDragHorizontal; }
  void SetEndDragHorizontal(Action a) { listenerInformation.onEndDragHorizontal = std::move(a); }
  const Action& EndDragVertical() const { return listenerInformation.onEndDragVertical; }
  void SetEndDragVertical(Action a) { listenerInformation.onEndDragVertical = std::move(a); }
  const Action& DragHorizontal() const { return listenerInformation.onDragHorizontal; }
  void SetDragHorizontal(Action a) { listenerInformation.onDragHorizontal = std::move(a); }
  const Action& DragVertical() const { return listenerInformation.onDragVertical; }
  void SetDragVertical(Action a) { listenerInformation.onDragVertical = std::move(a); }
  const Action& PointerDown() const { return listenerInformation.onPointerDown; }
  void SetPointerDown(Action a) { listenerInformation.onPointerDown = std::move(a); }
  const Action& PointerUp() const { return listenerInformation.onPointerUp; }
  void SetPointerUp(Action a) { listenerInformation.onPointerUp = std::move(a); }
  // One-shot: runs after the next click's PointerUp, then is cleared.
  const Action& PointerUpNext() const { return listenerInformation.onPointerUpNext; }
  void SetPointerUpNext(Action a) { listenerInformation.onPointerUpNext = std::move(a); }
  const Action& PointerUpConsistent() const { return listenerInformation.onPointerUpConsistent; }
  void SetPointerUpConsistent(Action a) { listenerInformation.onPointerUpConsistent = std::move(a); }
  // One-shot: runs after the next release anywhere, then is cleared.
  const Action& PointerUpAnywhereNext() const { return listenerInformation.onPointerUpAnywhereNext; }
  void SetPointerUpAnywhereNext(Action a) { listenerInformation.onPointerUpAnywhereNext = std::move(a); }
  const Action& PointerUpAnywhere() const { return listenerInformation.onPointerUpAnywhere; }
  void SetPointerUpAnywhere(Action a) { listenerInformation.onPointerUpAnywhere = std::move(a); }
  const Action& PointerEnter() const { return listenerInformation.onPointerEnter; }
  void SetPointerEnter(Action a) { listenerInformation.onPointerEnter = std::move(a); }
  const Action& PointerExit() const { return listenerInformation.onPointerExit; }
  void SetPointerExit(Action a) { listenerInformation.onPointerExit = std::move(a); }
  const Action& PointerInside() const { return listenerInformation.pointerInside; }
  void SetPointerInside(Action a) { listenerInformation.pointerInside = std::move(a); }
  const Action& PointerOutside() const { return listenerInformation.pointerOutside; }
  void SetPointerOutside(Action a) { listenerInformation.pointerOutside = std::move(a); }
  const Action& PointerOn() const { return listenerInformation.pointerOn; }
  void SetPointerOn(Action a) { listenerInformation.pointerOn = std::move(a); }
  const Action& PointerOff() const { return listenerInformation.pointerOff; }
  void SetPointerOff(Action a) { listenerInformation.pointerOff = std::move(a); }
  const Action& PointerDoubleTap() const { return listenerInformation.onPointerDoubleTap; }
  void SetPointerDoubleTap(Action a) { listenerInformation.onPointerDoubleTap = std::move(a); }

  // --- Event operations (none: no event record) ---
  virtual void OnPointerClick(PointerEventData* eventData);
  void OnPointerUpConsistent(PointerEventData* eventData) override;
  virtual void OnPointerDown(PointerEventData* eventData);
  virtual void OnDrag(PointerEventData* eventData);
  virtual void OnBeginDrag(PointerEventData* eventData);
  virtual void OnEndDrag(PointerEventData* eventData);
  void OnPointerInside(PointerEventData* eventData) override;
  void OnPointerOutside(PointerEventData* eventData) override;

  // The platform UI event system's calls.
  void OnPointerClick(PointerEventData& eventData) final { OnPointerClick(&eventData); }
  void OnPointerDown(PointerEventData& eventData) final { OnPointerDown(&eventData); }
  void OnDrag(PointerEventData& eventData) final { OnDrag(&eventData); }
  void OnBeginDrag(PointerEventData& eventData) final { OnBeginDrag(&eventData); }
  void OnEndDrag(PointerEventData& eventData) final { OnEndDrag(&eventData); }

  void OnPointerUp(PointerEventData* eventData);
  void OnPointerUpAnywhere(PointerEventData* eventData);
  void OnPointerEnter(PointerEventData* eventData);
  void OnPointerExit(PointerEventData* eventData);
  void OnPointerOn(PointerEventData* eventData);
  void OnPointerOff(PointerEventData* eventData);
  void OnBeginDragHorizontal(PointerEventData* eventData);
  void OnBeginDragVertical(PointerEventData* eventData);
  void OnDragHorizontal(PointerEventData* eventData);
  void OnDragVertical(PointerEventData* eventData);
  void OnEndDragHorizontal(PointerEventData* eventData);
  void OnEndDragVertical(PointerEventData* eventData);

  // --- State ---
  bool TriggerOn() const { return triggerOn; }
  void SetTriggerOn(bool on) { triggerOn = on; }
  // Frames from now during which the dispatch treats the listener as invalid.
  int IdleFrames() const;
  void SetIdleFrames(int frames);
  int ChildSortOrder() const { return childSortOrder; }
  void SetChildSortOrder(int order) { childSortOrder = order; }

  EventCallInformation& CurrentFrameInfo() { return currFrameInfo; }
  const EventCallInformation& CurrentFrameInfo() const { return currFrameInfo; }
  EventCallInformation& LastFrameInfo() { return lastFrameInfo; }
  const EventCallInformation& LastFrameInfo() const { return lastFrameInfo; }
  const ListenerInformation& Information() const { return listenerInformation; }

  // --- Registration ---
  static std::vector<ListenerHandle>& AllListenerList();
  static void SetAllListenerList(std::vector<ListenerHandle> list);
  // The object's listener (added when it has none), registered with the
  // given caller (a move at run time allowed) or with the nearest one.
  static UIEventListener& AssignUIEventListener(Platform::Engine::SceneObject& object);
  static UIEventListener& AssignUIEventListener(Platform::Engine::SceneObject& object, CanvasEventCaller& caller);
  // Registers with the nearest caller on this object or above, unless
  // registered already.
  void FindCanvasEventCaller();
  void SetCanvasEventCaller(CanvasEventCaller* caller);
  CanvasEventCaller* GetCanvasEventCaller() const;

  // Runs the action on every T of each ancestor, nearest first. When the
  // listener is such a handler, an ancestor listener passes the step further
  // up on its own, so the walk ends there and no handler above hears the
  // step twice.
  template <class T, class Function>
  void DoForParents(Function action) const {
    for (Platform::Engine::SceneObject* object = GetSceneObject().Parent(); object; object = object->Parent()) {
      for (T* handler : object->GetComponents<T>()) action(*handler);
      if constexpr (std::is_base_of_v<T, UIEventListener>) {
        if (object->GetComponent<UIEventListener>()) return;
      }
    }
  }

protected:
  void OnDestroy() override;

private:
  static void Run(const Action& action) { action(); }
  static void RunOnce(Action& action) {
    if (const Action once = std::exchange(action, Action())) once();
  }

  EventCallInformation currFrameInfo;
  ListenerInformation listenerInformation;
  int childSortOrder = 0;
  EventCallInformation lastFrameInfo;
  Platform::Engine::Handle<CanvasEventCaller> eventCaller;
  bool triggerOn = true;
  std::int64_t idleFrames = 0;
};

}  // namespace TambleEngine::GraphicalInterface
