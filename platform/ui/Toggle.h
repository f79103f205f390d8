// The toolkit toggle: a click flips it on or off; its mark graphic shows
// while it is on. Listeners hear each change of state.
#pragma once

#include "platform/engine/Object.h"
#include "platform/ui/EventHandlers.h"
#include "platform/ui/ListenerList.h"
#include "platform/ui/Selectable.h"

namespace Platform::UI {

class Toggle : public Selectable, public IPointerClickHandler {
public:
  bool IsOn() const { return isOn_; }
  void SetIsOn(bool on);
  void SetIsOnWithoutNotify(bool on);
  // The mark shown while on.
  Graphic* MarkGraphic() const { return mark_.Get(); }
  void SetMarkGraphic(Graphic* graphic);
  ListenerList<bool>& OnValueChanged() { return onValueChanged_; }

  void OnPointerClick(PointerEventData& eventData) override;

protected:
  void OnEnable() override;

private:
  void ShowMark();

  bool isOn_ = false;
  Engine::Handle<Graphic> mark_;
  ListenerList<bool> onValueChanged_;
};

}  // namespace Platform::UI
