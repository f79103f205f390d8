// The toolkit button: a click (a release over it after a press on it, with
// the left button) runs its click listeners while it is interactable.
#pragma once

#include "platform/ui/EventHandlers.h"
#include "platform/ui/ListenerList.h"
#include "platform/ui/Selectable.h"

namespace Platform::UI {

class Button : public Selectable, public IPointerClickHandler {
public:
  ListenerList<>& OnClick() { return onClick_; }
  // A click made by code: the listeners run when the button is active and interactable.
  void Press();

  void OnPointerClick(PointerEventData& eventData) override;

private:
  ListenerList<> onClick_;
};

}  // namespace Platform::UI
