/*
 * Hooks tutorial actions to a signal of the played level or to a page being entered or left. OnGo
 * builds a callback and hands it to TutorialServices or UIManager; the action keeps its own copy,
 * because OnExit needs that same callback to take the registration away. The condition action maps
 * several pages to several state machine events, while the others run the base class's callback.
 * When a page is already current, the entering actions can run at once and then register nothing.
 */
#include "progression/Tutorials/PageActions.h"

#include <typeinfo>

#include "foundation/Debug.h"

namespace TambleEngine::GraphicalInterface {

namespace {

// Compares exact dynamic types: another instance of the same page class matches, a class derived
// from it does not. The null test comes first because typeid on a dereferenced null pointer
// throws.
bool IsCurrentPageOfClass(const UIObject& page) {
  const UIObject* current = UIObject::CurrentUIObject();
  return current && typeid(*current) == typeid(page);
}

}  // namespace

// --- SignalOnCalled ---

void SignalOnCalled::ReadParameters(Platform::StateMachine::Parameters& parameters) {
  ActionCallbackState::ReadParameters(parameters);
  parameters.Text("signal", signal);
  parameters.Bool("removeInstanceOnEnteringEditor", removeInstanceOnEnteringEditor);
}

void SignalOnCalled::OnGo() {
  ActionCallbackState::OnGo();
  // The token is tested before Visit(), which reads this object and must not run once the object
  // is gone. The visit number copied here drops a signal hooked on an earlier visit.
  handler = TutorialServices::SignalHandler([this, token = LifeToken(), visitOfHook = Visit()](std::uint32_t guid) {
    if (!token.expired() && visitOfHook == Visit()) OnSignal(guid);
  });
  TutorialServices::Current().RegisterOnSignal(signal, handler);
}

void SignalOnCalled::OnSignal(std::uint32_t guid) {
  if (removeInstanceOnEnteringEditor) {
    TutorialServices& services = TutorialServices::Current();
    const std::uint64_t project = services.EditedProjectId();
    // Captures only the project id and guid, not this, since the state may be gone when the editor
    // opens. If project 7 was edited at the signal and 9 is on entry, the guid is not looked up
    // and the mismatch is logged.
    services.OnEnterEditor(Delegate<>([project, guid] {
      TutorialServices& current = TutorialServices::Current();
      if (current.EditedProjectId() != project) {
        Debug::LogError(std::string(actionClassName) +
                        ": Tried removing signal instance but the project is no longer the same.");
      } else if (!current.RemoveInstance(guid)) {
        Debug::LogError(std::string(actionClassName) + ": Tried removing signal instance but couldn't find it. (" +
                        std::to_string(guid) + ")");
      }
    }));
  }
  TryInvokeCallback();
}

void SignalOnCalled::OnExit() {
  ActionCallbackState::OnExit();
  if (!callbackEvent.empty()) TutorialServices::Current().UnRegisterOnSignal(signal, handler);
}

// --- UIObjectOnEnterCondition ---

void UIObjectOnEnterCondition::ReadParameters(Platform::StateMachine::Parameters& parameters) {
  ActionBaseState::ReadParameters(parameters);
  parameters.Array<UIObjectStatement>("statementArray", statementArray,
                                      [](Platform::StateMachine::Parameters& inner, UIObjectStatement& statement) {
                                        inner.Object("uiObject", statement.uiObject);
                                        inner.Event("eventTrigger", statement.eventTrigger);
                                      });
  parameters.Bool("invokeInstant", invokeInstant);
}

void UIObjectOnEnterCondition::OnGo() {
  for (UIObjectStatement& statement : statementArray) {
    // Cleared before the page test, so a statement without a page keeps an empty callback and
    // OnExit skips it.
    statement.wasInvokedInstantly = false;
    statement.callback = {};
    const UIObject* page = statement.uiObject.Get();
    if (!page) continue;
    const std::string event = statement.eventTrigger;
    statement.callback = UIManager::Callback([this, token = LifeToken(), visitOfHook = Visit(), event] {
      if (!token.expired() && visitOfHook == Visit() && IsOnThisState()) SendEvent(event);
    });
    if (invokeInstant && IsCurrentPageOfClass(*page)) {
      statement.wasInvokedInstantly = true;
      // Calls a copy, as the event can leave and re-enter this state while the callback runs,
      // which would replace the statement's own.
      const UIManager::Callback now = statement.callback;
      now();
      // Once an event has moved the flow on, the remaining pages must not be hooked for a state
      // that is no longer current.
      if (!IsOnThisState()) return;
    } else {
      UIManager::RegisterUIObjectAction(UIManager::ActionType::ONENTER, *page, statement.callback, false);
    }
  }
}

void UIObjectOnEnterCondition::OnExit() {
  ActionBaseState::OnExit();
  for (UIObjectStatement& statement : statementArray) {
    if (statement.callback && !statement.wasInvokedInstantly) {
      UIManager::UnRegisterUIObjectSpecificActionOfType<UIObject>(UIManager::ActionType::ONENTER, statement.callback);
    }
  }
}

// --- UIObjectOnEnter, UIObjectOnLeave ---

void UIObjectOnEnter::ReadParameters(Platform::StateMachine::Parameters& parameters) {
  ActionCallbackState::ReadParameters(parameters);
  parameters.Object("uiObject", uiObject);
  parameters.Bool("invokeInstant", invokeInstant);
}

void UIObjectOnLeave::ReadParameters(Platform::StateMachine::Parameters& parameters) {
  // Bypasses UIObjectOnEnter's reader, so invokeInstant is not read and keeps the constructor's
  // false.
  ActionCallbackState::ReadParameters(parameters);
  parameters.Object("uiObject", uiObject);
}

void UIObjectOnEnter::OnGo() {
  ActionCallbackState::OnGo();
  registered = {};
  const UIObject* page = uiObject.Get();
  const UIManager::Callback callback = CallbackDelegate();
  if (!page || !callback) return;
  // On this path registered stays empty and OnExit has nothing to remove. The Kind() test keeps a
  // leave action from running at once even if invokeInstant is set.
  if (Kind() == UIManager::ActionType::ONENTER && invokeInstant && IsCurrentPageOfClass(*page)) return callback();
  registered = callback;
  UIManager::RegisterUIObjectAction(Kind(), *page, registered, false);
}

void UIObjectOnEnter::OnExit() {
  ActionCallbackState::OnExit();
  if (registered) UIManager::UnRegisterUIObjectSpecificActionOfType<UIObject>(Kind(), registered);
  registered = {};
}

}  // namespace TambleEngine::GraphicalInterface
