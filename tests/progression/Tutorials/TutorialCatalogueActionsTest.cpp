// The thin actions of the dialogs, overlays, elements and shelves: what
// each hands on, the follow-up events, and their self-checks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/support/LogCapture.h"
#include "platform/ui/Label.h"
#include "progression/Tutorials/FlowActions.h"
#include "progression/support/TutorialFixture.h"

namespace {

using namespace TambleEngine::GraphicalInterface;
using TutorialTest::TutorialFixture;

class TutorialCatalogueActionsTest : public TutorialFixture {};

TEST_F(TutorialCatalogueActionsTest, ADialogMovesTheFlowOnWhenItEndsAndChecksItsTerms) {
  Machine& machine = Start(R"({"machine": "m", "events": ["SAID"], "states": [
      {"name": "Talk", "actions": [{"class": "DisplayDialog", "params": {"dialog": ["Tutorial/Hello", "Tutorial/Draw"],
          "characterKey": "Brell", "callbackEvent": "SAID"}}],
       "transitions": {"SAID": "Done"}},
      {"name": "Done"}]})");
  // The recorded call holds the character and the number of dialog terms. The flow stays in Talk
  // until the test plays the player's part by calling the stored confirm callback.
  EXPECT_EQ(services->calls, (std::vector<std::string>{"dialog Brell 2"}));
  EXPECT_EQ(StateOf(machine), "Talk");
  services->lastConfirm();
  EXPECT_EQ(StateOf(machine), "Done");

  DisplayDialog unnamed;
  // Of the three terms only the first has a slash. The other two each add their own message, which
  // is why the text appears twice.
  unnamed.dialog = {"Tutorial/Hello", "Hello", "Draw"};
  EXPECT_EQ(unnamed.ErrorCheck(), "\nInvalid name.\n\nInvalid name.\n");
}

TEST_F(TutorialCatalogueActionsTest, TheFacebookOfferWithoutAnEventLogsAnEmptyAction) {
  TestSupport::LogCapture logs;
  Start(R"({"machine": "m", "states": [{"name": "Offer", "actions": [{"class": "DisplayFacebookScreen",
      "params": {"displayText": "Follow us!"}}]}]})");
  EXPECT_EQ(services->calls, (std::vector<std::string>{"confirm FacebookConfirmScreen Follow us! with cancel"}));
  // The cancel callback is handed over even though the flow names no event. Calling it must be
  // harmless: it leaves an ordinary log entry, not an error.
  services->lastCancel();
  EXPECT_TRUE(logs.Contains("DisplayFacebookScreen: Empty action.", TambleEngine::Debug::LogType::Log));
}

TEST_F(TutorialCatalogueActionsTest, ElementsShelvesAndLabelsChangeAsAsked) {
  Button& button = MakeButton("Play");
  // The label has to exist under `buttons` before Start, so that the path "Buttons/Title" finds it
  // when the state is entered.
  auto& label =
      Platform::UI::RectTransform::CreateObject("Title", buttons).GetSceneObject().AddComponent<Platform::UI::Label>();
  // `fsmString` holds the name of a flow variable, not the text to show; the label ends up with
  // the variable's value.
  Start(R"({"machine": "m", "variables": [{"name": "greeting", "type": "text", "value": "Hi, artist!"}],
      "states": [{"name": "A", "actions": [
          {"class": "ElementSetState", "params": {"element": "Buttons/Play", "state": "INVISIBLE"}},
          {"class": "TextSet", "params": {"element": "Buttons/Title", "fsmString": "greeting"}}]}]})");
  EXPECT_FALSE(button.GetActiveState());
  EXPECT_EQ(label.Text(), "Hi, artist!");
  Start(R"({"machine": "m", "states": [{"name": "A", "actions": [
      {"class": "ShelfSetState", "params": {"shelf": "Buttons/Play", "shelfState": "LOCKED"}}]}]})");
  EXPECT_TRUE(button.Locked());
  // Actions made without parameters show what the self-check says when the required field was
  // never filled in.
  EXPECT_EQ(TextSet().ErrorCheck(), "\nNull component.\n");
  EXPECT_EQ(MetaPostAnalytics().ErrorCheck(), "\nThe message was null or empty.\n");
}

TEST_F(TutorialCatalogueActionsTest, TheTestAutomationCheckAlwaysTakesTheFalseBranch) {
  // Both events lead somewhere, so a wrong answer would end in Automated instead of leaving the
  // flow in Ask.
  Machine& machine = Start(R"({"machine": "m", "events": ["T", "F"], "states": [
      {"name": "Ask", "actions": [{"class": "MetaValidateTestAutomation", "params": {"trueEvent": "T", "falseEvent": "F"}}],
       "transitions": {"T": "Automated", "F": "Player"}},
      {"name": "Automated"}, {"name": "Player"}]})");
  EXPECT_EQ(StateOf(machine), "Player");
}

}  // namespace
