// The call bridge's button operations and the actions that wait for a
// button: override and next-release hooks, locking and showing, repeated
// visits, and restarting every flow one frame later.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "progression/Tutorials/TutorialMarks.h"
#include "progression/support/TutorialFixture.h"

namespace {

using namespace TambleEngine::GraphicalInterface;
using TutorialTest::TutorialFixture;
using Element = TutorialCallManager::Element;

class TutorialButtonsTest : public TutorialFixture {
protected:
  // The base set-up has to come first, since the button is made with what the fixture prepares.
  void SetUp() override {
    TutorialFixture::SetUp();
    button = &MakeButton("Play");
    Frames(3);  // past the idle frames after showing
  }

  // One release, after the idle frames of any change.
  std::vector<std::string> Release() {
    // Clearing first limits the returned list to this one release, in the order in which things
    // ran. Calls recorded earlier are lost, so a test must check them before it releases.
    services->calls.clear();
    button->OnPointerUpEvent(false);
    return services->calls;
  }
  // The delegate holds `this` and writes into the same list as the button's own action, so one
  // comparison covers both what ran and in which order.
  Delegate<> Note(const std::string& text) {
    return Delegate<>([this, text] { services->calls.push_back(text); });
  }

  Button* button = nullptr;
};

// An override replaces the button's own action and isn't used up by a release, hence the two equal
// results. Only the reset brings "Play own" back.
TEST_F(TutorialButtonsTest, AnOverrideRunsAloneUntilTheButtonIsReset) {
  Element::SetOnOverrideButtonClick(*button, Note("override"));
  EXPECT_EQ(Release(), (std::vector<std::string>{"override"}));
  EXPECT_EQ(Release(), (std::vector<std::string>{"override"}));
  Element::ResetButton(*button);
  EXPECT_EQ(Release(), (std::vector<std::string>{"Play own"}));
}

// Unlike an override, these hooks are queued: they run in the order they were added, before the
// button's own action, and are gone afterwards.
TEST_F(TutorialButtonsTest, TwoNextReleaseActionsBothRunAtTheNextReleaseOnly) {
  Element::AddOnNextButtonClick(*button, Note("first"));
  Element::AddOnNextButtonClick(*button, Note("second"));
  EXPECT_EQ(Release(), (std::vector<std::string>{"first", "second", "Play own"}));
  EXPECT_EQ(Release(), (std::vector<std::string>{"Play own"}));
}

TEST_F(TutorialButtonsTest, LockingAHighlightedButtonHidesItGreyAndShowingKeepsItGrey) {
  Element::HighlightIndicateButton(*button);
  EXPECT_TRUE(TutorialMarks::Of(*button).attentionHighlight);
  Element::LockButton(*button);
  // The reference is kept across the calls below, so the later checks read the marks as they are
  // then, not a copy from this point.
  const TutorialMarks& marks = TutorialMarks::Of(*button);
  EXPECT_FALSE(button->GetActiveState());
  EXPECT_TRUE(marks.greyed);
  EXPECT_TRUE(marks.lockedHighlight);
  EXPECT_FALSE(marks.attentionHighlight);
  // Showing changes only the visibility. The grey mark and the locked highlight stay until the
  // reset takes both off.
  Element::SetButtonVisible(*button, true);
  EXPECT_TRUE(button->GetActiveState());
  EXPECT_TRUE(marks.greyed);
  Element::ResetButton(*button);
  EXPECT_FALSE(marks.greyed);
  EXPECT_FALSE(marks.lockedHighlight);
}

TEST_F(TutorialButtonsTest, ButtonStatesPerformTheirOperation) {
  struct Case {
    TutorialCallManager::ButtonState state;
    bool shown;
    bool interactable;
    bool greyed;
  };
  using S = TutorialCallManager::ButtonState;
  // LOCKED hides the button but leaves it interactable, while SOFTLOCKED keeps it in view and
  // blocks it. NOTINTERACTABLE blocks like SOFTLOCKED but without the grey.
  const std::vector<Case> cases = {
      {S::RESET, true, true, false},
      {S::HIGHLIGHT, true, true, false},
      {S::LOCKED, false, true, true},
      {S::VISIBLE, true, true, false},
      {S::INVISIBLE, false, true, false},
      {S::SOFTLOCKED, true, false, true},
      {S::NOTINTERACTABLE, true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.state));
    // Without the reset the cases would depend on each other: INVISIBLE would still find the grey
    // of LOCKED, for example.
    Element::ResetButton(*button);
    EXPECT_TRUE(Element::ApplyButtonState(*button, c.state));
    EXPECT_EQ(button->GetActiveState(), c.shown);
    EXPECT_EQ(button->Interactable(), c.interactable);
    EXPECT_EQ(TutorialMarks::Of(*button).greyed, c.greyed);
  }
  // A value without an operation is refused through the return value, so callers can tell it from
  // a state that was applied.
  EXPECT_FALSE(Element::ApplyButtonState(*button, static_cast<S>(9)));
}

// Click --CLICKED--> Away --BACK--> Click.
constexpr const char* clickFlow = R"({"machine": "m", "events": ["CLICKED", "BACK"], "states": [
    {"name": "Click", "actions": [{"class": "ButtonOnClick",
        "params": {"buttonInterface": "Buttons/Play", "callbackEvent": "CLICKED"}}],
     "transitions": {"CLICKED": "Away"}},
    {"name": "Away", "transitions": {"BACK": "Click"}}]})";

TEST_F(TutorialButtonsTest, ASecondVisitOfAClickStateSendsItsEventAgainAtTheNextRelease) {
  Machine& machine = Start(clickFlow);
  Release();
  EXPECT_EQ(StateOf(machine), "Away");
  // Entering Click again has to hook the button anew, because the hook of the first visit was used
  // up by the first release.
  machine.SendEvent("BACK");
  EXPECT_EQ(StateOf(machine), "Click");
  Release();
  EXPECT_EQ(StateOf(machine), "Away");
}

TEST_F(TutorialButtonsTest, AClickStateEnteredAgainDuringTheReleaseWaitsForTheNextOne) {
  Machine& machine = Start(R"({"machine": "m", "events": ["CLICKED"], "states": [
      {"name": "Click", "actions": [{"class": "ButtonOnClick",
          "params": {"buttonInterface": "Buttons/Play", "callbackEvent": "CLICKED"}}],
       "transitions": {"CLICKED": "Count"}},
      {"name": "Count", "actions": [{"class": "MetaPostAnalytics", "params": {"message": "click"}}],
       "transitions": {"FINISHED": "Click"}}]})");
  // The release leads from Click to Count, which posts and finishes at once, and so back into
  // Click while the release is still running. The hook added there must wait: if it ran in the
  // same release, "analytics click" would appear more than once.
  EXPECT_EQ(Release(), (std::vector<std::string>{"analytics click", "Play own"}));
  EXPECT_EQ(Release(), (std::vector<std::string>{"analytics click", "Play own"}));
  EXPECT_EQ(StateOf(machine), "Click");
}

TEST_F(TutorialButtonsTest, AnOverrideClickStateRunsOnlyTheTutorialsCallbackAndClearsItWhenLeft) {
  Machine& machine = Start(R"({"machine": "m", "events": ["CLICKED"], "states": [
      {"name": "Click", "actions": [{"class": "ButtonOnOverrideClick",
          "params": {"buttonInterface": "Buttons/Play", "callbackEvent": "CLICKED"}}],
       "transitions": {"CLICKED": "Done"}},
      {"name": "Done"}]})");
  // Nothing is recorded because the override keeps the button's own action from running. Its
  // callback moves the flow to Done, and leaving the state clears the override, so the next
  // release is an ordinary one.
  EXPECT_EQ(Release(), std::vector<std::string>{});
  EXPECT_EQ(StateOf(machine), "Done");
  EXPECT_EQ(Release(), (std::vector<std::string>{"Play own"}));
}

TEST_F(TutorialButtonsTest, AHoldHookOfALeftStateTakesItselfOutInsteadOfPilingUp) {
  Machine& machine = Start(R"({"machine": "m", "events": ["HELD", "SKIP", "BACK"], "states": [
      {"name": "Hold", "actions": [{"class": "ButtonOnDown",
          "params": {"buttonInterface": "Buttons/Play", "callbackEvent": "HELD", "highlightButton": true}}],
       "transitions": {"HELD": "Held", "SKIP": "Away"}},
      {"name": "Held"}, {"name": "Away", "transitions": {"BACK": "Hold"}}]})");
  EXPECT_TRUE(TutorialMarks::Of(*button).attentionHighlight);
  // With the visit from Start this makes four entries into Hold, and the SKIP after the loop is
  // the last exit. Hooks that piled up would still be on the button at that point.
  for (int visit = 0; visit < 3; ++visit) {
    machine.SendEvent("SKIP");
    machine.SendEvent("BACK");
  }
  machine.SendEvent("SKIP");
  button->OnPointerInsideEvent();  // the left hook fires once and takes itself out
  EXPECT_EQ(StateOf(machine), "Away");
  // An empty delegate converts to false, so this proves that nothing is left on the button after
  // one event, however many visits went before.
  EXPECT_FALSE(static_cast<bool>(button->OnPointerInside()));
  // A new visit must still work after the clean-up: it hooks the button again, and this time the
  // event moves the flow on.
  machine.SendEvent("BACK");
  button->OnPointerInsideEvent();
  EXPECT_EQ(StateOf(machine), "Held");
  EXPECT_FALSE(static_cast<bool>(button->OnPointerInside()));
}

TEST_F(TutorialButtonsTest, RefreshingAllFlowsRestartsThemOneFrameLater) {
  Machine& machine = Start(clickFlow);
  Release();
  ASSERT_EQ(StateOf(machine), "Away");
  TutorialCallManager::Generic::RefreshAllFSM();
  // The refresh stops the machine at once but starts it only in the next frame, so in between it
  // has no state and can't react to events.
  EXPECT_EQ(StateOf(machine), "none");
  Frames(1);
  EXPECT_EQ(StateOf(machine), "Click");
}

}  // namespace
