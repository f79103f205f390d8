// The UI event system: once a frame it raycasts every pointer through the
// canvases' raycasters (front to back across all canvases) and calls the
// handlers of the hit object or its nearest ancestor that has them: enter
// and exit while hovering, press, release, click with a click count, the
// drag sequence (potential, begin, drag, end) past a drag threshold, scroll,
// and select and deselect. Touches are processed when there are any, the
// mouse's left button otherwise.
//
// In a frame the pointer first enters what it is over, then presses, drags
// and releases. A drag taken by another object than the press (a scroll
// view behind a button) releases the press and cancels its click; a drag
// taken by the pressed object itself keeps the click for a release on it.
//
// The most recently enabled event system is the current one; only it works.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/ui/PointerEventData.h"
#include "platform/ui/RaycastResult.h"

#include <map>
#include <memory>
#include <vector>

namespace Platform::UI {

class EventSystem : public Engine::Component {
public:
  // Presses on the same object closer together than this make a click count.
  static constexpr double kClickTime = 0.3;

  static EventSystem* Current();

  // All canvases' hits at the event's position, front to back.
  void RaycastAll(const PointerEventData& eventData, std::vector<RaycastResult>& results) const;

  Engine::SceneObject* CurrentSelectedGameObject() const { return selected_.Get(); }
  // Deselects the old object, then selects the new one (null: none).
  void SetSelectedGameObject(Engine::SceneObject* selected, BaseEventData* eventData = nullptr);

  // Pixels a pressed pointer moves before a drag begins.
  int PixelDragThreshold() const { return dragThreshold_; }
  void SetPixelDragThreshold(int pixels) { dragThreshold_ = pixels < 0 ? 0 : pixels; }

  // Whether the pointer (the mouse by default) is over an object with a hit graphic.
  bool IsPointerOverGameObject(int pointerId = PointerEventData::kMousePointerId) const;
  // The pointer's record, or null when it has not been seen.
  const PointerEventData* PointerData(int pointerId) const;

  // One pass over the input of this frame (Update does it).
  void Process();

protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

private:
  PointerEventData& Pointer(int pointerId);
  void ProcessPointer(PointerEventData& data, Vector2 position, bool pressed, bool released, bool hovers);
  void Press(PointerEventData& data, Engine::SceneObject* over);
  void Release(PointerEventData& data, Engine::SceneObject* over);
  void Drag(PointerEventData& data);
  void UpdateHover(PointerEventData& data, Engine::SceneObject* over);
  void Scroll(PointerEventData& data, Engine::SceneObject* over);
  void DeselectIfSelectionChanged(Engine::SceneObject* over, BaseEventData& data);

  std::map<int, std::unique_ptr<PointerEventData>> pointers_;
  std::vector<RaycastResult> results_;  // reused every raycast
  Engine::Handle<Engine::SceneObject> selected_;
  bool selecting_ = false;
  int dragThreshold_ = 10;
};

}  // namespace Platform::UI
