/*
 * Connects tutorial states to the level editor, the colour-sampling page and a selection screen.
 * The waiting actions register a handler in OnGo that captures the life token and visit number,
 * and drop it when the awaited thing happens or the state is left. The handlers clear their own
 * bookkeeping before they send the event, so the exit that follows finds nothing left to undo. The
 * other actions do their work in OnGo, and several of them log and do nothing outside edit mode.
 */
#include "progression/Tutorials/EditorActions.h"

#include <stdexcept>

#include "foundation/Debug.h"
#include "foundation/ErrorExceptionInterface.h"
#include "platform/statemachine/StateMachine.h"
#include "progression/Tutorials/TutorialCallManager.h"

namespace TambleEngine::GraphicalInterface {

using Platform::StateMachine::Parameters;
using Platform::StateMachine::Variables;

namespace {

// An object needs every bit of `tag`: for tag 6, tags 7 match since 7 & 6 is 6, but tags 4 do not
// since 4 & 6 is 4. The value allTags matches even an object without tags, and so does a `tag` of
// 0.
bool HasTag(int tags, int tag) { return tag == allTags || (tags & tag) == tag; }

}  // namespace

// --- InstanceOnCreate ---

void InstanceOnCreate::OnGo() {
  ActionCallbackState::OnGo();
  const auto alive = LifeToken();
  const unsigned visitOfHook = Visit();
  // The handler is kept in `registration` before it is registered, so that OnExit can hand the
  // same one back.
  registration = TutorialServices::InstanceHandler([this, alive, visitOfHook](std::uint32_t guid) {
    if (alive.expired() || visitOfHook != Visit()) return;
    registration = {};  // one-shot: the editor has dropped it
    // The guid is kept as a signed int and cast back by InstanceOnSelect: 3000000000 is stored as
    // -1294967296 and becomes 3000000000 again.
    Fsm().Vars().SetInt(createdGUID, static_cast<int>(guid));
    // A scale of 1 or less, the default -1 included, leaves the new object's size alone.
    if (customInstanceScale > 1) {
      TutorialServices::Current().SetInstanceScale(guid, static_cast<float>(customInstanceScale));
    }
    // The object is let go and the event sent from a routine, after the editor's creation call has
    // returned to its own work.
    StartActionRoutine(ReleaseNextFrame());
  });
  TutorialServices::Current().RegisterOnCreateInstance(specificName, specificTag, registration);
}

Platform::Engine::Routine InstanceOnCreate::ReleaseNextFrame() {
  co_await Platform::Engine::EndOfFrame();
  TutorialServices::Current().UnAttachInstance();
  TryInvokeCallback();
}

void InstanceOnCreate::OnExit() {
  ActionCallbackState::OnExit();
  // After a creation the handler has already emptied `registration`, so this applies when the
  // state is left while still waiting.
  if (registration) TutorialServices::Current().UnRegisterOnCreateInstance(registration);
  registration = {};
}

void InstanceOnCreate::ReadParameters(Parameters& parameters) {
  ActionCallbackState::ReadParameters(parameters);
  parameters.Int("specificTag", specificTag);
  parameters.Text("specificName", specificName);
  parameters.Int("customInstanceScale", customInstanceScale);
  parameters.Variable("createdGUID", Variables::Type::INT, createdGUID);
}

// --- InstanceOnSelect ---

void InstanceOnSelect::OnGo() {
  ActionCallbackState::OnGo();
  TutorialServices& services = TutorialServices::Current();
  const int value = Fsm().Vars().GetInt(createdGUID);
  awaited = static_cast<std::uint32_t>(value);
  // Returning here leaves `hinting` false and nothing registered, so CleanUp on exit has nothing
  // to undo.
  if (!services.HasInstance(awaited)) {
    ErrorHandler::ErrorExceptionInterface::DoException(
        std::runtime_error("Couldn't find instance: " + std::to_string(value)), false);
    return;
  }
  services.UnAttachInstance();
  services.CreateTouchIndicationOnInstance({0.5f, 0.5f}, awaited);
  services.AnimatePromptSelectInstance(awaited, true);
  hinting = true;
  const auto alive = LifeToken();
  const unsigned visitOfHook = Visit();
  registration = TutorialServices::InstanceHandler([this, alive, visitOfHook](std::uint32_t guid) {
    // Selecting another object leaves the hint and the registration in place, and the wait goes
    // on.
    if (alive.expired() || visitOfHook != Visit() || guid != awaited) return;
    // Cleaning up comes before the callback, whose event may leave the state and run OnExit at
    // once.
    CleanUp();
    TryInvokeCallback();
  });
  services.RegisterOnSelected(registration);
}

// May run twice in one visit, from the handler and from OnExit: `hinting` and `registration` are
// reset here, so the second run does nothing.
void InstanceOnSelect::CleanUp() {
  TutorialServices& services = TutorialServices::Current();
  if (hinting) {
    services.DestroyTouchIndication();
    services.AnimatePromptSelectInstance(awaited, false);
    hinting = false;
  }
  if (registration) services.UnRegisterOnSelected(registration);
  registration = {};
}

void InstanceOnSelect::OnExit() {
  ActionCallbackState::OnExit();
  CleanUp();
}

void InstanceOnSelect::ReadParameters(Parameters& parameters) {
  ActionCallbackState::ReadParameters(parameters);
  parameters.Variable("createdGUID", Variables::Type::INT, createdGUID);
}

// --- EditorAddInstanceBlock ---

void EditorAddInstanceBlock::OnGo() {
  TutorialServices& services = TutorialServices::Current();
  if (!services.InEditMode()) {
    Debug::Log(ActionClassName() + ": Tried setting editor instance block, but weren't in edit mode.");
    return;
  }
  TutorialServices::Action feedback;
  if (!textBubbleFeedbackText.empty()) {
    // Captures the text by value and not `this`, so the block can still use the feedback after
    // this action is gone.
    feedback = [term = textBubbleFeedbackText] {
      TutorialServices& current = TutorialServices::Current();
      // A bubble that is already open is left as it is, so repeated blocked attempts do not start
      // the dialog again.
      if (current.SpeechBubbleOpen()) return;
      current.DisplayDialog({term}, characterKey, 0, {});
    };
  }
  switch (operationType) {
    case OperationType::Translation:
    case OperationType::Rotation:
    case OperationType::Scaling:
      // The enum's number is what the editor receives, so the values 0, 1 and 2 of OperationType
      // must not be changed on this side alone.
      services.AddInstanceBlock(static_cast<int>(operationType), tag, feedbackText, feedback);
      return;
  }
  Debug::Log(ActionClassName() + ": Invalid operation type.");
}

std::string EditorAddInstanceBlock::ErrorCheck() const {
  return textBubbleFeedbackText.starts_with("Dialogue/") ? std::string() : "\nInvalid name.\n";
}

void EditorAddInstanceBlock::ReadParameters(Parameters& parameters) {
  ActionBaseState::ReadParameters(parameters);
  parameters.Enum("operationType", operationType, {"Translation", "Rotation", "Scaling"});
  parameters.Int("tag", tag);
  parameters.Text("feedbackText", feedbackText);
  parameters.Text("textBubbleFeedbackText", textBubbleFeedbackText);
}

// --- The other editor actions ---

void InstanceOnSelectByTag::OnGo() {
  ActionCallbackState::OnGo();
  const auto alive = LifeToken();
  const unsigned visitOfHook = Visit();
  registration = TutorialServices::InstanceHandler([this, alive, visitOfHook](std::uint32_t guid) {
    if (alive.expired() || visitOfHook != Visit()) return;
    // An object without the wanted tags does not use up the hook; the next selection is tested
    // again.
    if (!HasTag(TutorialServices::Current().InstanceTags(guid), tag)) return;
    // Unregistering needs the handler still stored in `registration`, so it is emptied afterwards,
    // and both happen before the event can trigger OnExit.
    TutorialServices::Current().UnRegisterOnSelected(registration);
    registration = {};
    TryInvokeCallback();
  });
  TutorialServices::Current().RegisterOnSelected(registration);
}

void InstanceOnSelectByTag::OnExit() {
  ActionCallbackState::OnExit();
  if (registration) TutorialServices::Current().UnRegisterOnSelected(registration);
  registration = {};
}

void InstanceOnSelectByTag::ReadParameters(Parameters& parameters) {
  ActionCallbackState::ReadParameters(parameters);
  parameters.Int("tag", tag);
}

void SampleIndicateTake::IndicateArea() const {
  TutorialCallManager::Specific::ColorSample::IndicateTakeSample(areaCenterX, areaCenterY, areaSizeX, areaSizeY);
}

void SampleIndicateTake::OnGo() {
  ActionCallbackState::OnGo();
  using ColorSample = TutorialCallManager::Specific::ColorSample;
  const auto alive = LifeToken();
  const unsigned visitOfHook = Visit();
  // Shared by the three page hooks below. The token is tested before Visit(), which reads through
  // `this`.
  const auto live = [this, alive, visitOfHook] { return !alive.expired() && visitOfHook == Visit(); };
  IndicateArea();
  // Marks that the page holds hooks of this visit, which tells OnExit whether there is anything to
  // clear.
  hooked = true;
  ColorSample::SetOnDiscardSample([this, live] {
    if (live()) IndicateArea();
  });
  ColorSample::SetOnPickSample([this, live] {
    if (!live()) return;
    // The second step starts only after a pick, and its callback checks `live` again because the
    // state may be left between the pick and the use of the layer entry.
    ColorSample::IndicateClickLayer(layerIndex, false, true, [this, live] {
      if (!live()) return;
      // Reset before the event goes out, so an OnExit caused by it does not clear the indication a
      // second time.
      hooked = false;
      ColorSample::ClearColorSampleIndication();
      TryInvokeCallback();
    });
  });
}

void SampleIndicateTake::OnExit() {
  ActionCallbackState::OnExit();
  // Keeps a state that already finished its sampling, or never started it, from clearing
  // indications that may belong to another action.
  if (!hooked) return;
  hooked = false;
  TutorialCallManager::Specific::ColorSample::ClearColorSampleIndication();
}

void SampleIndicateTake::ReadParameters(Parameters& parameters) {
  ActionCallbackState::ReadParameters(parameters);
  parameters.Point("areaCenter", areaCenterX, areaCenterY);
  parameters.Point("areaSize", areaSizeX, areaSizeY);
  parameters.Int("layerIndex", layerIndex);
}

std::string EditorValidateIsInEditor::ErrorCheck() const {
  // OnGo sends one of the two events depending on the editor's state, so a single missing one is
  // already an error.
  return insideEditor.empty() || outsideEditor.empty() ? "\nNull events.\n" : std::string();
}

void EditorValidateIsInEditor::ReadParameters(Parameters& parameters) {
  ActionBaseState::ReadParameters(parameters);
  parameters.Event("insideEditor", insideEditor);
  parameters.Event("outsideEditor", outsideEditor);
}

void EditorRemoveResourcesByTag::OnGo() {
  if (!TutorialServices::Current().InEditMode()) {
    Debug::Log(ActionClassName() + ": Tried removing all resources by tag, but weren't in edit mode.");
    return;
  }
  TutorialServices::Current().RemoveInstancesByTag(tag);
}

void EditorRemoveResourcesByTag::ReadParameters(Parameters& parameters) {
  ActionBaseState::ReadParameters(parameters);
  parameters.Int("tag", tag);
}

void EditorImportantInstanceTrackerSetGraphicType::OnGo() {
  if (!TutorialServices::Current().InEditMode()) {
    Debug::Log(ActionClassName() + ": Tried setting important instance tracker graphics but weren't in edit-mode.");
    return;
  }
  TutorialServices::Current().SetImportantInstanceGraphics(graphicObjectType, graphicType);
}

void EditorImportantInstanceTrackerSetGraphicType::ReadParameters(Parameters& parameters) {
  ActionBaseState::ReadParameters(parameters);
  parameters.Int("graphicObjectType", graphicObjectType);
  parameters.Int("graphicType", graphicType);
}

// --- DisplayMultiSelectionScreen ---

void DisplayMultiSelectionScreen::OnGo() {
  TutorialServices::Action cancel;
  if (!cancelEvent.empty()) cancel = [this, event = cancelEvent] { SendEvent(event); };
  std::vector<TutorialServices::Action> choices;
  for (const std::string& event : selectionEvents) {
    if (event.empty()) {
      Debug::Log(ActionClassName() + ": Null event.");
      // An empty event still takes its place, so the choices keep their positions: for "A", "" and
      // "C" the third choice sends "C" and the second has no action.
      choices.emplace_back();
    } else {
      choices.emplace_back([this, event] { SendEvent(event); });
    }
  }
  // With no events there is nothing to choose, so no screen is opened, even if a cancel event is
  // set.
  if (selectionEvents.empty()) {
    Debug::Log(ActionClassName() + ": All events null.");
    return;
  }
  TutorialCallManager::Generic::DisplayMultiSelectionScreen(text, prefabName, choices, useCancelButton, cancel);
}

void DisplayMultiSelectionScreen::ReadParameters(Parameters& parameters) {
  ActionBaseState::ReadParameters(parameters);
  parameters.Text("text", text);
  parameters.Text("prefabName", prefabName);
  parameters.Events("selectionEvents", selectionEvents);
  parameters.Bool("useCancelButton", useCancelButton);
  parameters.Event("cancelEvent", cancelEvent);
}

}  // namespace TambleEngine::GraphicalInterface
