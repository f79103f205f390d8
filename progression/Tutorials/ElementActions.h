// The thin actions on pages, buttons, page elements and shelves.
#pragma once

#include <string>

#include "platform/engine/Object.h"
#include "progression/Tutorials/FlowActions.h"
#include "progression/Tutorials/TutorialCallManager.h"
#include "shell/pages/UIElement.h"
#include "shell/widget_bases/ButtonInterface.h"

namespace TambleEngine::GraphicalInterface {

// Takes no parameters and no target: one call clears the callbacks for all UI objects, not just
// those of the current flow step.
class UIObjectClearAll : public ActionBaseState {
public:
  TAMBLE_TUTORIAL_ACTION(UIObjectClearAll)
  void OnGo() override { TutorialCallManager::Generic::ClearAllUIObjectCallbacks(); }
};

class ButtonManuallyClick : public ActionBaseState {
public:
  TAMBLE_TUTORIAL_ACTION(ButtonManuallyClick)
  Platform::Engine::Handle<ButtonInterface> buttonInterface;
  // Passed on with the click. It stays true unless the flow's parameters change it.
  bool triggerAction = true;
  void OnGo() override;
  void ReadParameters(Platform::StateMachine::Parameters& parameters) override;
};

// Sets one button to a named state. It is the only class in this header that overrides ErrorCheck,
// so a handle left unset already shows up when the flows are checked, before OnGo logs it.
class ButtonSetState : public ActionBaseState {
public:
  TAMBLE_TUTORIAL_ACTION(ButtonSetState)
  Platform::Engine::Handle<ButtonInterface> buttonInterface;
  TutorialCallManager::ButtonState buttonState = TutorialCallManager::ButtonState::RESET;
  void OnGo() override;
  std::string ErrorCheck() const override;
  void ReadParameters(Platform::StateMachine::Parameters& parameters) override;
};

// Shows or hides one element. OnGo turns the two states into the true or false of a single
// visibility call.
class ElementSetState : public ActionBaseState {
public:
  TAMBLE_TUTORIAL_ACTION(ElementSetState)
  Platform::Engine::Handle<UIElement> element;
  TutorialCallManager::ElementState state = TutorialCallManager::ElementState::VISIBLE;
  void OnGo() override;
  void ReadParameters(Platform::StateMachine::Parameters& parameters) override;
};

// Gathers its fields into one ShelfIndication when it runs, so changing a field afterwards has no
// effect until the next OnGo.
class ShelfIndicateTag : public ActionBaseState {
public:
  TAMBLE_TUTORIAL_ACTION(ShelfIndicateTag)
  Platform::Engine::Handle<UIElement> shelf;
  std::string resourceName;
  // This default has all 31 value bits of a 32-bit int set, so a bit test against any positive tag
  // succeeds.
  int tag = 0x7FFFFFFF;  // the tag bits; ALL: no particular tag
  bool indicate = true;
  int maxNrIndications = 1;
  void OnGo() override;
  void ReadParameters(Platform::StateMachine::Parameters& parameters) override;
};

class ShelfSetState : public ActionBaseState {
public:
  TAMBLE_TUTORIAL_ACTION(ShelfSetState)
  Platform::Engine::Handle<UIElement> shelf;
  TutorialCallManager::ShelfState shelfState = TutorialCallManager::ShelfState::RESET;
  void OnGo() override;
  void ReadParameters(Platform::StateMachine::Parameters& parameters) override;
};

}  // namespace TambleEngine::GraphicalInterface
