/*
 * Drives a list of step markers from one step index. Init copies the stepper's colours and bounce
 * into each marker; after that SetCurrentStep derives every marker's state from the index and the
 * last allowed step, and Step::SetState turns the state into visibility, scale, colour and font.
 * The markers colour themselves through the owning widget, so EditorUpdate must have linked owner,
 * holder, label and images beforehand.
 */
#include "widgets/ProgressStepper.h"

#include "foundation/Debug.h"
#include "shell/effects/UITweens.h"

namespace TambleEngine::GraphicalInterface {

using Platform::UI::Color;
using State = ProgressStepper::Step::State;

// --- Step ---

void ProgressStepper::Step::Init(Color started, Color complete, Color incomplete, float bounceAmount) {
  startedColor = started;
  completeColor = complete;
  incompleteColor = incomplete;
  startedBounceAmount = bounceAmount;
  if (stateTextDisplayer) {
    textFontSizeMinMaxStart = {stateTextDisplayer->AutoSizeMin(), stateTextDisplayer->AutoSizeMax()};
    stateTextDisplayer->SetAutoSize(true, textFontSizeMinMaxStart.x, textFontSizeMinMaxStart.y);
  }
  // Reapplies the state already held, so the colours stored above reach a marker whose state was
  // set before initialisation.
  UpdateVisuals();
}

void ProgressStepper::Step::UpdateVisuals() {
  if (stateTextDisplayer) stateTextDisplayer->SetText(name);
  SetState(currentState);
}

Color ProgressStepper::Step::ColorOf(State state) const {
  switch (state) {
    case State::COMPLETE: return completeColor;
    case State::STARTED: return startedColor;
    case State::INCOMPLETE: return incompleteColor;
    case State::INACTIVE: break;
  }
  // Reached only for INACTIVE or a value outside the enum; SetState returns early for INACTIVE and
  // so never asks for its colour.
  Debug::LogError(std::string(className) + ": Invalid step.");
  return Color::White();
}

void ProgressStepper::Step::SetState(State state) {
  if (state == State::INACTIVE) {
    if (stepHolder) stepHolder->GetSceneObject().SetActive(false);
    currentState = state;
    return;
  }
  if (stepHolder) {
    stepHolder->GetSceneObject().SetActive(true);
    // A punch still running would keep changing the scale, and a new one would start from a
    // half-punched size. Ending it and restoring scale 1 gives each state change the same starting
    // point.
    UITweens::Runner().Kill(stepHolder.Get());
    stepHolder->SetLocalScale({1.0f, 1.0f, 1.0f});
  }
  const Color color = ColorOf(state);
  if (state == State::STARTED && stepHolder) {
    const float punch = startedBounceAmount;
    UITweens::PunchScale(*stepHolder, {punch, punch, punch}, startedPunchTime, 10, 1.0f);
  }
  if (stateTextDisplayer) {
    // Set before Init: the label's own sizes are the ones to come back to.
    if (textFontSizeMinMaxStart.y <= 0.0f) {
      textFontSizeMinMaxStart = {stateTextDisplayer->AutoSizeMin(), stateTextDisplayer->AutoSizeMax()};
    }
    const bool started = state == State::STARTED;
    // Only the upper limit grows, and always from the stored start values, so repeated calls do
    // not add up: sizes 10 to 20 become 10 to 30 when started and return to 10 to 20 afterwards.
    stateTextDisplayer->SetAutoSize(true, textFontSizeMinMaxStart.x,
                                    textFontSizeMinMaxStart.y * (started ? startedFontSizeMult : 1.0f));
    stateTextDisplayer->SetStyle(started ? Platform::UI::FontStyle::Bold | Platform::UI::FontStyle::Underline
                                         : Platform::UI::FontStyle::Bold);
    if (ownedBaseInterface)
      ownedBaseInterface->SetColor(color, true, static_cast<BaseInterface::MaskableGraphic*>(nullptr));
  }
  for (const auto& image : stateImageDisplayerList) {
    if (ownedBaseInterface && image) ownedBaseInterface->SetColor(color, true, image.Get());
  }
  currentState = state;
}

void ProgressStepper::Step::EditorUpdate(BaseInterface* owner, Platform::UI::RectTransform* holder) {
  ownedBaseInterface = owner;
  stepHolder = holder;
  if (!owner || !holder) {
    Debug::LogError(std::string(className) + ": Missing references.");
    return;
  }
  stateTextDisplayer = holder->GetSceneObject().GetComponentInChildren<Platform::UI::Label>(true);
  // Emptied first so that a repeated call does not list the same images twice.
  stateImageDisplayerList.clear();
  for (Platform::UI::Image* image : holder->GetSceneObject().GetComponentsInChildren<Platform::UI::Image>(true)) {
    stateImageDisplayerList.emplace_back(image);
  }
}

// --- Stepper ---

void ProgressStepper::OnStartUp() {
  BaseInterface::OnStartUp();
  SetActive(false);
}

void ProgressStepper::OnInit() {
  BaseInterface::OnInit();
  for (Step& step : steps) step.Init(startedColor, completeColor, incompleteColor, startedBounceAmount);
  SetUseTransitionEffects(false);
}

void ProgressStepper::SetCurrentStep(int step, bool force) {
  if (steps.empty()) {
    Debug::LogError(std::string(className) + ": No steps.");
    return;
  }
  // The same step passes even without force, which applies all states again and replays the punch.
  if (step < currentStep && !force) return;
  currentStep = step;
  const int count = static_cast<int>(steps.size());
  // Finishing is measured by the number of markers, not by maxStep: with four markers, step 3 is
  // the last one and step 4 finishes.
  const bool done = step >= count;
  for (int i = 0; i < count; ++i) {
    Step& marker = steps[static_cast<std::size_t>(i)];
    // Tested before the maxStep limit, so the current marker shows even beyond it. With four
    // markers, maxStep 2 and step 1, the states are COMPLETE, STARTED, INCOMPLETE, INACTIVE.
    if (i == step) {
      marker.SetState(State::STARTED);
    } else if (i > maxStep) {
      marker.SetState(State::INACTIVE);
    } else {
      marker.SetState(done || i < step ? State::COMPLETE : State::INCOMPLETE);
    }
  }
  if (done) OnFinished();
}

void ProgressStepper::SetMaxStep(int lastStep) {
  maxStep = lastStep;
  for (int i = 0; i < static_cast<int>(steps.size()); ++i) {
    // This only hides. After the limit is raised, markers hidden earlier come back with the next
    // accepted SetCurrentStep.
    if (i > lastStep) steps[static_cast<std::size_t>(i)].SetState(State::INACTIVE);
  }
}

void ProgressStepper::OnFinished() { SetActive(false); }

}  // namespace TambleEngine::GraphicalInterface
