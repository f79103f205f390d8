// The program's own pointer dispatch for UI widgets. One caller sits on each
// UI canvas with interactive widgets; each widget's UIEventListener is
// registered with the caller of its canvas. Once per frame, after the input
// snapshot, UpdateCallMaster raycasts every touch through every caller's
// canvas, decides for every registered listener what happened to it, and
// calls the listeners' event operations in a fixed order: invalid listeners
// first, then releases, then the rest, each list by child sort order.
//
// A caller that blocks raycasts (pop-ups, spotlights) invalidates every
// listener on a canvas with a lower sort order while a touch is over it.
// Nothing is dispatched while frames are locked (a page move), in the first
// frame after a gap of more than 0.3 s while the safe-click rule is on, and
// in frames in which neither this nor the previous frame had input.
// Main thread only.
#pragma once

#include <climits>
#include <memory>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/ui/Input.h"
#include "platform/ui/PointerEventData.h"
#include "platform/ui/RaycastResult.h"
#include "platform/ui/Vector.h"
#include "shell/input/UIEventListener.h"
#include "foundation/TypeName.h"

namespace Platform::UI {
class Canvas;
class EventSystem;
class GraphicRaycaster;
}  // namespace Platform::UI

namespace TambleEngine::GraphicalInterface {

class CanvasEventCaller : public Platform::Engine::Component {
public:
  static constexpr const char* className =
      ::TambleEngine::Utility::TypeName<::TambleEngine::GraphicalInterface::CanvasEventCaller>();
  static constexpr const char* shortClassName = "CanvasEventCaller";
  // A gap between two passes longer than this drops the later one while
  // safe click is on.
  static constexpr float safeClickMaxGap = 0.3f;
  // A release farther than this from the press, in screen widths, is no click.
  static constexpr float clickMaxSlide = 0.04f;

  using CallerHandle = Platform::Engine::Handle<CanvasEventCaller>;
  using ListenerHandle = UIEventListener::ListenerHandle;

  // One frame's hits.
  struct CallerInformation {
    std::vector<CallerHandle> hitEventCallerList;
    std::vector<Platform::UI::RaycastResult> hitResultList;
    bool draggingHorizontal = false;
    bool draggingVertical = false;
    bool dragging = false;
    // The highest sort order among blocking canvases hit this frame.
    int minCanvasSortOrder = INT_MIN;

    void ResetSoft() {
      hitEventCallerList.clear();
      hitResultList.clear();
      minCanvasSortOrder = INT_MIN;
    }
    static CallerInformation DeepCopy(const CallerInformation& toCopy) { return toCopy; }
  };

  // One of the event lists of a pass; a listener enters it at most once per
  // listener step.
  struct ListenerList {
    std::vector<UIEventListener*> list;
    bool currentListenerAdded = false;

    void Add(UIEventListener* listener) {
      if (currentListenerAdded) return;
      list.push_back(listener);
      currentListenerAdded = true;
    }
    void ResetPerListener() { currentListenerAdded = false; }
    void Clear() { list.clear(); }
    // Highest child sort order first.
    void Sort();
  };

  CanvasEventCaller() = default;
  ~CanvasEventCaller() override;

  // --- Class-wide ---
  static void Initialize();
  static void UnInitialize();
  static void UpdateCallMaster();
  static void SetSafeClickActive(bool active);
  static bool SafeClickActive();
  static int LockedFrames();
  static void SetLockedFrames(int frames);
  // This or the previous frame's touches hit some UI.
  static bool IsOverUI();
  static bool WasOverUILastFrame();
  static bool IsCallerListInit();
  static const std::vector<CallerHandle>& CallerList();
  static const CallerInformation& CurrentFrameInformation();
  static const CallerInformation& LastFrameInformation();

  // --- Per caller ---
  void InitializeSingle();
  void UnInitializeSingle();
  void AddListener(UIEventListener& listener, bool allowRuntime);
  void RemoveListener(UIEventListener& listener);
  bool IsInit() const { return isInit; }
  const std::vector<ListenerHandle>& OwnedListenerList() const { return ownedListenerList; }

  bool BlockRaycast() const { return blockRaycast; }
  void SetBlockRaycast(bool block) { blockRaycast = block; }
  Platform::UI::Canvas* GetCanvas() const { return canvas.Get(); }
  void SetCanvas(Platform::UI::Canvas* value);
  // The sort order of the caller's canvas (0 without one).
  int CanvasSortOrder() const;

protected:
  void Awake() override;
  void OnDestroy() override;

private:
  void UpdateCallSingle(const std::vector<Platform::UI::Touch>* touches);
  void Raycast(Platform::UI::PointerEventData& eventData, std::vector<Platform::UI::RaycastResult>& results) const;
  // The distinct listeners under the position on this caller's canvas, in hit order.
  std::vector<UIEventListener*> RaycastPosition(Platform::UI::Vector2 position);

  static void ProcessAllListeners();
  static void ProcessListener(UIEventListener& listener, int touchCount);
  static void SortAllListeners();
  static void SetListenerStandardInfo(UIEventListener& listener);
  static bool ProcessInvalidListener(UIEventListener& listener);
  static bool IsClickedUp(UIEventListener& listener);
  static bool IsOn(UIEventListener& listener);
  static bool IsTopListenerSortOrder(const UIEventListener& listener, const std::vector<UIEventListener*>& found);
  static void CallEvents();
  static void CallDragEvents(UIEventListener& listener);
  static bool IsNewFingerID(int fingerID);
  static bool FingerIDPressed(int fingerID);
  static bool ValidFingerID(int fingerID) { return fingerID >= -1; }
  static int HighestSortOrder(const std::vector<CallerHandle>& callers);
  static UIEventListener* ListenerOf(const Platform::UI::RaycastResult& result);

  bool blockRaycast = false;
  Platform::Engine::Handle<Platform::UI::Canvas> canvas;
  bool isInit = false;
  std::vector<ListenerHandle> ownedListenerList;
  Platform::Engine::Handle<Platform::UI::GraphicRaycaster> raycaster;
  std::shared_ptr<Platform::UI::PointerEventData> pointerEventData;
  Platform::Engine::Handle<Platform::UI::EventSystem> eventSystem;
};

}  // namespace TambleEngine::GraphicalInterface
