// The actions that wait for a page to be entered or left, and the one that
// waits for a signal of the played level.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/Object.h"
#include "progression/Tutorials/ActionCallbackState.h"
#include "progression/Tutorials/TutorialServices.h"
#include "shell/pages/UIManager.h"
#include "shell/pages/UIObject.h"

namespace TambleEngine::GraphicalInterface {

class SignalOnCalled : public ActionCallbackState {
public:
  static constexpr const char* actionClassName = "SignalOnCalled";
  static constexpr const char* defaultSignal = "TutorialDefaultSignal";

  std::string signal = defaultSignal;
  bool removeInstanceOnEnteringEditor = false;

  std::string ActionClassName() const override { return actionClassName; }
  void OnGo() override;
  void OnExit() override;
  void OnFinish() override { Finish(); }
  void ReadParameters(Platform::StateMachine::Parameters& parameters) override;

private:
  void OnSignal(std::uint32_t guid);
  TutorialServices::SignalHandler handler;
};

class UIObjectOnEnterCondition : public ActionBaseState {
public:
  static constexpr const char* actionClassName = "UIObjectOnEnterCondition";

  struct UIObjectStatement {
    Platform::Engine::Handle<UIObject> uiObject;
    std::string eventTrigger;
    UIManager::Callback callback;
    bool wasInvokedInstantly = false;
  };

  std::vector<UIObjectStatement> statementArray;
  bool invokeInstant = true;

  std::string ActionClassName() const override { return actionClassName; }
  void OnGo() override;
  void OnExit() override;
  void ReadParameters(Platform::StateMachine::Parameters& parameters) override;
};

// The callback once, at the next entry (or leave) of a page of the page's
// class; entering runs it at once when that page is current and
// `invokeInstant` is set.
class UIObjectOnEnter : public ActionCallbackState {
public:
  static constexpr const char* actionClassName = "UIObjectOnEnter";
  Platform::Engine::Handle<UIObject> uiObject;
  bool invokeInstant = true;

  std::string ActionClassName() const override { return actionClassName; }
  void OnGo() override;
  void OnExit() override;
  void ReadParameters(Platform::StateMachine::Parameters& parameters) override;

protected:
  virtual UIManager::ActionType Kind() const { return UIManager::ActionType::ONENTER; }

private:
  UIManager::Callback registered;
};

class UIObjectOnLeave : public UIObjectOnEnter {
public:
  static constexpr const char* actionClassName = "UIObjectOnLeave";
  UIObjectOnLeave() { invokeInstant = false; }
  std::string ActionClassName() const override { return actionClassName; }
  void ReadParameters(Platform::StateMachine::Parameters& parameters) override;

protected:
  UIManager::ActionType Kind() const override { return UIManager::ActionType::ONLEAVE; }
};

}  // namespace TambleEngine::GraphicalInterface
