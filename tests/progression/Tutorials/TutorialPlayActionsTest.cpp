// The play page's actions against a recording play page: the camera pan
// and its events, health, beaten levels and sounds.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "foundation/support/LogCapture.h"
#include "progression/Tutorials/FlowCheck.h"
#include "progression/Tutorials/PlayActions.h"
#include "progression/support/TutorialFixture.h"

namespace {

using namespace TambleEngine::GraphicalInterface;
using TutorialTest::TutorialFixture;

// Runs small JSON state machines whose actions reach a recording play page, then judges them by
// the machine's state, its variables and the recorded calls. The test plays the outside world: it
// invokes arrive, waited and returned for the camera, and the health handlers for a change of
// lives, so a pan or a wait goes on only when the test says so. These callbacks have to be invoked
// in the order the flow reaches them, because an action hands its callback over when its state is
// entered. The last test sends a shipped flow from disk through the same callbacks.
class TutorialPlayActionsTest : public TutorialFixture {
protected:
  void SetUp() override {
    TutorialFixture::SetUp();
    // The flows ask for "Goal" while the instance is called "GoalFlag", so the expected "camera to
    // 40,8" also shows that part of the name is enough to find it.
    services->playingInstances["GoalFlag"] = {40.0f, 8.0f};
    // The x of 2 comes back in the "camera back to 2" expectation, so changing it here means
    // changing that text too.
    services->cameraPosition = {2.0f, 3.0f};
  }

  // The params text is spliced in behind a comma, so it must hold at least one complete "key":
  // value pair and no trailing comma, or the JSON does not parse. AGAIN leads from Done back to
  // Pan, which lets a test run the same action a second time.
  Machine& StartPan(const std::string& params) {
    return Start(R"({"machine": "m", "events": ["PANNED", "AGAIN"], "states": [
        {"name": "Pan", "actions": [{"class": "PlayMoveCameraToInstance", "params": {"instanceName": "Goal",
            "callbackEvent": "PANNED", )" +
                 params + R"(}}], "transitions": {"PANNED": "Done"}},
        {"name": "Done", "transitions": {"AGAIN": "Pan"}}]})");
  }
};

TEST_F(TutorialPlayActionsTest, OnFinishedWithoutAMoveBackSendsRightAfterTheWait) {
  Machine& machine = StartPan(R"("eventTrigger": "OnFinished", "returnTime": -1, "waitTime": 2)");
  // Searching backwards from position 0 can match only at the start, so this is a prefix check
  // that leaves the duration and size in the recorded text open.
  EXPECT_EQ(services->calls.front().rfind("camera to 40,8", 0), 0u) << services->calls.front();
  services->arrive();
  // Arrival alone must not send, because the trigger is OnFinished. With returnTime at -1 the end
  // of the wait is the finish.
  EXPECT_EQ(StateOf(machine), "Pan");
  services->waited();
  EXPECT_EQ(StateOf(machine), "Done");
  EXPECT_EQ(services->calls.size(), 1u) << "no move back";
}

TEST_F(TutorialPlayActionsTest, OnFinishedWithAMoveBackSendsOnceTheCameraIsBack) {
  Machine& machine = StartPan(R"("eventTrigger": "OnFinished", "returnTime": 0.5)");
  services->arrive();
  services->waited();
  // Here the end of the wait only starts the way back. The event is held until the camera has
  // returned, one step later than in the test without a move back.
  EXPECT_EQ(StateOf(machine), "Pan");
  EXPECT_EQ(services->calls.back().rfind("camera back to 2 size 5", 0), 0u) << services->calls.back();
  services->returned();
  EXPECT_EQ(StateOf(machine), "Done");
}

TEST_F(TutorialPlayActionsTest, OnArriveSendsOnArrivalAndAnUnsetSizeIsKeptForLaterRuns) {
  Machine& machine = StartPan(R"("targetOrthoSize": -1)");
  // The -1 stands for an unset size, so the pan takes the size the camera has now, 5.0.
  EXPECT_NE(services->calls.front().find("size 5.0"), std::string::npos) << services->calls.front();
  services->arrive();
  EXPECT_EQ(StateOf(machine), "Done");

  // A changed camera size separates the two possible results: reading the camera again would give
  // 9.0, while the size kept from the first run gives 5.0.
  services->cameraSize = 9.0f;
  // Cleared so that front() below is the second pan and not the first.
  services->calls.clear();
  machine.SendEvent("AGAIN");
  Frames(1);
  // An assertion that ends the test, because front() on an empty vector is undefined.
  ASSERT_FALSE(services->calls.empty());
  EXPECT_NE(services->calls.front().find("size 5.0"), std::string::npos) << services->calls.front();
}

TEST_F(TutorialPlayActionsTest, AMissingObjectOrNoGameIsLoggedAndMovesNothing) {
  struct Case {
    bool playing;
    std::string name;
    std::string message;
  };
  // The first case fails at looking up the name. The second uses a name that does resolve, so only
  // the missing game can stop it.
  for (const Case& c : {Case{true, "Nowhere", "PlayMoveCameraToInstance: Couldn't find pan instance: Nowhere."},
                        Case{false, "Goal",
                             "PlayMoveCameraToInstance: Couldn't pan camera to: Goal, as we were not currently "
                             "playing a game."}}) {
    // A new capture for each case, so the count of one cannot include a message from the case
    // before.
    TestSupport::LogCapture logs;
    services->playing = c.playing;
    services->calls.clear();
    Machine& machine = Start(R"({"machine": "m", "events": ["PANNED"], "states": [{"name": "Pan", "actions": [
        {"class": "PlayMoveCameraToInstance", "params": {"instanceName": ")" +
                             c.name + R"(", "callbackEvent": "PANNED"}}]}]})");
    EXPECT_EQ(logs.Count(c.message), 1u) << c.message;
    // The streamed text is evaluated only when the check fails, and then there is a first call to
    // show.
    EXPECT_TRUE(services->calls.empty()) << services->calls.front();
    EXPECT_EQ(StateOf(machine), "Pan");
  }
}

TEST_F(TutorialPlayActionsTest, RepeatedHealthWaitsDoNotPileUpRegistrations) {
  Machine& machine = Start(R"({"machine": "m", "events": ["HURT", "BACK"], "states": [
      {"name": "Watch", "actions": [{"class": "HealthOnChanged", "params": {"callbackEvent": "HURT"}}],
       "transitions": {"HURT": "Hurt"}},
      {"name": "Hurt", "transitions": {"BACK": "Watch"}}]})");
  for (int visit = 0; visit < 3; ++visit) {
    // A registration left over from an earlier visit would show here as 2 on the second visit and
    // 3 on the third.
    ASSERT_EQ(services->healthHandlers.size(), 1u) << "visit " << visit;
    // Iterates over a copy, because a handler takes itself out of healthHandlers while it runs,
    // which would invalidate a loop over the live container.
    const auto handlers = services->healthHandlers;
    for (const auto& handler : handlers) handler();
    EXPECT_EQ(StateOf(machine), "Hurt");
    EXPECT_TRUE(services->healthHandlers.empty());
    machine.SendEvent("BACK");
    Frames(1);
  }
}

TEST_F(TutorialPlayActionsTest, BeatenLevelsAreComparedByTypeAndZeroIsAlwaysEnough) {
  services->beaten = {{0, 2}, {1, 1}, {2, 3}};
  struct Case {
    std::string type;
    int needed;
    std::string expected;
  };
  // The comparison includes the bound: two beaten PLAY levels satisfy a need of 2, and ALL passes
  // at 3 but fails at 4. A need of 0 gives More.
  for (const Case& c : {Case{"PLAY", 0, "More"}, Case{"PLAY", 2, "More"}, Case{"CAMPAIGN", 2, "Less"},
                        Case{"ALL", 3, "More"}, Case{"ALL", 4, "Less"}}) {
    Machine& machine = Start(R"({"machine": "m", "events": ["MORE", "LESS"], "states": [{"name": "Ask", "actions": [
        {"class": "PlayValidateNumberBeatenLevels", "params": {"nrBeatenValidate": )" +
                             std::to_string(c.needed) + R"(, "levelType": ")" + c.type +
                             R"(", "moreBeatenEvent": "MORE", "lessBeatenEvent": "LESS"}}],
         "transitions": {"MORE": "More", "LESS": "Less"}}, {"name": "More"}, {"name": "Less"}]})");
    EXPECT_EQ(StateOf(machine), c.expected) << c.type << " " << c.needed;
  }
}

TEST_F(TutorialPlayActionsTest, SoundsPlayAndPauseAsAsked) {
  Start(R"({"machine": "m", "states": [{"name": "A", "actions": [
      {"class": "SoundSetPaused"},
      {"class": "SoundSetPaused", "params": {"audioType": "Menu", "paused": false}},
      {"class": "SoundPlay", "params": {"clipName": "Pop", "volumeMultiplier": 0.5}}]}]})");
  // The first entry comes from an action without params, so it pins the defaults: type 2, paused
  // and instant. The volume is expected with six decimals, the form std::to_string gives a float.
  EXPECT_EQ(services->calls,
            (std::vector<std::string>{"pause 2 paused instant", "pause 0 resumed", "sound Pop 0 0.500000"}));
  // ErrorCheck needs no running machine, so the action is built directly and given a value that no
  // named audio type has.
  SoundPlay outside;
  outside.audioType = static_cast<SoundPlay::AudioType>(7);
  EXPECT_EQ(outside.ErrorCheck(), ": Invalid audio type, will do nothing.");
}

TEST_F(TutorialPlayActionsTest, TheCurrentHealthLandsInTheVariable) {
  services->health = 3;
  // The variable starts at 9, so a 3 can only have come from the service.
  Machine& machine = Start(R"({"machine": "m", "variables": [{"name": "lives", "type": "int", "value": 9}],
      "states": [{"name": "A", "actions": [{"class": "HealthGetCurrent", "params": {"currentLives": "lives"}}]}]})");
  EXPECT_EQ(machine.Vars().GetInt("lives"), 3);
}

TEST_F(TutorialPlayActionsTest, TheShippedPlayWelcomeShowsTheGoalThenWatchesTheGameToItsEnd) {
  std::ifstream file(FlowCheck::ShippedFlows() / "play_welcome.json");
  ASSERT_TRUE(file) << FlowCheck::ShippedFlows();
  // The extra parentheses around the first iterator keep this from being parsed as a function
  // declaration.
  const std::string flow((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  // Set before Start, because the first state's actions already run during that call.
  services->states["HasEditorTutorial"] = TutorialServices::Value::STARTED;
  Machine& machine = Start(flow);
  ASSERT_TRUE(services->playStarted);
  services->playStarted();
  Frames(30);  // its start delay
  ASSERT_EQ(StateOf(machine), "ShowGoal");
  EXPECT_EQ(services->calls.front(), "pause 2 paused");
  services->arrive();
  services->waited();
  services->returned();
  EXPECT_EQ(StateOf(machine), "ExplainGoal");
  services->lastConfirm();
  ASSERT_EQ(StateOf(machine), "Playing");
  // The health changes before the handler runs, because entering Hurt copies the current value
  // into lives at once.
  services->health = 2;
  services->healthHandlers.front()();
  EXPECT_EQ(StateOf(machine), "Hurt");
  EXPECT_EQ(machine.Vars().GetInt("lives"), 2);
  EXPECT_FALSE(services->finishedAnimating) << "left with its state";
  services->lastConfirm();
  // Closing the dialog brings the flow back to watching, with one new health registration and a
  // new finishedAnimating callback in place of those dropped on leaving.
  ASSERT_EQ(services->healthHandlers.size(), 1u);
  services->finishedAnimating();
  EXPECT_EQ(StateOf(machine), "Done");
  EXPECT_TRUE(services->healthHandlers.empty());
}

}  // namespace
