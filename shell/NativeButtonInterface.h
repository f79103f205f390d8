// The UI toolkit's own button with the game's feel: it shrinks while the
// pointer is over it, and every click plays the click sound and restores
// its size. Until the toolkit's button lands, `onClick` stands in for the
// toolkit's click event and the toolkit's own pointer handling is empty.
#pragma once

#include "platform/engine/Component.h"
#include "shell/Delegate.h"
#include "shell/NativeControlFeel.h"

namespace TambleEngine::GraphicalInterface {

class NativeButtonInterface : public Platform::Engine::Component, public NativeControlFeel {
public:
  NativeButtonInterface() : NativeControlFeel(1.0f, true) {}

  // The toolkit button's click event; its other listeners are unaffected.
  CombinedAction<> onClick;
  void Click() const { onClick.Invoke(); }

  virtual void OnPointerEnter();
  virtual void OnPointerExit();

protected:
  void Awake() override;
  void OnEnable() override;

private:
  Delegate<> clickFeel_;
};

}  // namespace TambleEngine::GraphicalInterface
