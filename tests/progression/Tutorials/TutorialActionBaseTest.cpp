// The start rules of the tutorial actions (wait for the UI and the tutorial
// states, then the start delay on the game clock; nothing on an inactive
// machine), and the state-flag actions StateCondition and StateValidate.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/support/LogCapture.h"
#include "platform/engine/Clock.h"
#include "progression/Tutorials/StateActions.h"
#include "progression/support/TutorialFixture.h"

namespace {

using namespace TambleEngine::GraphicalInterface;
using TutorialTest::TutorialFixture;
using Value = TutorialServices::Value;

// One state that posts "hello" after `delay` seconds.
std::string PostFlow(const std::string& object, double delay) {
  // The object name is pasted in unescaped, so it must not hold quotes or backslashes.
  // `std::to_string` writes 2.0 as 2.000000, which is still a valid JSON number.
  return R"({"machine": "m", "object": ")" + object + R"(", "states": [{"name": "A", "actions": [
      {"class": "MetaPostAnalytics", "params": {"message": "hello", "startDelay": )" +
         std::to_string(delay) + "}}]}]}";
}

class TutorialActionBaseTest : public TutorialFixture {
protected:
  // Counts since the start of the test, as nothing here clears `calls`; a second post would
  // therefore show up as 2.
  int Posts() const {
    return static_cast<int>(std::count(services->calls.begin(), services->calls.end(), "analytics hello"));
  }
};

TEST_F(TutorialActionBaseTest, StartsOnlyOnceTheStatesAreFetchedAndThenAfterTheDelayOnTheGameClock) {
  // The limit equals the frame step used below, so each step can advance the clock by its full
  // 0.25 s.
  Platform::Engine::Clock::SetMaximumDeltaTime(0.25);
  services->statesFetched = false;
  Start(PostFlow("Buttons", 2.0));
  // Eight frames of 0.25 s make 2.0 s, the whole start delay. Still no post may come, which shows
  // that the delay doesn't begin while the states are missing.
  Frames(8, 0.25);
  EXPECT_EQ(Posts(), 0);
  services->statesFetched = true;
  Frames(1, 0.25);  // noticed at the end of this frame
  // The delay is measured from here. The loop below gives up 5 s later, so a post that never comes
  // fails the test instead of hanging it.
  const double ready = Platform::Engine::Clock::Time();
  while (Posts() == 0 && Platform::Engine::Clock::Time() < ready + 5.0) Frames(1, 0.25);
  EXPECT_EQ(Posts(), 1);
  // Multiples of 0.25 are exact in binary, so the sum of the frame times carries no rounding error
  // and can be compared this strictly.
  EXPECT_DOUBLE_EQ(Platform::Engine::Clock::Time(), ready + 2.0);
}

TEST_F(TutorialActionBaseTest, WithoutADelayAndWithTheUIUpItRunsAtOnce) {
  Start(PostFlow("Buttons", 0.0));
  EXPECT_EQ(Posts(), 1);
}

TEST_F(TutorialActionBaseTest, AnInactiveMachineObjectLogsAndDoesNothing) {
  TestSupport::LogCapture logs;
  // The object must be inactive before Start, because the action looks at it when its state is
  // entered.
  buttons->SetActive(false);
  services->statesFetched = false;
  Start(PostFlow("Buttons", 0.0));
  // Fetching the states and running five more frames shows that the action gave up for good and
  // isn't just waiting for them.
  services->statesFetched = true;
  Frames(5);
  EXPECT_EQ(Posts(), 0);
  EXPECT_TRUE(logs.Contains("Buttons: Couldn't start FSM event because it was inactive. (MetaPostAnalytics)",
                            TambleEngine::Debug::LogType::Error));
}

TEST_F(TutorialActionBaseTest, StateConditionAndBindsTighterThanOr) {
  using Statement = StateCondition::Statement;
  using L = StateCondition::LogicalOperator;
  using R = StateCondition::RelationalOperator;
  // With its defaults a statement reads "and this key is FINISHED", so the cases spell out only
  // what differs.
  const auto is = [](const char* key, L op = L::AND, R rel = R::TRUE, Value value = Value::FINISHED) {
    return Statement{op, rel, key, 0, value};
  };
  struct Case {
    const char* name;
    std::vector<Statement> statements;
    std::map<std::string, Value> states;
    bool expected;
  };
  // With only C set, (A AND B) OR C is true, while A AND (B OR C) would be false; the first case
  // tells the two groupings apart. A key missing from the states doesn't count as FINISHED, as the
  // case with only A shows.
  const std::vector<Statement> aAndBOrC = {is("A"), is("B", L::AND), is("C", L::OR)};
  const std::vector<Case> cases = {
      {"A AND B OR C with only C", aAndBOrC, {{"C", Value::FINISHED}}, true},
      {"A AND B OR C with A and B", aAndBOrC, {{"A", Value::FINISHED}, {"B", Value::FINISHED}}, true},
      {"A AND B OR C with only A", aAndBOrC, {{"A", Value::FINISHED}}, false},
      {"A AND B OR C with none", aAndBOrC, {}, false},
      {"FALSE on NONE with STARTED", {is("A", L::AND, R::FALSE, Value::NONE)}, {{"A", Value::STARTED}}, true},
      {"FALSE on NONE with FINISHED", {is("A", L::AND, R::FALSE, Value::NONE)}, {{"A", Value::FINISHED}}, true},
      {"FALSE on NONE with NONE", {is("A", L::AND, R::FALSE, Value::NONE)}, {{"A", Value::NONE}}, false},
      {"no statements", {}, {}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The whole map is replaced, so no key of the previous case survives into this one.
    services->states = c.states;
    StateCondition::Condition condition;
    condition.statements = c.statements;
    EXPECT_EQ(condition.Evaluate(), c.expected);
  }
}

TEST_F(TutorialActionBaseTest, StateConditionSendsItsIfOrElseEvent) {
  services->states["RunTutorial"] = Value::FINISHED;
  const std::string flow = R"({"machine": "m", "events": ["YES", "NO"], "states": [
      {"name": "Ask", "actions": [{"class": "StateCondition", "params": {
          "statements": [{"stateKey": "RunTutorial", "stateKeyIndex": 0, "valueTrigger": "FINISHED"}],
          "ifTriggerEvent": "YES", "elseTriggerEvent": "NO"}}],
       "transitions": {"YES": "Yes", "NO": "No"}},
      {"name": "Yes"}, {"name": "No"}]})";
  // No frame is run: the condition is evaluated and its event sent while the flow starts. The
  // state is read then, so the change to STARTED below needs a new start to have an effect.
  EXPECT_EQ(StateOf(Start(flow)), "Yes");
  services->states["RunTutorial"] = Value::STARTED;
  EXPECT_EQ(StateOf(Start(flow)), "No");
}

TEST_F(TutorialActionBaseTest, StateValidateWithRepeatSendsAtTheHalfSecondCheckAfterTheStateIsSet) {
  const std::string flow = R"({"machine": "m", "events": ["DONE"], "states": [
      {"name": "Wait", "actions": [{"class": "StateValidate", "params": {"stateKey": "Step", "repeatCheck": true,
          "eventStatements": [{"valueTrigger": "FINISHED", "eventTrigger": "DONE"}]}}],
       "transitions": {"DONE": "Done"}},
      {"name": "Done"}]})";
  services->states["Step"] = Value::NONE;
  Machine& machine = Start(flow);
  const double start = Platform::Engine::Clock::Time();
  // Steps of 0.1 s add up with small rounding errors. The 1e-9 margin keeps a sum that falls just
  // short of the target from costing one frame too many.
  const auto runUntil = [&](double offset) {
    while (Platform::Engine::Clock::Time() < start + offset - 1e-9) Frames(1, 0.1);
  };
  // Checks fall at 0.5 s and 1.0 s and both see NONE. The value is set at 1.2 s, between two
  // checks, so at 1.4 s nothing has happened yet and the check at 1.5 s sends DONE.
  runUntil(1.2);
  services->states["Step"] = Value::FINISHED;
  runUntil(1.4);
  EXPECT_EQ(StateOf(machine), "Wait");  // the 1.0 s check saw NONE
  runUntil(1.5);
  EXPECT_EQ(StateOf(machine), "Done");
}

}  // namespace
