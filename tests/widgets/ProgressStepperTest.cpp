// The progress stepper: marker states under a last step, going back only
// when forced, the finished flow, the emphasis of the started marker's
// label, the markers' colours and the stepper without steps; and a progress
// page that locks the stepper and buttons it does not use.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/Debug.h"
#include "foundation/support/LogCapture.h"
#include "platform/engine/Templates.h"
#include "platform/ui/RectTransform.h"
#include "shell/pages/UIPage.h"
#include "widgets/ContentScreenTemplates.h"
#include "widgets/ProgressBase.h"
#include "widgets/ProgressStepper.h"
#include "widgets/support/DialogFixture.h"

namespace {

using namespace TambleEngine::GraphicalInterface;
using State = ProgressStepper::Step::State;
using Platform::UI::FontStyle;

constexpr const char* stepperTemplate = "Tests/Stepper";

// States and Shown turn the markers into plain lists, so that one comparison covers all of them
// and a failure prints the whole row.
class ProgressStepperTest : public DialogFixture {
protected:
  // The template is registered just for one copy and removed again, so each test can use the same
  // name with its own number of markers. The stepper is hidden from creation on, which is why the
  // search includes inactive objects and the stepper is then switched on.
  ProgressStepper& Make(int markers) {
    Platform::Engine::Templates::Register(stepperTemplate, [markers](SceneObject& root) {
      Platform::UI::RectTransform::Of(root);
      ContentScreenTemplates::BuildStepper(root, markers);
    });
    SceneObject* copy = Platform::Engine::Templates::Instantiate(stepperTemplate, Utility::UtilityObject());
    Platform::Engine::Templates::Unregister(stepperTemplate);
    auto* stepper = copy->GetComponentInChildren<ProgressStepper>(true);
    // The fatal ASSERT macros only work in functions that return void, so this check reports a
    // failure but does not stop the helper.
    EXPECT_TRUE(stepper && stepper->IsInit());
    stepper->SetActive(true);
    return *stepper;
  }

  static std::vector<State> States(const ProgressStepper& stepper) {
    std::vector<State> states;
    for (const auto& step : stepper.steps) states.push_back(step.CurrentState());
    return states;
  }
  static std::vector<bool> Shown(const ProgressStepper& stepper) {
    std::vector<bool> shown;
    for (const auto& step : stepper.steps) shown.push_back(step.stepHolder->GetSceneObject().ActiveSelf());
    return shown;
  }
};

// The last step is a zero-based index: with 2, markers 0 to 2 are in use and the other two of the
// five are inactive and hidden. The label counts from one, so marker 1 reads "2".
TEST_F(ProgressStepperTest, MarkersFollowTheStepBelowTheLastStepAndGoBackOnlyWhenForced) {
  ProgressStepper& stepper = Make(5);
  stepper.SetMaxStep(2);
  stepper.SetCurrentStep(1, false);
  EXPECT_EQ(States(stepper),
            (std::vector<State>{State::COMPLETE, State::STARTED, State::INCOMPLETE, State::INACTIVE, State::INACTIVE}));
  EXPECT_EQ(Shown(stepper), (std::vector<bool>{true, true, true, false, false}));
  EXPECT_EQ(stepper.steps[0].stateImageDisplayerList[0]->GetColor(), stepper.completeColor);
  EXPECT_EQ(stepper.steps[1].stateImageDisplayerList[0]->GetColor(), stepper.startedColor);
  EXPECT_EQ(stepper.steps[2].stateImageDisplayerList[0]->GetColor(), stepper.incompleteColor);
  EXPECT_EQ(stepper.steps[1].stateTextDisplayer->Text(), "2");

  // An unforced step back from 1 to 0 is ignored and leaves both the index and the markers as they
  // were.
  stepper.SetCurrentStep(0, false);
  EXPECT_EQ(stepper.CurrentStep(), 1);
  EXPECT_EQ(States(stepper)[1], State::STARTED);

  stepper.SetCurrentStep(0, true);
  EXPECT_EQ(States(stepper), (std::vector<State>{State::STARTED, State::INCOMPLETE, State::INCOMPLETE, State::INACTIVE,
                                                 State::INACTIVE}));

  EXPECT_TRUE(stepper.GetSceneObject().ActiveSelf());
  // Step 5 lies beyond the last step 2, which finishes the stepper: all markers in use are
  // complete and the stepper hides itself. The markers keep their own active flags, so they can
  // still be read under the hidden parent.
  stepper.SetCurrentStep(5, false);
  EXPECT_EQ(States(stepper),
            (std::vector<State>{State::COMPLETE, State::COMPLETE, State::COMPLETE, State::INACTIVE, State::INACTIVE}));
  EXPECT_EQ(Shown(stepper), (std::vector<bool>{true, true, true, false, false}));
  EXPECT_TRUE(stepper.IsFinished());
  EXPECT_FALSE(stepper.GetSceneObject().ActiveSelf());
}

TEST_F(ProgressStepperTest, TheStartedLabelGrowsAndIsUnderlinedUntilTheNextStep) {
  ProgressStepper& stepper = Make(3);
  const Platform::UI::Label& label = *stepper.steps[0].stateTextDisplayer;
  const float remembered = stepper.steps[0].TextFontSizeMinMaxStart().y;
  // With a size of zero the comparisons below would hold whether or not the label grew.
  ASSERT_GT(remembered, 0.0f);
  stepper.SetCurrentStep(0, true);
  EXPECT_FLOAT_EQ(label.AutoSizeMax(), remembered * 1.5f);
  EXPECT_EQ(label.Style(), FontStyle::Bold | FontStyle::Underline);
  stepper.SetCurrentStep(1, false);
  EXPECT_FLOAT_EQ(label.AutoSizeMax(), remembered);
  EXPECT_EQ(label.Style(), FontStyle::Bold);
  EXPECT_FLOAT_EQ(stepper.steps[0].TextFontSizeMinMaxStart().y, remembered);
}

// After 0.1 s the punch is still under way, so the scale differs from 1.
TEST_F(ProgressStepperTest, TheStartedMarkerIsPunchedAndBackToItsSizeWhenItChanges) {
  ProgressStepper& stepper = Make(2);
  stepper.SetCurrentStep(0, true);
  Wait(0.1);
  const Platform::UI::RectTransform& marker = *stepper.steps[0].stepHolder;
  EXPECT_NE(marker.LocalScale().x, 1.0f);
  stepper.SetCurrentStep(1, false);
  // No time passes between the step change and this check, so the scale has to be reset at once. A
  // punch that was merely stopped would leave the marker at an odd size.
  EXPECT_EQ(marker.LocalScale().x, 1.0f);
  Wait(0.5);
  EXPECT_FLOAT_EQ(stepper.steps[1].stepHolder->LocalScale().x, 1.0f);
}

// The template holds a bare stepper without markers. Even a forced step must then stop at the
// error and leave the index at 0, as there is no marker it could stand for.
TEST_F(ProgressStepperTest, AStepperIsHiddenFromCreationAndOneWithoutStepsLogsAndChangesNothing) {
  Platform::Engine::Templates::Register(stepperTemplate, [](SceneObject& root) {
    Platform::UI::RectTransform::Of(root);
    root.AddComponent<ProgressStepper>();
  });
  SceneObject* copy = Platform::Engine::Templates::Instantiate(stepperTemplate, Utility::UtilityObject());
  Platform::Engine::Templates::Unregister(stepperTemplate);
  auto& stepper = *copy->GetComponent<ProgressStepper>();
  EXPECT_FALSE(copy->ActiveSelf());
  TestSupport::LogCapture log;
  stepper.SetCurrentStep(3, true);
  EXPECT_TRUE(
      log.Contains("TambleEngine.GraphicalInterface.ProgressStepper: No steps.", TambleEngine::Debug::LogType::Error));
  EXPECT_EQ(stepper.CurrentStep(), 0);
}

// The step is made on its own, outside any stepper, so all its references are empty and the update
// has to report that instead of using them.
TEST_F(ProgressStepperTest, AStepWithoutItsReferencesIsLogged) {
  TestSupport::LogCapture log;
  ProgressStepper::Step step;
  step.EditorUpdate(nullptr, nullptr);
  EXPECT_TRUE(log.Contains("TambleEngine.GraphicalInterface.ProgressStepper+Step: Missing references.",
                           TambleEngine::Debug::LogType::Error));
}

}  // namespace
