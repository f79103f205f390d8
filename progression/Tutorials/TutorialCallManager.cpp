/*
 * Changes buttons, shelves and flows on behalf of tutorial actions. Button work acts on the
 * ButtonInterface directly and records highlights and greying in the button's TutorialMarks;
 * screens, achievements, colour samples and shelf marks are passed on to
 * TutorialServices::Current(). Some button states build on ResetButton, which opens the button and
 * drops its marks and callbacks, so they must reset first and then apply their own changes.
 */
#include "progression/Tutorials/TutorialCallManager.h"

#include "foundation/Debug.h"
#include "platform/statemachine/StateMachine.h"
#include "progression/Tutorials/TutorialMarks.h"
#include "shell/pages/UIManager.h"
#include "shell/scenes/ScenePersistent.h"
#include "shell/utility/UtilityCoroutine.h"
#include "shell/widget_bases/ButtonInterface.h"

namespace TambleEngine::GraphicalInterface {

namespace {

void PlayShowEffect(ButtonInterface& button) {
  button.ToggleVisibilityWithEffect(true, TutorialCallManager::showEffectTime, {}, true, nullptr);
}

// Sets the mark and the graphics together so that the two can't disagree; use this and not
// ToggleGrayedGraphics alone.
void SetGrey(ButtonInterface& button, bool grey) {
  TutorialMarks::Of(button).greyed = grey;
  button.ToggleGrayedGraphics(grey);
}

}  // namespace

TutorialCallManager* TutorialCallManager::Instance() {
  TutorialCallManager* manager = ScenePersistent::GetSingletonComponent<TutorialCallManager>();
  if (!manager) {
    Debug::LogError(std::string(className) +
                    ": Instance wasn't found, please make sure there is an instance in the scene from start.");
  }
  return manager;
}

// --- Element ---

void TutorialCallManager::Element::ResetButton(ButtonInterface& button) {
  // Read before SetFlowActive(true), which may bring the button up. Only a change from inactive to
  // active plays the show effect; a button that was already shown is reset without it.
  const bool wasShown = button.GetActiveState();
  button.SetFlowActive(true);
  button.SetInteractable(true, false, false);
  SetGrey(button, false);
  TutorialMarks& marks = TutorialMarks::Of(button);
  marks.attentionHighlight = false;
  marks.lockedHighlight = false;
  button.SetIntervalEffectActive(button.IntervalPlayByDefault(), true, true);
  // Both click callbacks go, including one that a waiting action has set, so new ones must be set
  // after a reset.
  button.SetOnOverrideClick({});
  button.SetOnNextClick({});
  if (button.GetActiveState() && !wasShown) PlayShowEffect(button);
}

void TutorialCallManager::Element::ManuallyClickButton(ButtonInterface& button, bool triggerAction) {
  if (triggerAction) {
    button.TriggerClickEvent();
  } else {
    button.PlayClickedEffect(true);
  }
}

void TutorialCallManager::Element::AddOnNextButtonClick(ButtonInterface& button, Action action) {
  const Action previous = button.OnNextClick();
  if (!previous) return button.SetOnNextClick(std::move(action));
  // Chains instead of replacing: adding A, then B, then C gives a callback that runs A, B, C, as
  // each new one wraps the earlier chain. The new action must be callable, since it is run without
  // a check.
  button.SetOnNextClick([previous, action] {
    previous();
    action();
  });
}

// Replaces the whole chain, unlike AddOnNextButtonClick, and first makes the button usable so that
// the click can happen.
void TutorialCallManager::Element::SetOnNextButtonClick(ButtonInterface& button, Action action) {
  button.SetFlowActive(true);
  button.SetInteractable(true, false, false);
  button.SetOnNextClick(std::move(action));
}

void TutorialCallManager::Element::SetOnOverrideButtonClick(ButtonInterface& button, Action action) {
  button.SetFlowActive(true);
  button.SetInteractable(true, false, false);
  button.SetOnOverrideClick(std::move(action));
}

void TutorialCallManager::Element::SetButtonVisible(ButtonInterface& button, bool visible) {
  // The reset has to come first: it sets the flow active, so running it after the line below would
  // undo the hiding.
  if (!visible) ResetButton(button);
  button.SetFlowActive(visible);
  if (visible && button.GetActiveState()) PlayShowEffect(button);
}

void TutorialCallManager::Element::SetUIElementVisible(UIElement& element, bool visible) {
  element.SetFlowActive(visible);
}

void TutorialCallManager::Element::HighlightIndicateButton(ButtonInterface& button) {
  SetGrey(button, false);
  TutorialMarks& marks = TutorialMarks::Of(button);
  // The two highlight marks exclude each other: each state here that sets one also clears the
  // other.
  marks.lockedHighlight = false;
  marks.attentionHighlight = true;
  button.SetIntervalEffectActive(true, true, true);
}

// Unlike LockButton, this keeps the click callbacks and the flow setting; it blocks input and
// marks the button as locked.
void TutorialCallManager::Element::SoftLock(ButtonInterface& button) {
  button.SetInteractable(false, true, true);
  TutorialMarks& marks = TutorialMarks::Of(button);
  marks.attentionHighlight = false;
  button.SetIntervalEffectActive(false, true, true);
  marks.lockedHighlight = true;
  SetGrey(button, true);
}

void TutorialCallManager::Element::NotInteractable(ButtonInterface& button) {
  button.SetInteractable(false, false, true);
}

void TutorialCallManager::Element::LockButton(ButtonInterface& button) {
  // The reset comes first because it would wipe the grey and the locked mark, and
  // SetFlowActive(false) comes last because the reset turns the flow on.
  ResetButton(button);
  button.SetIntervalEffectActive(false, true, true);
  SetGrey(button, true);
  TutorialMarks::Of(button).lockedHighlight = true;
  button.SetFlowActive(false);
}

bool TutorialCallManager::Element::ApplyButtonState(ButtonInterface& button, ButtonState state) {
  switch (state) {
    case ButtonState::RESET: ResetButton(button); return true;
    case ButtonState::HIGHLIGHT: HighlightIndicateButton(button); return true;
    case ButtonState::LOCKED: LockButton(button); return true;
    case ButtonState::VISIBLE: SetButtonVisible(button, true); return true;
    case ButtonState::INVISIBLE: SetButtonVisible(button, false); return true;
    case ButtonState::SOFTLOCKED: SoftLock(button); return true;
    case ButtonState::NOTINTERACTABLE: NotInteractable(button); return true;
  }
  // Reached only by a value outside the cases above, such as one cast from a bad number; the
  // button is then unchanged.
  return false;
}

// --- Generic ---

void TutorialCallManager::Generic::RefreshAllFSM() {
  Platform::StateMachine::StateMachine::DisableAll();
  // The lambda captures nothing, so the delayed call needs no object from the flow that was just
  // disabled.
  Utility::Coroutine::Invoke(Action([] { Platform::StateMachine::StateMachine::EnableAll(); }), 1);
}

void TutorialCallManager::Generic::DisplayConfirmScreen(const std::string& text, const std::string& templateName,
                                                        Action confirm, Action cancel) {
  TutorialServices::Current().DisplayConfirmScreen(templateName.empty() ? defaultConfirmTemplate : templateName, text,
                                                   std::move(confirm), std::move(cancel));
}

void TutorialCallManager::Generic::DisplayMultiSelectionScreen(const std::string& text, const std::string& templateName,
                                                               const std::vector<Action>& choices, bool useCancelButton,
                                                               Action cancel) {
  TutorialServices::Current().DisplayMultiSelectionScreen(
      templateName.empty() ? defaultMultiSelectionTemplate : templateName, text, choices, useCancelButton,
      std::move(cancel));
}

void TutorialCallManager::Generic::ClearAllUIObjectCallbacks() { UIManager::ClearAllUIObjectCallbacks(); }

void TutorialCallManager::Generic::ClearUIHelperObjects() { TutorialServices::Current().DestroyAllHelperObjects(); }

// --- Specific ---

void TutorialCallManager::Specific::RegisterAchievement(const std::vector<int>& ids, int valueChange,
                                                        bool instantVisualFeedback, Action onClaimed) {
  TutorialServices& services = TutorialServices::Current();
  for (const int id : ids) {
    if (!services.IsTutorialAchievement(id)) {
      Debug::LogError(std::string(className) + ": Achievement " + std::to_string(id) +
                      " is not a tutorial achievement; a tutorial may not change it.");
      // A refused id is skipped and the rest go on: with ids 3 and 7, where only 7 is a tutorial
      // achievement, 3 is logged and 7 is updated.
      continue;
    }
    // Passed without std::move because the next id needs the same callback.
    services.UpdateAchievementProgress(id, valueChange, instantVisualFeedback, onClaimed);
  }
}

void TutorialCallManager::Specific::ColorSample::IndicateTakeSample(float centerX, float centerY, float sizeX,
                                                                    float sizeY) {
  TutorialServices::Current().ColorSampleIndicateTakeSample(centerX, centerY, sizeX, sizeY);
}

void TutorialCallManager::Specific::ColorSample::IndicateClickLayer(int layerIndex, bool forceUserToClick,
                                                                    bool showTouchIndication, Action onNextSample) {
  TutorialServices::Current().ColorSampleIndicateClickLayer(layerIndex, forceUserToClick, showTouchIndication,
                                                            std::move(onNextSample));
}

void TutorialCallManager::Specific::ColorSample::SetOnDiscardSample(Action action) {
  TutorialServices::Current().ColorSampleSetOnDiscardSample(std::move(action));
}

void TutorialCallManager::Specific::ColorSample::SetOnPickSample(Action action) {
  TutorialServices::Current().ColorSampleSetOnPickSample(std::move(action));
}

void TutorialCallManager::Specific::ColorSample::ClearColorSampleIndication() {
  Generic::ClearUIHelperObjects();
  SetOnDiscardSample({});
  SetOnPickSample({});
  // Centre 0.5 with size 1 spans 0.5 - 0.5 = 0 to 0.5 + 0.5 = 1 on both axes, which replaces any
  // narrower area set before.
  IndicateTakeSample(0.5f, 0.5f, 1.0f, 1.0f);
}

void TutorialCallManager::Specific::Shelf::ShelfIndicate(UIElement& shelf,
                                                         const TutorialServices::ShelfIndication* indication) {
  // A locked shelf is unlocked before its entries are marked. With null, or with indicate false,
  // the lock is left as it is and the service still gets the call.
  if (indication && indication->indicate) ShelfSetState(shelf, ShelfState::RESET);
  TutorialServices::Current().SetShelfIndication(shelf, indication);
}

void TutorialCallManager::Specific::Shelf::ShelfSetState(UIElement& shelf, ShelfState state) {
  switch (state) {
    case ShelfState::LOCKED: shelf.SetLocked(true); return;
    case ShelfState::RESET: shelf.SetLocked(false); return;
  }
  // Both cases return, so only a value that is neither of them gets here.
  Debug::LogError(std::string(className) + ": Invalid state.");
}

}  // namespace TambleEngine::GraphicalInterface
