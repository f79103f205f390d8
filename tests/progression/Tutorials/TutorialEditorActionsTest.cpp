// The editor actions against a recording editor: placing, selecting and
// blocking objects, and the multiple-choice question.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "foundation/support/LogCapture.h"
#include "progression/Tutorials/EditorActions.h"
#include "progression/Tutorials/FlowCheck.h"
#include "progression/support/TutorialFixture.h"

namespace {

using namespace TambleEngine::GraphicalInterface;
using TutorialTest::TutorialFixture;
using Placed = TutorialTest::RecordingTutorialServices::Placed;

// Tags are bits that can be combined: an object with both tags has 1 | 2 = 3. The flows below
// write the same numbers as literals, so a change here must be made there too.
constexpr int playerTag = 1;

// Looks for part of a message in entries of any log type, so the checks don't depend on the prefix
// or the severity.
bool Logged(const TestSupport::LogCapture& logs, const std::string& text) {
  return std::any_of(logs.Entries().begin(), logs.Entries().end(),
                     [&](const auto& entry) { return entry.message.find(text) != std::string::npos; });
}

constexpr int goalTag = 2;

class TutorialEditorActionsTest : public TutorialFixture {
protected:
  // `createParams` is pasted in front of a comma, so it must hold at least one parameter or the
  // JSON breaks. The variable `guid` links the two states: Place stores the id of the new object
  // there and Select waits for that object.
  Machine& StartPlaceAndSelect(const std::string& createParams) {
    return Start(R"({"machine": "m", "events": ["PLACED", "SELECTED"],
        "variables": [{"name": "guid", "type": "int", "value": 0}], "states": [
        {"name": "Place", "actions": [{"class": "InstanceOnCreate", "params": {)" +
                 createParams + R"(, "createdGUID": "guid", "callbackEvent": "PLACED"}}],
         "transitions": {"PLACED": "Select"}},
        {"name": "Select", "actions": [{"class": "InstanceOnSelect",
            "params": {"createdGUID": "guid", "callbackEvent": "SELECTED"}}],
         "transitions": {"SELECTED": "Done"}},
        {"name": "Done"}]})");
  }
};

TEST_F(TutorialEditorActionsTest, APlacedObjectIsScaledUpWideningItsRangeAndReleasedOneFrameLater) {
  struct Case {
    int customScale;
    float expectedScale;
  };
  // A scale of 3 lies above the 2.0 the object is placed with, so its upper limit has to grow as
  // well. 1 changes nothing, and -1 is not applied, which leaves the object at 1.0.
  for (const Case& c : {Case{3, 3.0f}, Case{1, 1.0f}, Case{-1, 1.0f}}) {
    // The passes share one recorder. Without clearing it, `calls.front()` below would still be the
    // "unattach" of the first pass and the check would prove nothing later on.
    services->placed.clear();
    services->calls.clear();
    Machine& machine = StartPlaceAndSelect(R"("customInstanceScale": )" + std::to_string(c.customScale));
    services->Place(17, Placed{"Box", playerTag, 1.0f, 2.0f});
    // The id is stored during the placement itself, while the release of the object and the event
    // follow a frame later. The state after PLACED can therefore rely on the variable being set.
    EXPECT_EQ(machine.Vars().GetInt("guid"), 17);
    EXPECT_EQ(services->placed[17].scale, c.expectedScale) << c.customScale;
    EXPECT_GE(services->placed[17].maxScale, c.expectedScale);
    EXPECT_EQ(StateOf(machine), "Place") << "released and sent only a frame later";
    Frames(1);
    EXPECT_EQ(services->calls.front(), "unattach");
    EXPECT_EQ(StateOf(machine), "Select");
  }
}

TEST_F(TutorialEditorActionsTest, TagAndNameFiltersPickWhichPlacedObjectCounts) {
  Machine& byTag = StartPlaceAndSelect(R"("specificTag": 2)");
  services->Place(1, Placed{"Box", playerTag});
  // The frame is needed because the event is sent late: without it, a wrongly accepted object
  // would go unnoticed here.
  Frames(1);
  EXPECT_EQ(StateOf(byTag), "Place") << "an object without the tag is ignored";
  // 3 is not equal to the wanted tag 2 but contains its bit, so the filter has to test the bit
  // rather than compare the values.
  services->Place(2, Placed{"Flag", playerTag | goalTag});
  Frames(1);
  EXPECT_EQ(byTag.Vars().GetInt("guid"), 2);
  EXPECT_EQ(StateOf(byTag), "Select");

  Machine& byName = StartPlaceAndSelect(R"("specificName": "Spring")");
  services->Place(3, Placed{"Box"});
  // The name only has to contain "Spring". The Box placed just before is passed over and the
  // action goes on waiting, so 4 is stored and not 3.
  services->Place(4, Placed{"BigSpringPad"});
  Frames(1);
  EXPECT_EQ(byName.Vars().GetInt("guid"), 4);
}

TEST_F(TutorialEditorActionsTest, OnlyTheAwaitedObjectsSelectionEndsTheHintThePulseAndTheRegistration) {
  Machine& machine = StartPlaceAndSelect(R"("customInstanceScale": -1)");
  services->Place(5, Placed{"Box"});
  // This object is written straight into the map, without the placement callbacks, so it exists
  // for selecting but can't be taken for the placed one.
  services->placed[6] = Placed{"Other"};
  Frames(2);
  ASSERT_EQ(StateOf(machine), "Select");
  EXPECT_EQ(services->hintOn, 5u);
  EXPECT_TRUE(services->pulsing.contains(5));
  EXPECT_EQ(services->onSelected.size(), 1u);

  // The action hears of every selection, so it has to compare ids itself. For a different object
  // it must keep its hint and its registration, or the right selection later would have no effect.
  services->Select(6);
  EXPECT_EQ(StateOf(machine), "Select");
  EXPECT_EQ(services->hintOn, 5u) << "the hint stays on the awaited object";

  services->Select(5);
  EXPECT_EQ(StateOf(machine), "Done");
  // Everything the action switched on is taken back together with the event: the hint, the pulse
  // and the selection callback. A callback left behind would react to selections in later states.
  EXPECT_EQ(services->hintOn, 0u);
  EXPECT_TRUE(services->pulsing.empty());
  EXPECT_TRUE(services->onSelected.empty());
}

TEST_F(TutorialEditorActionsTest, SelectingAMissingObjectReportsItAndWaits) {
  TestSupport::LogCapture logs;
  // The variable starts at 99 and no object with that id has been placed. The action reports this
  // and doesn't register for selections, so the flow stays where it is.
  Machine& machine = Start(R"({"machine": "m", "events": ["SELECTED"],
      "variables": [{"name": "guid", "type": "int", "value": 99}], "states": [
      {"name": "Select", "actions": [{"class": "InstanceOnSelect",
          "params": {"createdGUID": "guid", "callbackEvent": "SELECTED"}}], "transitions": {"SELECTED": "Done"}},
      {"name": "Done"}]})");
  EXPECT_TRUE(Logged(logs, "Couldn't find instance: 99"));
  EXPECT_EQ(StateOf(machine), "Select");
  EXPECT_TRUE(services->onSelected.empty());
}

TEST_F(TutorialEditorActionsTest, ABlockedOperationsSpeechBubbleIsNotOpenedTwice) {
  Start(R"({"machine": "m", "states": [{"name": "Block", "actions": [{"class": "EditorAddInstanceBlock",
      "params": {"operationType": "Rotation", "tag": 1, "feedbackText": "Locked",
                 "textBubbleFeedbackText": "Dialogue/NoTurning"}}]}]})");
  ASSERT_EQ(services->blockFeedback.size(), 1u);
  EXPECT_EQ(services->calls, (std::vector<std::string>{"block 1 tag 1 Locked"}));
  // The feedback stands for the player trying the blocked operation and may run any number of
  // times. The first run opens the dialog; the second finds the bubble open and must not add
  // another.
  services->blockFeedback.front()();
  services->bubbleOpen = true;
  services->blockFeedback.front()();
  // The flow names no character, so WorkshopKeeper comes from the action itself. The 1 is the
  // number of dialog terms.
  EXPECT_EQ(services->calls.back(), "dialog WorkshopKeeper 1");
  EXPECT_EQ(std::count(services->calls.begin(), services->calls.end(), "dialog WorkshopKeeper 1"), 1);

  EditorAddInstanceBlock unnamed;
  unnamed.textBubbleFeedbackText = "NoTurning";
  EXPECT_EQ(unnamed.ErrorCheck(), "\nInvalid name.\n");
}

TEST_F(TutorialEditorActionsTest, OutsideTheEditorBlocksAndRemovalsAreOnlyLogged) {
  TestSupport::LogCapture logs;
  // This has to be set before Start, because all three actions run as soon as the state is
  // entered.
  services->editing = false;
  Machine& machine = Start(R"({"machine": "m", "events": ["IN", "OUT"], "states": [
      {"name": "A", "actions": [
          {"class": "EditorAddInstanceBlock", "params": {"tag": 1}},
          {"class": "EditorRemoveResourcesByTag", "params": {"tag": 1}},
          {"class": "EditorValidateIsInEditor", "params": {"insideEditor": "IN", "outsideEditor": "OUT"}}],
       "transitions": {"IN": "In", "OUT": "Out"}},
      {"name": "In"}, {"name": "Out"}]})");
  EXPECT_TRUE(Logged(logs, "EditorAddInstanceBlock: Tried setting editor instance block, but weren't in edit mode."));
  EXPECT_TRUE(
      Logged(logs, "EditorRemoveResourcesByTag: Tried removing all resources by tag, but weren't in edit mode."));
  EXPECT_TRUE(services->blockFeedback.empty());
  // The two refused actions only log and don't hold up the state: the third one still runs and
  // sends its event.
  EXPECT_EQ(StateOf(machine), "Out");
}

TEST_F(TutorialEditorActionsTest, SelectingByTagWaitsForAnObjectWithTheTag) {
  // Both objects are in place before the flow starts, so the action has to look up the tag when a
  // selection arrives, not when an object is placed.
  services->placed[1] = Placed{"Box", playerTag};
  services->placed[2] = Placed{"Flag", goalTag};
  Machine& machine = Start(R"({"machine": "m", "events": ["GOAL"], "states": [
      {"name": "A", "actions": [{"class": "InstanceOnSelectByTag", "params": {"tag": 2, "callbackEvent": "GOAL"}}],
       "transitions": {"GOAL": "Done"}}, {"name": "Done"}]})");
  services->Select(1);
  EXPECT_EQ(StateOf(machine), "A");
  services->Select(2);
  EXPECT_EQ(StateOf(machine), "Done");
  // The registration must be gone once the event is sent, just as when waiting for a single
  // object.
  EXPECT_TRUE(services->onSelected.empty());
}

TEST_F(TutorialEditorActionsTest, AMultipleChoiceSendsTheChosenEventAndNeedsItsEvents) {
  TestSupport::LogCapture logs;
  Machine& machine = Start(R"({"machine": "m", "events": ["RED", "BLUE", "NONE"], "states": [
      {"name": "Ask", "actions": [{"class": "DisplayMultiSelectionScreen", "params": {"text": "Which colour?",
          "selectionEvents": ["RED", "", "BLUE"], "cancelEvent": "NONE"}}],
       "transitions": {"RED": "Red", "BLUE": "Blue", "NONE": "None"}},
      {"name": "Red"}, {"name": "Blue"}, {"name": "None"}]})");
  // The screen gets three choices although the middle one has no event. Keeping the gap leaves the
  // positions intact, so index 2 is still BLUE.
  EXPECT_EQ(services->calls,
            (std::vector<std::string>{"choose BasicMultiSelectionScreen Which colour? 3 with cancel"}));
  EXPECT_EQ(logs.Count("DisplayMultiSelectionScreen: Null event."), 1u);
  // The choice without an event is an empty callback, so it has to be tested before it is called.
  // It is logged once as a null event.
  EXPECT_FALSE(services->lastChoices[1]);
  services->lastChoices[2]();
  EXPECT_EQ(StateOf(machine), "Blue");

  services->calls.clear();
  // Without a single event no answer could move the flow on, so the screen isn't opened at all and
  // one message says why.
  Start(R"({"machine": "m", "states": [{"name": "Ask", "actions": [{"class": "DisplayMultiSelectionScreen",
      "params": {"text": "Which colour?"}}]}]})");
  EXPECT_TRUE(services->calls.empty());
  EXPECT_EQ(logs.Count("DisplayMultiSelectionScreen: All events null."), 1u);
}

TEST_F(TutorialEditorActionsTest, TheShippedEditorTutorialRunsFromPlacingToTheTrialPublish) {
  std::ifstream file(FlowCheck::ShippedFlows() / "editor_tutorial.json");
  ASSERT_TRUE(file);
  // The extra parentheses around the first iterator are needed: without them the line would
  // declare a function instead of reading the file.
  const std::string flow((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  // The tutorial's progress is set before Start, since the states are there to be read from the
  // first action on. The end of the test expects the same key to be FINISHED.
  services->states["HasEditorTutorial"] = TutorialServices::Value::STARTED;
  Machine& machine = Start(flow);
  Frames(40);  // the first dialog's start delay
  // The checks between the steps are ASSERTs because each step uses a callback that the state
  // before it must have left behind.
  ASSERT_EQ(StateOf(machine), "Explain");
  services->lastConfirm();
  ASSERT_EQ(StateOf(machine), "Place");
  services->Place(31, Placed{"Spring"});
  Frames(1);
  ASSERT_EQ(StateOf(machine), "Select");
  EXPECT_EQ(services->hintOn, 31u);
  services->Select(31);
  ASSERT_EQ(StateOf(machine), "AskToPlay");
  services->lastConfirm();
  // Calling an empty `std::function` throws, so the test first makes sure that the flow has
  // registered this callback.
  ASSERT_TRUE(services->playStarted);
  services->playStarted();
  ASSERT_TRUE(services->finishedAnimating);
  services->finishedAnimating();
  ASSERT_EQ(StateOf(machine), "WaitForEditor");
  // Still on the play page: the flow looks again until the editor is back in edit mode.
  services->editing = false;
  // The state doesn't change by itself in these frames. The same number of frames passes after the
  // return to edit mode, so the only difference between the two waits is the `editing` flag.
  Frames(60);
  ASSERT_EQ(StateOf(machine), "WaitForEditor");
  services->editing = true;
  Frames(60);
  ASSERT_EQ(StateOf(machine), "TrialPublish");
  services->lastConfirm();
  EXPECT_EQ(services->states["HasEditorTutorial"], TutorialServices::Value::FINISHED);
  EXPECT_TRUE(services->progress.contains(4));
}

}  // namespace
