// The handler interfaces the event system calls. A component implements the
// ones it cares about; the event system finds the first object from the hit
// object upwards that has an enabled component with the handler, and calls
// every such component on that object.
#pragma once

#include "platform/ui/PointerEventData.h"

namespace Platform::UI {

class IPointerEnterHandler {
public:
  virtual ~IPointerEnterHandler() = default;
  virtual void OnPointerEnter(PointerEventData& eventData) = 0;
};

class IPointerExitHandler {
public:
  virtual ~IPointerExitHandler() = default;
  virtual void OnPointerExit(PointerEventData& eventData) = 0;
};

class IPointerDownHandler {
public:
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(PointerEventData& eventData) = 0;
};

class IPointerUpHandler {
public:
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(PointerEventData& eventData) = 0;
};

// A release over the object that took the press; clickCount says how many
// in a row.
class IPointerClickHandler {
public:
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(PointerEventData& eventData) = 0;
};

// At the press, on the object that would take a drag.
class IInitializePotentialDragHandler {
public:
  virtual ~IInitializePotentialDragHandler() = default;
  virtual void OnInitializePotentialDrag(PointerEventData& eventData) = 0;
};

class IBeginDragHandler {
public:
  virtual ~IBeginDragHandler() = default;
  virtual void OnBeginDrag(PointerEventData& eventData) = 0;
};

class IDragHandler {
public:
  virtual ~IDragHandler() = default;
  virtual void OnDrag(PointerEventData& eventData) = 0;
};

class IEndDragHandler {
public:
  virtual ~IEndDragHandler() = default;
  virtual void OnEndDrag(PointerEventData& eventData) = 0;
};

class IScrollHandler {
public:
  virtual ~IScrollHandler() = default;
  virtual void OnScroll(PointerEventData& eventData) = 0;
};

class ISelectHandler {
public:
  virtual ~ISelectHandler() = default;
  virtual void OnSelect(BaseEventData& eventData) = 0;
};

class IDeselectHandler {
public:
  virtual ~IDeselectHandler() = default;
  virtual void OnDeselect(BaseEventData& eventData) = 0;
};

}  // namespace Platform::UI
