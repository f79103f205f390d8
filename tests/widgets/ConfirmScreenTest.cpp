// The yes/no dialog: made from its template, hidden until set, the answer
// only after the activation cool-down, the callback before the destruction
// and the pause lifted after it, the two Set forms with the cancel and the
// native confirm buttons, the confirm prompt, and broken templates.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "foundation/ErrorExceptionInterface.h"
#include "platform/ui/RectTransform.h"
#include "shell/effects/BaseInterfaceEffectInterval.h"
#include "widgets/ConfirmScreen.h"
#include "widgets/MultiSelectionScreen.h"
#include "widgets/support/DialogFixture.h"

namespace {

using namespace TambleEngine::GraphicalInterface;
using Platform::Engine::Handle;

// The tests expect a "destroyed" entry in answers without adding it themselves. It comes from the
// fixture, for dialogs opened through Open.
class ConfirmScreenTest : public DialogFixture {
protected:
  ConfirmScreen& Open(const char* name = DialogTemplates::basicConfirmScreen) {
    return Track(ConfirmScreen::CreateStandardConfirmScreen(name));
  }
};

TEST_F(ConfirmScreenTest, EveryShippedTemplateMakesAnInitialisedHiddenDialogUnderTheUtilityHost) {
  // The same expectations hold for each template, so a difference in parent, sorting order or
  // visibility between the four shows up under the template's name.
  for (const char* name : {DialogTemplates::basicConfirmScreen, DialogTemplates::importantConfirmScreen,
                           DialogTemplates::promptToEditorScreen, DialogTemplates::feedbackConfirmScreen}) {
    SCOPED_TRACE(name);
    ConfirmScreen& screen = Open(name);
    EXPECT_TRUE(screen.IsInit());
    EXPECT_FALSE(screen.GetSceneObject().ActiveSelf());
    EXPECT_EQ(screen.GetSceneObject().Parent(), Utility::UtilityObject());
    EXPECT_EQ(screen.GetCanvas()->SortingOrder(), 9500);
    // Creating a dialog does not pause anything; the pause begins with Set.
    EXPECT_FALSE(UIHandler::IsUILocked());
  }
}

TEST_F(ConfirmScreenTest, SetShowsTheTextAndPausesAndHidesCancelWithoutACancelCallback) {
  ConfirmScreen& screen = Open();
  // An empty Action in the cancel place is what hides the cancel button. The second dialog below
  // passes a real callback there and keeps it.
  screen.Set("Are you sure?", Note("confirm"), Action());
  EXPECT_TRUE(screen.GetSceneObject().ActiveSelf());
  EXPECT_EQ(screen.infoText->Text(), "Are you sure?");
  EXPECT_TRUE(UIHandler::IsUILocked());
  EXPECT_TRUE(Shown(screen.confirmButton));
  EXPECT_FALSE(Shown(screen.cancelButton));

  ConfirmScreen& withCancel = Open();
  withCancel.Set("Really?", Note("confirm"), Note("cancel"));
  EXPECT_TRUE(Shown(withCancel.cancelButton));
}

// One row for each way of answering, so that confirm and cancel go through the same timing checks.
struct AnswerCase {
  const char* name;
  // A function rather than a button, because each row opens its own dialog and the button does not
  // exist until then.
  std::function<ButtonInterface&(ConfirmScreen&)> button;
  const char* callback;
};

TEST_F(ConfirmScreenTest, AnAnswerWithinTheCoolDownIsIgnoredAndALaterOneClosesOnce) {
  const std::vector<AnswerCase> cases = {
      {"confirm", [](ConfirmScreen& s) -> ButtonInterface& { return *s.confirmButton; }, "confirm"},
      {"cancel", [](ConfirmScreen& s) -> ButtonInterface& { return *s.cancelButton; }, "cancel"},
  };
  for (const AnswerCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The list belongs to the fixture and outlives a row, so the entries of the confirm row would
    // otherwise be counted in the cancel row.
    answers.clear();
    ConfirmScreen& screen = Open();
    // The handle can still be asked about the object after it is destroyed, when the screen
    // reference may no longer be used.
    const Handle<SceneObject> object(&screen.GetSceneObject());
    screen.Set("Question", Note("confirm"), Note("cancel"));
    // The cool-down ends between 0.10 and 0.14 seconds after Set, as the waits in the forced
    // confirm test show, so a press at 0.1 is still too early.
    Wait(0.1);
    Press(c.button(screen));
    EXPECT_TRUE(answers.empty());
    EXPECT_TRUE(UIHandler::IsUILocked());
    EXPECT_FALSE(screen.IsDestroying());

    // The total is now 0.15 seconds, just past the cool-down. The early press was dropped, not
    // kept for later, so the button has to be pressed again.
    Wait(0.05);
    Press(c.button(screen));
    // The second press comes in the same frame, while the dialog is closing but still exists, and
    // must not add another answer.
    Press(c.button(screen));
    EXPECT_EQ(answers, (std::vector<std::string>{c.callback, "destroyed"}));
    EXPECT_FALSE(UIHandler::IsUILocked());
    EXPECT_TRUE(screen.IsDestroying());
    // Destruction is only marked by the press and takes effect with the next frame, which is why
    // the screen could still be read above.
    Frames(1);
    EXPECT_TRUE(object.IsDestroyed());
  }
}

TEST_F(ConfirmScreenTest, TheCallbackRunsWhileTheDialogStandsAndPausedThenItGoesThenThePauseLifts) {
  ConfirmScreen& screen = Open();
  const Handle<ConfirmScreen> handle(&screen);
  // The callback records the state at the moment it runs: the pause still on and the dialog not
  // yet marked for destruction.
  screen.Set("Question", Action([&] {
               answers.push_back(std::string("callback locked=") + (UIHandler::IsUILocked() ? "1" : "0") +
                                 " destroying=" + (handle->IsDestroying() ? "1" : "0"));
             }),
             Action());
  // Added after Open, so its entry comes after the fixture's "destroyed". The pause is still on at
  // that point and is lifted only before Confirm returns.
  screen.AddOnDestroyCallback(Action([&] {
    answers.push_back(std::string("destroy locked=") + (UIHandler::IsUILocked() ? "1" : "0"));
  }));
  PastCoolDown();
  screen.Confirm();
  EXPECT_EQ(answers, (std::vector<std::string>{"callback locked=1 destroying=0", "destroyed", "destroy locked=1"}));
  EXPECT_FALSE(UIHandler::IsUILocked());
}

TEST_F(ConfirmScreenTest, TheSecondFormShowsCancelByItsFlagAndCancelClosesWithoutACallback) {
  ConfirmScreen& hidden = Open();
  // In this form a flag takes the place of the cancel callback, so the button can be shown without
  // anything to call.
  hidden.Set("Info", false, Note("confirm"));
  EXPECT_FALSE(Shown(hidden.cancelButton));

  ConfirmScreen& screen = Open();
  screen.Set("Quit?", true, Note("confirm"));
  EXPECT_TRUE(Shown(screen.cancelButton));
  EXPECT_TRUE(UIHandler::IsUILocked());
  PastCoolDown();
  Press(*screen.cancelButton);
  // Cancel has nothing to call here, so the only entry is the one for the destruction, and the
  // confirm callback must not appear.
  EXPECT_EQ(answers, (std::vector<std::string>{"destroyed"}));
  EXPECT_FALSE(UIHandler::IsUILocked());
}

TEST_F(ConfirmScreenTest, TheNativeConfirmButtonWaitsForTheCoolDownAndAnswersOnce) {
  ConfirmScreen& screen = Open();
  screen.Set("Info", false, Note("confirm"));
  screen.Set("Info again", false, Note("confirm"));  // bound once however often set
  screen.SetNativeButtons(true);
  EXPECT_TRUE(screen.nativeConfirmButton->GetSceneObject().ActiveSelf());
  EXPECT_FALSE(Shown(screen.confirmButton));
  // At 0.06 seconds the cool-down is still running, and the native button obeys it just as the
  // widget button does.
  Wait(0.06);
  screen.nativeConfirmButton->Press();
  EXPECT_TRUE(answers.empty());
  EXPECT_TRUE(UIHandler::IsUILocked());
  PastCoolDown();
  screen.nativeConfirmButton->Press();
  EXPECT_EQ(answers, (std::vector<std::string>{"confirm", "destroyed"}));
  EXPECT_FALSE(UIHandler::IsUILocked());
}

TEST_F(ConfirmScreenTest, SetNativeButtonsSwitchesBetweenTheWidgetAndTheNativeButtons) {
  ConfirmScreen& screen = Open();
  screen.Set("Info", true, Note("confirm"));
  screen.SetNativeButtons(true);
  EXPECT_FALSE(Shown(screen.confirmButton));
  EXPECT_FALSE(Shown(screen.cancelButton));
  EXPECT_TRUE(screen.nativeConfirmButton->GetSceneObject().ActiveSelf());
  // Switching back shows cancel again because Set was given true.
  screen.SetNativeButtons(false);
  EXPECT_TRUE(Shown(screen.confirmButton));
  EXPECT_TRUE(Shown(screen.cancelButton));
  EXPECT_FALSE(screen.nativeConfirmButton->GetSceneObject().ActiveSelf());
}

TEST_F(ConfirmScreenTest, ForceConfirmBeforeTheCoolDownAnswersOnceAndTheDialogGoesWhenTheCoolDownEnds) {
  ConfirmScreen& screen = Open();
  const Handle<SceneObject> object(&screen.GetSceneObject());
  screen.Set("Info", Note("confirm"), Note("cancel"));
  // Well inside the cool-down, where an ordinary press would be ignored. ForceConfirm answers all
  // the same, and its second call adds nothing.
  Wait(0.06);
  screen.ForceConfirm();
  screen.ForceConfirm();
  EXPECT_EQ(answers, (std::vector<std::string>{"confirm"}));
  // A forced answer lifts the pause at once although the dialog still stands. In an ordinary
  // confirm the pause outlasts the start of the destruction.
  EXPECT_FALSE(UIHandler::IsUILocked());
  EXPECT_FALSE(screen.IsDestroying());

  Wait(0.04);  // still before the cool-down's end, and after it no press answers again
  Press(*screen.confirmButton);
  Press(*screen.cancelButton);
  screen.nativeConfirmButton->Press();
  // The waits add up to 0.06 + 0.04 + 0.04 = 0.14 seconds. The callback ran long before, so only
  // "destroyed" is added now.
  Wait(0.04);  // past the cool-down: the dialog goes by itself
  EXPECT_TRUE(object.IsDestroyed());
  EXPECT_EQ(answers, (std::vector<std::string>{"confirm", "destroyed"}));
}

TEST_F(ConfirmScreenTest, ADialogOpenedFromAConfirmCallbackStaysOpenWithPageMovesNoLongerPaused) {
  ConfirmScreen& first = Open();
  ConfirmScreen* second = nullptr;
  first.Set("First", Action([&] {
              // Made directly and not through Open. The callback runs inside Confirm, so the
              // pointer is filled by the time Confirm returns.
              second = ConfirmScreen::CreateStandardConfirmScreen(DialogTemplates::basicConfirmScreen);
              second->Set("Second", Note("second"), Action());
            }),
            Action());
  PastCoolDown();
  first.Confirm();
  ASSERT_NE(second, nullptr);
  EXPECT_TRUE(first.IsDestroying());
  EXPECT_FALSE(second->IsDestroying());
  EXPECT_TRUE(second->GetSceneObject().ActiveSelf());
  // The second dialog's Set asks for the pause inside the callback, and the first dialog lifts it
  // afterwards. That single lift ends it for both, so pauses are not counted per dialog.
  EXPECT_FALSE(UIHandler::IsUILocked());
}

TEST_F(ConfirmScreenTest, PromptConfirmSwitchesTheConfirmButtonsHighlightAndPulse) {
  ConfirmScreen& screen = Open();
  screen.Set("Info", Note("confirm"), Action());
  EXPECT_FALSE(screen.confirmButton->GetHighlightIndicate());
  // One call switches both the highlight and the repeating effect, so the two are checked together
  // in each direction.
  screen.PromptConfirm(true);
  EXPECT_TRUE(screen.confirmButton->GetHighlightIndicate());
  EXPECT_TRUE(screen.confirmButton->EffectIntervalHandler().IntervalEffectActive());
  screen.PromptConfirm(false);
  EXPECT_FALSE(screen.confirmButton->GetHighlightIndicate());
  EXPECT_FALSE(screen.confirmButton->EffectIntervalHandler().IntervalEffectActive());
}

TEST_F(ConfirmScreenTest, AMissingTemplateGivesNoDialog) {
  EXPECT_EQ(ConfirmScreen::CreateStandardConfirmScreen("NoSuchScreen"), nullptr);
  EXPECT_NE(LogText().find("Tried loading prefab by name: NoSuchScreen, but it wasn't found in resources."),
            std::string::npos);
  EXPECT_EQ(Utility::UtilityObject()->ChildCount(), 0u);
}

TEST_F(ConfirmScreenTest, ATemplateWithoutTheDialogIsRefusedLoggedAndDestroyedWithoutAFatalError) {
  // The template can be instantiated but has only a rect transform, so the failure comes from
  // looking for the dialog and not from loading.
  RegisterDialogTemplate("TestNoDialog", [](SceneObject& root) { Platform::UI::RectTransform::Of(root); });
  EXPECT_EQ(ConfirmScreen::CreateStandardConfirmScreen("TestNoDialog"), nullptr);
  EXPECT_NE(LogText().find("BaseConfirmScreen: Tried loading confirm screen basic asset, but it wasn't found in "
                           "resources."),
            std::string::npos);

  // A pop-up of another class is refused the same way.
  EXPECT_EQ(ConfirmScreen::CreateStandardConfirmScreen(DialogTemplates::basicMultiSelectionScreen), nullptr);
  EXPECT_NE(LogText().find("TambleEngine.GraphicalInterface.ConfirmScreen.Create: The template "
                           "BasicMultiSelectionScreen holds a TambleEngine.GraphicalInterface.MultiSelectionScreen"),
            std::string::npos);
  EXPECT_FALSE(TambleEngine::ErrorHandler::ErrorExceptionInterface::FatalExceptionOccurred());
  EXPECT_FALSE(UIHandler::IsUILocked());
  // The refused instances leave the utility host only once a frame has run, so the children are
  // counted after it.
  Frames(1);
  EXPECT_EQ(Utility::UtilityObject()->ChildCount(), 0u);
}

TEST_F(ConfirmScreenTest, AnOpenDialogSurvivesASceneChangeUnderTheUtilityHostAndTheNewUIStartLiftsThePause) {
  ConfirmScreen& screen = Open();
  const Handle<ConfirmScreen> handle(&screen);
  screen.Set("Still there?", Note("confirm"), Action());
  PastCoolDown();
  SceneHandler::GoToScene(SceneIndex::EDIT, {}, {}, LoadingScreenManager::LoadingType::FULLSCREEN, false);
  // The change takes several frames. The section is tested for null first because there may be
  // none while the scenes are being exchanged.
  ASSERT_TRUE(FramesUntil([] {
    const Section* section = GraphicalInterfaceManager::CurrentSection();
    return SceneHandler::CurrentSceneIndex() == SceneIndex::EDIT && section && section->IsInit();
  }));
  // Asserted before the handle is used, since a dialog lost with the old scene would leave it
  // empty.
  ASSERT_TRUE(handle);
  EXPECT_EQ(handle->GetSceneObject().Parent(), Utility::UtilityObject());
  // Nobody has answered the dialog, yet the pause is gone: the start of the new scene's interface
  // clears it while the dialog stays.
  EXPECT_FALSE(UIHandler::IsUILocked());
}

}  // namespace
