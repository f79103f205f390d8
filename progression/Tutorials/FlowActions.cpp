/*
 * Carries out the tutorial steps for flow state, player progress, dialogs and overlays. Parameters
 * are read into fields first, and OnGo then hands them to the current TutorialServices, to
 * TutorialCallManager or to the state machine's own variables. Steps that wait for an answer pass
 * a delegate along, which later moves the flow on by sending an event. Because such an answer can
 * arrive after the step has been left or destroyed, the delegates built here check for that before
 * they touch the action.
 */
#include "progression/Tutorials/FlowActions.h"

#include <stdexcept>

#include "foundation/Debug.h"
#include "foundation/ErrorExceptionInterface.h"
#include "platform/statemachine/StateMachine.h"
#include "platform/ui/Screen.h"
#include "progression/Tutorials/TutorialCallManager.h"
#include "shell/scenes/ScenePersistent.h"

namespace TambleEngine::GraphicalInterface {

using Platform::StateMachine::Parameters;
using Platform::StateMachine::Variables;

namespace {

// The order has to match the enumerators of TutorialServices::Value, since only names are passed
// to Enum. At namespace scope the list's backing array lives as long as the list itself, so it can
// be read at any later load.
const std::initializer_list<const char*> valueNames = {"NONE", "STARTED", "FINISHED"};

}  // namespace

// --- Flow, state and player ---

void FSMRefreshAll::OnGo() { TutorialCallManager::Generic::RefreshAllFSM(); }

void StateSet::OnGo() { TutorialServices::Current().SetDictValue(stateKey, value, true); }

void StateSet::ReadParameters(Parameters& parameters) {
  ActionBaseState::ReadParameters(parameters);
  parameters.Text("stateKey", stateKey);
  parameters.Enum("value", value, valueNames);
}

// Takes the first child whose scene object has exactly this name and stores the child itself, not
// its scene object, in the variable.
void ScenePersistentGetObject::OnGo() {
  for (ScenePersistentObject* manager : ScenePersistent::ChildrenObjects()) {
    // The null test comes first because the list may hold empty entries, and GetSceneObject()
    // would be called on them.
    if (manager && manager->GetSceneObject().Name() == objectName) {
      Fsm().Vars().SetObject(fsmVariable, manager);
      return;
    }
  }
  // Writing null on a miss clears an object left from an earlier run, so later steps can test the
  // variable to see whether the search succeeded.
  Fsm().Vars().SetObject(fsmVariable, nullptr);
}

void ScenePersistentGetObject::ReadParameters(Parameters& parameters) {
  ActionBaseState::ReadParameters(parameters);
  parameters.Text("objectName", objectName);
  // Binds the name of an OBJECT variable, not its content. OnGo uses that name to write the
  // result.
  parameters.Variable("fsmVariable", Variables::Type::OBJECT, fsmVariable);
}

// Sends nothing when the progress has not been reached, so the flow then stays where it is unless
// something else moves it.
void UserHasProgress::OnGo() {
  if (TutorialServices::Current().HasProgressed(progress)) SendEvent(eventTrigger);
}

void UserHasProgress::ReadParameters(Parameters& parameters) {
  ActionBaseState::ReadParameters(parameters);
  parameters.Int("progress", progress);
  parameters.Event("eventTrigger", eventTrigger);
}

// Goes through AddProgress: the value is added to the player's progress rather than replacing it.
void UserSetProgress::OnGo() { TutorialServices::Current().AddProgress(progress); }

void UserSetProgress::ReadParameters(Parameters& parameters) {
  ActionBaseState::ReadParameters(parameters);
  parameters.Int("progress", progress);
}

void UserInputName::OnGo() {
  // The base class's OnGo runs before CallbackDelegate() is asked for, as in the other callback
  // actions. Keep this order when adding one.
  ActionCallbackState::OnGo();
  TutorialServices::Current().ValidateAndInputUserName(force, onlyPromptIfInvalid, customPromptText,
                                                       CallbackDelegate());
}

void UserInputName::ReadParameters(Parameters& parameters) {
  ActionCallbackState::ReadParameters(parameters);
  parameters.Bool("force", force);
  parameters.Bool("onlyPromptIfInvalid", onlyPromptIfInvalid);
  parameters.Text("customPromptText", customPromptText);
}

// Despite its name this only logs the message. No exception is raised, and the flow carries on.
void MetaThrowError::OnGo() { Debug::LogError(errorMessage); }

void MetaThrowError::ReadParameters(Parameters& parameters) {
  ActionBaseState::ReadParameters(parameters);
  parameters.Text("errorMessage", errorMessage);
}

void MetaThrowErrorScreen::OnGo() {
  // The runtime_error is handed over as an argument, not thrown here. Its text comes from
  // errorMessage, which the inherited ReadParameters fills.
  ErrorHandler::ErrorExceptionInterface::DoException(std::runtime_error(errorMessage), true);
}

void MetaPostAnalytics::OnGo() { TutorialServices::Current().PostAnalytics(message); }

std::string MetaPostAnalytics::ErrorCheck() const {
  return message.empty() ? "\nThe message was null or empty.\n" : std::string();
}

void MetaPostAnalytics::ReadParameters(Parameters& parameters) {
  ActionBaseState::ReadParameters(parameters);
  parameters.Text("message", message);
}

void MetaValidateTestAutomation::ReadParameters(Parameters& parameters) {
  ActionBaseState::ReadParameters(parameters);
  parameters.Event("trueEvent", trueEvent);
  parameters.Event("falseEvent", falseEvent);
}

void AchievementRegister::OnGo() {
  ActionCallbackState::OnGo();
  TutorialCallManager::Specific::RegisterAchievement({achievementID}, progressChange, instantVisualFeedback,
                                                     CallbackDelegate());
}

void AchievementRegister::ReadParameters(Parameters& parameters) {
  ActionCallbackState::ReadParameters(parameters);
  parameters.Int("achievementID", achievementID);
  parameters.Int("progressChange", progressChange);
  parameters.Bool("instantVisualFeedback", instantVisualFeedback);
}

// --- Dialogs, hints and overlays ---

void DisplayDialog::OnGo() {
  ActionCallbackState::OnGo();
  TutorialServices::Current().DisplayDialog(dialog, characterKey, screenPlacement, CallbackDelegate());
}

// Adds one message for each term without a slash. For {"Intro/Hello", "Hello"} only the second is
// reported. An empty list passes, and the message does not say which term was wrong.
std::string DisplayDialog::ErrorCheck() const {
  std::string text;
  for (const std::string& term : dialog) {
    if (term.find('/') == std::string::npos) text += "\nInvalid name.\n";
  }
  return text;
}

void DisplayDialog::ReadParameters(Parameters& parameters) {
  ActionCallbackState::ReadParameters(parameters);
  parameters.TextList("dialog", dialog);
  parameters.Text("characterKey", characterKey);
  parameters.Int("screenPlacement", screenPlacement);
}

void DisplayContentScreen::OnGo() {
  ActionCallbackState::OnGo();
  TutorialServices::Current().CreateContentScreen(contentScreenType, CallbackDelegate());
}

void DisplayContentScreen::ReadParameters(Parameters& parameters) {
  ActionCallbackState::ReadParameters(parameters);
  parameters.Int("contentScreenType", contentScreenType);
}

void DisplayConfirmScreen::OnGo() {
  // Builds the delegate for one button of the screen. The event name is copied into it, since the
  // delegate outlives this call, and the visit number is taken now so that a late answer can be
  // told from one belonging to a newer visit.
  const auto send = [this](const std::string& event) -> Delegate<> {
    // Without an event name the screen gets an empty delegate, so that button sends nothing to the
    // flow.
    if (event.empty()) return {};
    return Delegate<>([this, token = LifeToken(), visitOfHook = Visit(), event] {
      // The token has to be tested first: once it has expired the action is gone, and Visit() or
      // IsOnThisState() would use a dangling `this`. The other two tests drop answers that come
      // after the state was left or entered again.
      if (!token.expired() && visitOfHook == Visit() && IsOnThisState()) SendEvent(event);
    });
  };
  TutorialCallManager::Generic::DisplayConfirmScreen(text, prefabName, send(confirmEvent), send(cancelEvent));
}

void DisplayConfirmScreen::ReadParameters(Parameters& parameters) {
  ActionBaseState::ReadParameters(parameters);
  parameters.Text("text", text);
  parameters.Text("prefabName", prefabName);
  parameters.Event("confirmEvent", confirmEvent);
  parameters.Event("cancelEvent", cancelEvent);
}

void DisplayScreenPoke::ReadParameters(Parameters& parameters) {
  ActionBaseState::ReadParameters(parameters);
  parameters.Int("graphicType", graphicType);
}

void DisplayFacebookScreen::OnGo() {
  // Serves both buttons: cancelling runs it directly, confirming runs it after the page is opened.
  // As above, the token is tested before any member is used.
  const Delegate<> followUp([this, token = LifeToken(), visitOfHook = Visit()] {
    if (token.expired() || visitOfHook != Visit()) return;
    // A flow may leave the event out. That is logged as information, not as an error, and the flow
    // is not moved on from here.
    if (callbackEvent.empty()) return Debug::Log(std::string(actionClassName) + ": Empty action.");
    SendEvent(callbackEvent);
  });
  const Delegate<> confirm([followUp] {
    // The page opens before the follow-up and outside its checks, so it opens even if the flow has
    // moved on in the meantime.
    TutorialServices::Current().OpenFacebookPage();
    followUp();
  });
  TutorialServices::Current().DisplayConfirmScreen(templateName, displayText, confirm, followUp);
}

void DisplayFacebookScreen::ReadParameters(Parameters& parameters) {
  ActionBaseState::ReadParameters(parameters);
  parameters.Text("displayText", displayText);
  parameters.Event("callbackEvent", callbackEvent);
}

// Works out a point on the bottom edge, where y is 0. On a screen 1920 wide, BottomLeft gives x 0,
// BottomCenter 960 and BottomRight 1920.
void UIHelperIndicateTouch::OnGo() {
  const float width = static_cast<float>(Platform::UI::Screen::Width());
  Platform::UI::Vector2 position{0.0f, 0.0f};
  switch (screenPlacement) {
    case ScreenPlacement::BottomLeft: break;
    case ScreenPlacement::BottomRight: position = {width, 0.0f}; break;
    case ScreenPlacement::BottomCenter: position = {width / 2.0f, 0.0f}; break;
    // An unknown placement is logged but does not stop the step: the position keeps its initial 0,
    // 0, so the indication appears at the bottom left.
    default: Debug::LogError(std::string(actionClassName) + ": Invalid screen placement."); break;
  }
  TutorialServices::Current().CreateTouchIndication(position, indicationTransform.Get());
}

void UIHelperIndicateTouch::ReadParameters(Parameters& parameters) {
  ActionBaseState::ReadParameters(parameters);
  parameters.Object("indicationTransform", indicationTransform);
  parameters.Enum("screenPlacement", screenPlacement, {"BottomLeft", "BottomRight", "BottomCenter"});
}

void MaskAllowVisible::ReadParameters(Parameters& parameters) {
  ActionBaseState::ReadParameters(parameters);
  parameters.Bool("allowVisible", allowVisible);
}

void MaskAdd::OnGo() { TutorialServices::Current().MaskAdd(maskTransform.Get(), startVisible, addedSortOrder); }

void MaskAdd::ReadParameters(Parameters& parameters) {
  ActionBaseState::ReadParameters(parameters);
  parameters.Object("maskTransform", maskTransform);
  parameters.Bool("startVisible", startVisible);
  parameters.Int("addedSortOrder", addedSortOrder);
}

void MaskEnable::ReadParameters(Parameters& parameters) {
  ActionBaseState::ReadParameters(parameters);
  parameters.Bool("startVisible", startVisible);
}

void MaskClear::ReadParameters(Parameters& parameters) {
  ActionBaseState::ReadParameters(parameters);
  parameters.Bool("instant", instant);
}

void EffectPlayUIParticle::OnGo() {
  TutorialServices::Current().PlayUIParticle({screenPosX, screenPosY}, effect, scaleMultiplier);
}

void EffectPlayUIParticle::ReadParameters(Parameters& parameters) {
  ActionBaseState::ReadParameters(parameters);
  // One flow parameter, a point, fills both coordinate fields.
  parameters.Point("screenPos", screenPosX, screenPosY);
  parameters.Int("effect", effect);
  parameters.Float("scaleMultiplier", scaleMultiplier);
}

void TextSet::OnGo() {
  Platform::UI::Label* label = element.Get();
  if (!label) return Debug::LogError(std::string(actionClassName) + ": Null element. ");
  // The variable is read once, when the step runs. Later changes to it do not reach the label
  // until the action runs again.
  label->SetText(Fsm().Vars().GetText(fsmString));
}

std::string TextSet::ErrorCheck() const { return element ? std::string() : "\nNull component.\n"; }

void TextSet::ReadParameters(Parameters& parameters) {
  ActionBaseState::ReadParameters(parameters);
  parameters.Object("element", element);
  parameters.Variable("fsmString", Variables::Type::TEXT, fsmString);
}

}  // namespace TambleEngine::GraphicalInterface
