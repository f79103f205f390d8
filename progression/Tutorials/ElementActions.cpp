/*
 * Runs the tutorial steps that act on one button, page element or shelf. ReadParameters runs the
 * base class's reading and then fills the step's fields from the flow's parameters. OnGo later
 * resolves the stored handle and passes the target with those fields to TutorialCallManager. A
 * handle that resolves to null is logged with the action's class and object name, and the step
 * then does nothing more. The quoted parameter names tie the fields to the flow data, so renaming
 * one means changing the flows too.
 */
#include "progression/Tutorials/ElementActions.h"

#include "foundation/Debug.h"

namespace TambleEngine::GraphicalInterface {

using Platform::StateMachine::Parameters;

void ButtonManuallyClick::OnGo() {
  ButtonInterface* button = buttonInterface.Get();
  if (!button) return Debug::LogError(std::string(actionClassName) + ": Null button. " + ObjectName());
  TutorialCallManager::Element::ManuallyClickButton(*button, triggerAction);
}

void ButtonManuallyClick::ReadParameters(Parameters& parameters) {
  ActionBaseState::ReadParameters(parameters);
  parameters.Object("buttonInterface", buttonInterface);
  parameters.Bool("triggerAction", triggerAction);
}

void ButtonSetState::OnGo() {
  ButtonInterface* button = buttonInterface.Get();
  if (!button) return Debug::LogError(std::string(actionClassName) + ": Null button. " + ObjectName());
  // A false result means the state was not accepted, so a bad value is logged here instead of
  // passing silently.
  if (!TutorialCallManager::Element::ApplyButtonState(*button, buttonState)) {
    Debug::LogError(std::string(actionClassName) + ": Invalid button state. " + ObjectName());
  }
}

// An empty string means no problem. FlowCheck splits other text at its newlines and skips the
// blank pieces, so this message becomes one report line.
std::string ButtonSetState::ErrorCheck() const { return buttonInterface ? std::string() : "\nNull component.\n"; }

void ButtonSetState::ReadParameters(Parameters& parameters) {
  ActionBaseState::ReadParameters(parameters);
  parameters.Object("buttonInterface", buttonInterface);
  // Only names are passed, without values, so their order has to stay in step with the enumerators
  // of ButtonState.
  parameters.Enum("buttonState", buttonState,
                  {"RESET", "HIGHLIGHT", "LOCKED", "VISIBLE", "INVISIBLE", "SOFTLOCKED", "NOTINTERACTABLE"});
}

void ElementSetState::OnGo() {
  UIElement* target = element.Get();
  if (!target) return Debug::LogError(std::string(actionClassName) + ": Null element. " + ObjectName());
  switch (state) {
    case TutorialCallManager::ElementState::VISIBLE:
      return TutorialCallManager::Element::SetUIElementVisible(*target, true);
    case TutorialCallManager::ElementState::INVISIBLE:
      return TutorialCallManager::Element::SetUIElementVisible(*target, false);
  }
  // Both cases above return, so this line is reached only by a value that is neither VISIBLE nor
  // INVISIBLE.
  Debug::LogError(std::string(actionClassName) + ": Invalid state. " + ObjectName());
}

void ElementSetState::ReadParameters(Parameters& parameters) {
  ActionBaseState::ReadParameters(parameters);
  parameters.Object("element", element);
  parameters.Enum("state", state, {"VISIBLE", "INVISIBLE"});
}

void ShelfIndicateTag::OnGo() {
  UIElement* target = shelf.Get();
  if (!target) return Debug::LogError(std::string(actionClassName) + ": Null shelf. " + ObjectName());
  TutorialServices::ShelfIndication indication;
  indication.indicate = indicate;
  // One flag drives both the shelf indication and its dock button, so a flow cannot set them
  // apart.
  indication.indicateDockButton = indicate;
  indication.resourceName = resourceName;
  indication.tag = tag;
  indication.maxNrIndications = maxNrIndications;
  // The indication is a local of this method, so the pointer is valid only while the call lasts.
  TutorialCallManager::Specific::Shelf::ShelfIndicate(*target, &indication);
}

void ShelfIndicateTag::ReadParameters(Parameters& parameters) {
  ActionBaseState::ReadParameters(parameters);
  parameters.Object("shelf", shelf);
  parameters.Text("resourceName", resourceName);
  parameters.Int("tag", tag);
  parameters.Bool("indicate", indicate);
  parameters.Int("maxNrIndications", maxNrIndications);
}

void ShelfSetState::OnGo() {
  UIElement* target = shelf.Get();
  if (!target) return Debug::LogError(std::string(actionClassName) + ": Null shelf. " + ObjectName());
  TutorialCallManager::Specific::Shelf::ShelfSetState(*target, shelfState);
}

void ShelfSetState::ReadParameters(Parameters& parameters) {
  ActionBaseState::ReadParameters(parameters);
  parameters.Object("shelf", shelf);
  parameters.Enum("shelfState", shelfState, {"RESET", "LOCKED"});
}

}  // namespace TambleEngine::GraphicalInterface
