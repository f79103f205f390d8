/*
 * Hooks a tutorial callback into a button and shows a highlight while it waits. OnGo saves and
 * sets the highlight, then calls the subclass's Hook; when the callback fires, OnCallback puts the
 * saved highlight back and calls Unhook. Press and drag share ChainedButtonHook, which wraps the
 * action already on the button, while the two click variants go through TutorialCallManager.
 */
#include "progression/Tutorials/ButtonActions.h"

#include "foundation/Debug.h"
#include "progression/Tutorials/TutorialCallManager.h"
#include "progression/Tutorials/TutorialMarks.h"

namespace TambleEngine::GraphicalInterface {

void ButtonActionBase::ReadParameters(Platform::StateMachine::Parameters& parameters) {
  ActionCallbackState::ReadParameters(parameters);
  parameters.Object("buttonInterface", buttonInterface);
  parameters.Bool("highlightButton", highlightButton);
}

void ButtonActionBase::LogNullButton() const { Debug::LogError(ActionClassName() + ": Null button. " + ObjectName()); }

void ButtonActionBase::OnGo() {
  ActionCallbackState::OnGo();
  ButtonInterface* button = buttonInterface.Get();
  if (!button) return LogNullButton();
  if (highlightButton) {
    TutorialMarks& marks = TutorialMarks::Of(*button);
    initialHighlight = marks.attentionHighlight;
    marks.attentionHighlight = true;
    button->SetIntervalEffectActive(true, true, true);
  }
  if (!callbackEvent.empty()) Hook(*button);
}

void ButtonActionBase::OnCallback() {
  ActionCallbackState::OnCallback();
  ButtonInterface* button = buttonInterface.Get();
  if (!button) return LogNullButton();
  if (highlightButton) {
    TutorialMarks::Of(*button).attentionHighlight = initialHighlight;
    button->SetIntervalEffectActive(initialHighlight, true, false);
  }
  Unhook(*button);
}

// The returned check reads through `this`, so whoever calls it must first know that the action
// still lives.
std::function<bool()> ButtonActionBase::LiveForThisVisit() {
  return [this, visitOfHook = Visit()] { return visitOfHook == Visit() && !hasExited; };
}

void ChainedButtonHook::Add(ButtonInterface& button, std::weak_ptr<const int> token, std::function<bool()> live,
                            std::function<void()> fire) {
  // A hook left from an earlier visit is taken out first, otherwise it would be saved as
  // `previous` and chained behind the new one.
  Remove(button);
  previous = get(button);
  const Platform::Engine::Handle<ButtonInterface> handle(&button);
  installed = ButtonInterface::Action(
      [this, handle, token = std::move(token), chained = previous, live = std::move(live), fire = std::move(fire)] {
        // The button's earlier action runs first and in every case, even when the tutorial action
        // is gone.
        chained();
        // Past this point `live`, `fire` and Remove all touch the action or its hook member, so an
        // expired token has to stop here.
        if (token.expired()) return;
        if (live()) return fire();
        if (ButtonInterface* current = handle.Get()) Remove(*current);
      });
  set(button, installed);
}

void ChainedButtonHook::Remove(ButtonInterface& button) {
  // If something else has since replaced the button's action, putting `previous` back would throw
  // that away, so the button is left alone.
  if (installed && get(button) == installed) set(button, previous);
}

void ButtonOnDown::Hook(ButtonInterface& button) {
  hook.Add(button, LifeToken(), LiveForThisVisit(), [this] { TryInvokeCallback(); });
}

void ButtonOnDrag::Hook(ButtonInterface& button) {
  hook.Add(button, LifeToken(), LiveForThisVisit(), [this] { TryInvokeCallback(); });
}

void ButtonOnOverrideClick::Hook(ButtonInterface& button) {
  TutorialCallManager::Element::SetOnOverrideButtonClick(button, CallbackDelegate());
}

void ButtonOnOverrideClick::OnExit() {
  ButtonActionBase::OnExit();
  ButtonInterface* button = buttonInterface.Get();
  if (!button) return LogNullButton();
  // Hook runs only with a callback event, so without one there is no override of this action to
  // clear.
  if (!callbackEvent.empty()) TutorialCallManager::Element::SetOnOverrideButtonClick(*button, {});
}

void ButtonOnClick::Hook(ButtonInterface& button) {
  TutorialCallManager::Element::AddOnNextButtonClick(button, CallbackDelegate());
}

}  // namespace TambleEngine::GraphicalInterface
