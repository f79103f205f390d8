// The progression actions: daily levels (also before they arrive), story
// chapters, rank, the contest introduction and the fixed-answer checks.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "foundation/ErrorExceptionInterface.h"
#include "foundation/support/LogCapture.h"
#include "progression/Tutorials/FlowCheck.h"
#include "progression/Tutorials/ProgressionActions.h"
#include "progression/support/TutorialFixture.h"

namespace {

using namespace TambleEngine::GraphicalInterface;
using TutorialTest::TutorialFixture;

// Checks tutorial actions that ask about progress and send an event for the answer. Each test sets
// the services' values, starts a JSON machine whose events lead to differently named states, and
// reads the answer from the state it ends in. Questions are answered while Start runs, so the
// values must be set before it; waits instead leave a callback in the services for the test to
// invoke, and some of those need a further frame. The contest introduction remembers across
// machines that it was shown, so that memory is reset around each test.
class TutorialProgressionActionsTest : public TutorialFixture {
protected:
  void SetUp() override {
    TutorialFixture::SetUp();
    // The mark that the introduction was shown belongs to the class and not to a machine, so it
    // would otherwise carry over from an earlier test in the same process.
    EventTryIntroduce::ResetForTests();
  }
  void TearDown() override {
    EventTryIntroduce::ResetForTests();
    TutorialFixture::TearDown();
  }

  // The position in levelsCompletedEvent is the number of completed levels, so its four entries
  // cover counts 0 to 3. Each call starts a new machine that asks again with the services' current
  // values.
  Machine& StartDaily() {
    return Start(R"({"machine": "m", "events": ["C0", "C1", "C2", "C3", "ALL", "NOTALL"], "states": [
        {"name": "Ask", "actions": [
            {"class": "DailyLevelValidateCompleted", "params": {"levelsCompletedEvent": ["C0", "C1", "C2", "C3"]}}],
         "transitions": {"C0": "Zero", "C1": "One", "C2": "Two", "C3": "Three"}},
        {"name": "Zero"}, {"name": "One"}, {"name": "Two"}, {"name": "Three"}]})");
  }
};

TEST_F(TutorialProgressionActionsTest, TheCompletedDailyLevelsPickTheirEvent) {
  // Three completed levels select entry 3, "C3", which leads to Three.
  services->dailyCompleted = 3;
  EXPECT_EQ(StateOf(StartDaily()), "Three");

  TestSupport::LogCapture logs;
  // A count of 4 lies past the last entry. No event is sent, the machine stays in Ask, and the
  // error in the log is the only sign of it.
  services->dailyCompleted = 4;
  EXPECT_EQ(StateOf(StartDaily()), "Ask");
  EXPECT_TRUE(logs.Contains("DailyLevelValidateCompleted: Null ref array.", TambleEngine::Debug::LogType::Error));
}

TEST_F(TutorialProgressionActionsTest, DailyLevelsNotYetArrivedTakeTheFalseBranchWithoutQuitting) {
  TestSupport::LogCapture logs;
  // Set before Start, because the action asks for the levels as soon as its state is entered.
  services->dailyReady = false;
  Machine& all = Start(R"({"machine": "m", "events": ["YES", "NO"], "states": [
      {"name": "Ask", "actions": [{"class": "DailyLevelAllCompleted", "params": {"onTrue": "YES", "onFalse": "NO"}}],
       "transitions": {"YES": "Yes", "NO": "No"}}, {"name": "Yes"}, {"name": "No"}]})");
  EXPECT_EQ(StateOf(all), "No");
  // Without the levels this action sends nothing, not even the event for zero completed, so the
  // machine keeps waiting in Ask.
  EXPECT_EQ(StateOf(StartDaily()), "Ask");
  EXPECT_EQ(logs.Count("DailyLevelAllCompleted: Daily levels tried being fetched before being ready."), 1u);
  // Asking too early is logged but not raised: no exception entry appears and the fatal flag stays
  // clear, so the game goes on.
  EXPECT_EQ(logs.Count(TambleEngine::Debug::LogType::Exception), 0u);
  EXPECT_FALSE(TambleEngine::ErrorHandler::ErrorExceptionInterface::FatalExceptionOccurred());
}

TEST_F(TutorialProgressionActionsTest, AChaptersBeatenLevelsAreCountedFromTheFirstInARow) {
  struct Case {
    std::vector<bool> levels;
    std::string expected;
  };
  // Counting stops at the first unbeaten level: true, true, false, true gives 2 and so "B2", and
  // the later true is ignored. False, true gives 0 and the none trigger. Four in a row have no
  // fourth trigger to pick, so they end in None as well.
  for (const Case& c : {Case{{true, true, false, true}, "Second"}, Case{{false, true}, "None"},
                        Case{{true, true, true, true}, "None"}, Case{{true}, "First"}}) {
    // The key must match the chapterIndex of 2 in the flow. Each case replaces the levels of the
    // one before.
    services->chapters[2] = c.levels;
    Machine& machine = Start(R"({"machine": "m", "events": ["B1", "B2", "B3", "NONE"], "states": [
        {"name": "Ask", "actions": [{"class": "StoryModeValidateChapterNrCompleted", "params": {"chapterIndex": 2,
            "beatenLevelTriggers": ["B1", "B2", "B3"], "noneBeatenTrigger": "NONE"}}],
         "transitions": {"B1": "First", "B2": "Second", "B3": "Third", "NONE": "None"}},
        {"name": "First"}, {"name": "Second"}, {"name": "Third"}, {"name": "None"}]})");
    EXPECT_EQ(StateOf(machine), c.expected);
  }
  // An action built without params has no triggers, which its own check reports before any machine
  // is involved.
  EXPECT_EQ(StoryModeValidateChapterNrCompleted().ErrorCheck(), "\nNull triggers.\n");
}

TEST_F(TutorialProgressionActionsTest, TheContestIntroductionShowsOncePerRunAndNotWithoutContests) {
  // One text serves all the starts, so a difference between their results comes from the services
  // or from the remembered showing.
  const std::string flow = R"({"machine": "m", "events": ["DONE"], "states": [
      {"name": "Intro", "actions": [{"class": "EventTryIntroduce", "params": {"callbackEvent": "DONE"}}],
       "transitions": {"DONE": "Done"}}, {"name": "Done"}]})";
  services->contests = false;
  // Passing through without a contest does not use up the one showing: the next start, with
  // contests on, still opens the dialog.
  EXPECT_EQ(StateOf(Start(flow)), "Done") << "no contest: at once";
  EXPECT_TRUE(services->calls.empty());

  services->contests = true;
  Machine& first = Start(flow);
  EXPECT_EQ(services->calls,
            (std::vector<std::string>{"confirm EventIntroductionScreen Join the Event! confirm only"}));
  // The event is held until the dialog is answered, so the flow does not run on behind the open
  // screen.
  EXPECT_EQ(StateOf(first), "Intro");
  services->lastConfirm();
  EXPECT_EQ(StateOf(first), "Done");
  // Later machines go straight to Done without a dialog. The callback is still sent, so a flow
  // that contains the introduction never gets stuck on it.
  EXPECT_EQ(StateOf(Start(flow)), "Done");
  EXPECT_EQ(StateOf(Start(flow)), "Done");
  // Still the single dialog recorded for the first machine, over all the starts with contests on.
  EXPECT_EQ(services->calls.size(), 1u);
}

TEST_F(TutorialProgressionActionsTest, TheRankIsComparedByTheOperator) {
  services->rank = 3;
  struct Case {
    std::string op;
    int compare;
    std::string expected;
  };
  // The player's rank is the left operand: rank 3 is Smaller than 4 and Bigger than 2. Both
  // comparisons are strict, so comparing with 3 itself gives false for either, and only Equals
  // accepts it.
  for (const Case& c : {Case{"Smaller", 4, "T"}, Case{"Smaller", 3, "F"}, Case{"Equals", 3, "T"},
                        Case{"Bigger", 2, "T"}, Case{"Bigger", 3, "F"}}) {
    Machine& machine = Start(R"({"machine": "m", "events": ["YES", "NO"], "states": [
        {"name": "Ask", "actions": [{"class": "RankValidateCurrent", "params": {"compareRank": )" +
                             std::to_string(c.compare) + R"(, "logicalOperator": ")" + c.op +
                             R"(", "trueEvent": "YES", "falseEvent": "NO"}}],
         "transitions": {"YES": "T", "NO": "F"}}, {"name": "T"}, {"name": "F"}]})");
    EXPECT_EQ(StateOf(machine), c.expected) << c.op << " " << c.compare;
  }
}

TEST_F(TutorialProgressionActionsTest, AnAchievementAtItsDefaultsAddsOneWithInstantFeedback) {
  // The achievement has to be listed as a tutorial achievement for the registration to go through.
  services->tutorialAchievements = {12};
  Start(R"({"machine": "m", "states": [{"name": "A", "actions": [
      {"class": "AchievementRegister", "params": {"achievementID": 12}}]}]})");
  // Neither the amount nor the instant feedback is in the params, so the 1 and the word "instant"
  // pin the defaults.
  EXPECT_EQ(services->calls, (std::vector<std::string>{"achievement 12 1 instant"}));
}

TEST_F(TutorialProgressionActionsTest, TheCompletedScreenBeforeTheDailyLevelsArriveCallsBackAtOnce) {
  services->dailyReady = false;
  Machine& machine = Start(R"({"machine": "m", "events": ["DONE"], "states": [
      {"name": "Show", "actions": [{"class": "DailyLevelTryDisplayCompletedScreen", "params": {"callbackEvent": "DONE"}}],
       "transitions": {"DONE": "Done"}}, {"name": "Done"}]})");
  // The event is sent although there is nothing to display, so a flow waiting for the screen to
  // close can go on.
  EXPECT_EQ(StateOf(machine), "Done");
  EXPECT_FALSE(TambleEngine::ErrorHandler::ErrorExceptionInterface::FatalExceptionOccurred());
}

TEST_F(TutorialProgressionActionsTest, AStoryReadyCallbackArrivesOneFrameLater) {
  Machine& machine = Start(R"({"machine": "m", "events": ["READY"], "states": [
      {"name": "Wait", "actions": [{"class": "StoryModeOnReady", "params": {"callbackEvent": "READY"}}],
       "transitions": {"READY": "Done"}}, {"name": "Done"}]})");
  // Checked first, because calling an empty std::function throws.
  ASSERT_TRUE(services->storyReady);
  services->storyReady();
  // Invoking the callback only schedules the event. The state changes in the next frame, so code
  // that relies on this action must let a frame pass.
  EXPECT_EQ(StateOf(machine), "Wait");
  Frames(1);
  EXPECT_EQ(StateOf(machine), "Done");
}

TEST_F(TutorialProgressionActionsTest, TheShippedHomeFlowIntroducesTheDailyLevelsThenTheStoryOnce) {
  std::ifstream file(FlowCheck::ShippedFlows() / "home_daily_and_story.json");
  ASSERT_TRUE(file);
  const std::string flow((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  services->states["HasEditorTutorial"] = TutorialServices::Value::FINISHED;
  Machine& machine = Start(flow);
  Frames(1);
  ASSERT_EQ(StateOf(machine), "WaitForDailyLevels");
  // The callback exists only once WaitForDailyLevels has been entered, hence the state check
  // before it.
  ASSERT_TRUE(services->dailyLevelsReady);
  services->dailyLevelsReady();
  Frames(40);  // the dialog's start delay
  ASSERT_EQ(StateOf(machine), "IntroduceDailyLevels");
  services->lastConfirm();
  Frames(1);
  // Answering the first dialog stores its tutorial as finished. That stored value, and not the
  // machine, is what keeps the dialog away in the later run.
  EXPECT_EQ(services->states["ReadyToShowDailyLevelOnline"], TutorialServices::Value::FINISHED);
  ASSERT_EQ(StateOf(machine), "IntroduceStory");
  services->lastConfirm();
  Frames(1);
  EXPECT_EQ(services->states["HasStoryMode"], TutorialServices::Value::FINISHED);

  // Cleared so that the check below sees the second run alone. The stored states stay, and they
  // are what sends the new machine directly to Done.
  services->calls.clear();
  Machine& again = Start(flow);
  Frames(1);
  EXPECT_EQ(StateOf(again), "Done");
  EXPECT_TRUE(std::none_of(services->calls.begin(), services->calls.end(),
                           [](const std::string& call) { return call.starts_with("dialog"); }));
}

}  // namespace

namespace {

TEST_F(TutorialProgressionActionsTest, WaitingForTheDailyPresentationSendsOnceAndLeavingTheStateStopsWaiting) {
  const char* flow = R"({"machine": "m", "events": ["SHOWN", "AWAY"], "states": [
      {"name": "Wait", "actions": [{"class": "DailyLevelWaitForPresented", "params": {"onReady": "SHOWN"}}],
       "transitions": {"SHOWN": "Shown", "AWAY": "Away"}}, {"name": "Shown"}, {"name": "Away"}]})";
  Machine& machine = Start(flow);
  EXPECT_EQ(StateOf(machine), "Wait");
  ASSERT_EQ(services->presentedWaiting.size(), 1u);
  // Kept as a copy, because sending takes the entry out of presentedWaiting and the test still
  // wants to invoke it a second time.
  const auto presented = services->presentedWaiting[0];
  presented();
  EXPECT_EQ(StateOf(machine), "Shown");
  presented();
  EXPECT_EQ(StateOf(machine), "Shown") << "sent once";

  Machine& left = Start(flow);
  // A count of 1 means that the first machine's wait is gone and only the new one is registered.
  ASSERT_EQ(services->presentedWaiting.size(), 1u);
  left.SendEvent("AWAY");
  // Leaving by another event removes the wait, so a later presentation cannot reach a machine that
  // has moved on.
  EXPECT_TRUE(services->presentedWaiting.empty()) << "its waiting action is taken off";
  EXPECT_EQ(DailyLevelWaitForPresented().ErrorCheck(), "\nNull event.\n");
}

TEST_F(TutorialProgressionActionsTest, TheStoryMapsChapterPicksTheTriggerAndAMissingMapTakesTheFalseOne) {
  // The map displays chapter 1, so asking for 1 gives True and asking for 0 gives False.
  services->storyMaps["StoryModeChapterDisplay"] = 1;
  // Every question starts a new machine and returns the name of the state it ends in. The map name
  // is placed inside JSON quotes as it is, so it must not contain quotes or backslashes.
  const auto ask = [this](const std::string& map, int chapter) {
    return StateOf(Start(R"({"machine": "m", "events": ["T", "F"], "states": [
        {"name": "Ask", "actions": [{"class": "StoryModeDisplayerValidateChapterIndex", "params": {"chapterDisplay": ")" +
                         map + R"(", "chapterIndex": )" + std::to_string(chapter) + R"(, "trueTrigger": "T",
            "falseTrigger": "F"}}], "transitions": {"T": "True", "F": "False"}}, {"name": "True"}, {"name": "False"}]})"));
  };
  EXPECT_EQ(ask("StoryModeChapterDisplay", 1), "True");
  EXPECT_EQ(ask("StoryModeChapterDisplay", 0), "False");
  // The chapter would match, but no map of this name exists. The action then answers false instead
  // of sending nothing, so the flow still moves on.
  EXPECT_EQ(ask("Elsewhere", 1), "False");
  EXPECT_EQ(StoryModeDisplayerValidateChapterIndex().ErrorCheck(), "\nNull displayer.\n");
  EXPECT_EQ(StoryModeDisplayerOnChapterChange().ErrorCheck(), "\nNull displayer.\n");
  EXPECT_EQ(DailyLevelDisplayerOnAnimationFinished().ErrorCheck(), "\nNull displayer.\n");
}

}  // namespace
