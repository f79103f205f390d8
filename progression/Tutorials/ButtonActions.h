// The actions that wait for a button: pressed and held on it, dragged,
// released with the tutorial's override in place, or released next
// (ButtonOnClick). They share the button parameters and the highlight that
// is shown while they wait.
#pragma once

#include "platform/engine/Object.h"
#include "progression/Tutorials/ActionCallbackState.h"
#include "shell/widget_bases/ButtonInterface.h"

namespace TambleEngine::GraphicalInterface {

class ButtonActionBase : public ActionCallbackState {
public:
  Platform::Engine::Handle<ButtonInterface> buttonInterface;
  bool highlightButton = false;
  bool initialHighlight = false;

  void OnGo() override;
  void OnCallback() override;
  void ReadParameters(Platform::StateMachine::Parameters& parameters) override;

protected:
  // Hooks the callback into the button (only with a callback event).
  virtual void Hook(ButtonInterface& button) = 0;
  // Takes the hook out again, when the awaited thing happened.
  virtual void Unhook(ButtonInterface& /*button*/) {}
  void LogNullButton() const;
  // True while this visit of the state is on and the callback has not run.
  std::function<bool()> LiveForThisVisit();
};

// A hook added to one of a button's single actions after what is there.
// Fired after its state was left, it takes itself out and does nothing, so
// repeated visits do not pile hooks on the button. The hook it installed is
// kept until the next one replaces it: it may be running while it is taken out.
class ChainedButtonHook {
public:
  using Getter = ButtonInterface::Action (*)(ButtonInterface&);
  using Setter = void (*)(ButtonInterface&, ButtonInterface::Action);

  ChainedButtonHook(Getter initialGet, Setter initialSet) : get(initialGet), set(initialSet) {}
  // `live` tells whether the hook's visit is still on; `fire` is the callback.
  // `token` is the owning action's life token.
  void Add(ButtonInterface& button, std::weak_ptr<const int> token, std::function<bool()> live,
           std::function<void()> fire);
  // Takes the hook out when it is the button's action now.
  void Remove(ButtonInterface& button);

private:
  Getter get;
  Setter set;
  ButtonInterface::Action previous;
  ButtonInterface::Action installed;
};

class ButtonOnDown : public ButtonActionBase {
public:
  static constexpr const char* actionClassName = "ButtonOnDown";
  std::string ActionClassName() const override { return actionClassName; }

protected:
  void Hook(ButtonInterface& button) override;
  void Unhook(ButtonInterface& button) override { hook.Remove(button); }

private:
  ChainedButtonHook hook{[](ButtonInterface& b) { return b.OnPointerInside(); },
                         [](ButtonInterface& b, ButtonInterface::Action a) { b.SetOnPointerInside(std::move(a)); }};
};

class ButtonOnDrag : public ButtonActionBase {
public:
  static constexpr const char* actionClassName = "ButtonOnDrag";
  std::string ActionClassName() const override { return actionClassName; }

protected:
  void Hook(ButtonInterface& button) override;
  void Unhook(ButtonInterface& button) override { hook.Remove(button); }

private:
  ChainedButtonHook hook{[](ButtonInterface& b) { return b.OnDrag; },
                         [](ButtonInterface& b, ButtonInterface::Action a) { b.OnDrag = std::move(a); }};
};

class ButtonOnOverrideClick : public ButtonActionBase {
public:
  static constexpr const char* actionClassName = "ButtonOnOverrideClick";
  std::string ActionClassName() const override { return actionClassName; }
  void OnExit() override;

protected:
  void Hook(ButtonInterface& button) override;
};

class ButtonOnClick : public ButtonActionBase {
public:
  static constexpr const char* actionClassName = "ButtonOnClick";
  std::string ActionClassName() const override { return actionClassName; }

protected:
  void Hook(ButtonInterface& button) override;
};

}  // namespace TambleEngine::GraphicalInterface
