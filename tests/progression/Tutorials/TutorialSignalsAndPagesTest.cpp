// Waiting for level signals and for pages, the achievement guard, the
// confirm dialog's template, and the errors that quit and those that do not.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/ErrorExceptionInterface.h"
#include "foundation/support/LogCapture.h"
#include "progression/support/TutorialFixture.h"

namespace {

using namespace TambleEngine::GraphicalInterface;
using TutorialTest::TutorialFixture;

// Runs waiting and one-off tutorial actions in small JSON machines on top of real page navigation.
// Signals are raised through the services and pages are changed with GoTo followed by frames; the
// machine's state then tells whether its event was sent. Several tests also count registrations,
// because a wait has to disappear when it fires or when its state is left. The last test reads the
// global fatal flag between two machines, so the order of its two starts matters.
class TutorialSignalsAndPagesTest : public TutorialFixture {};

TEST_F(TutorialSignalsAndPagesTest, TwoWaitsOnOneSignalBothFireOnTheFirstSignalAndNoneOnTheSecond) {
  // Got itself reacts to GOT by moving to Twice, so a wait that fired a second time would be
  // visible in the state.
  const std::string flow = R"({"machine": "m", "events": ["GOT"], "states": [
      {"name": "Wait", "actions": [{"class": "SignalOnCalled", "params": {"signal": "door", "callbackEvent": "GOT"}}],
       "transitions": {"GOT": "Got"}},
      {"name": "Got", "transitions": {"GOT": "Twice"}}, {"name": "Twice"}]})";
  Machine& first = Start(flow);
  Machine& second = Start(flow);
  services->Signal("door", 7);
  EXPECT_EQ(StateOf(first), "Got");
  EXPECT_EQ(StateOf(second), "Got");
  // Each wait is good for one signal: both registrations ended with the first call, so neither
  // machine reaches Twice.
  services->Signal("door", 7);
  EXPECT_EQ(StateOf(first), "Got");
  EXPECT_EQ(StateOf(second), "Got");
}

TEST_F(TutorialSignalsAndPagesTest, TheDefaultSignalAndLeavingTheStateUnregisters) {
  Machine& machine = Start(R"({"machine": "m", "events": ["GOT", "SKIP"], "states": [
      {"name": "Wait", "actions": [{"class": "SignalOnCalled", "params": {"callbackEvent": "GOT"}}],
       "transitions": {"GOT": "Got", "SKIP": "Away"}},
      {"name": "Got"}, {"name": "Away"}]})");
  // The params name no signal, so the wait is expected under the default name.
  EXPECT_EQ(services->signals["TutorialDefaultSignal"].size(), 1u);
  machine.SendEvent("SKIP");
  EXPECT_TRUE(services->signals["TutorialDefaultSignal"].empty());
}

// Waits for the Shop page to be entered.
std::string ShopFlow(bool invokeInstant) {
  // The first literal is wrapped in std::string because two plain literals are pointers and cannot
  // be joined with +. The flag goes in unquoted, which makes it a JSON boolean.
  return std::string(R"({"machine": "m", "events": ["SHOP"], "states": [
      {"name": "Wait", "actions": [{"class": "UIObjectOnEnterCondition", "params": {"invokeInstant": )") +
         (invokeInstant ? "true" : "false") + R"(,
          "statementArray": [{"uiObject": "rootUIObjects/Menu/Shop", "eventTrigger": "SHOP"}]}}],
       "transitions": {"SHOP": "InShop"}},
      {"name": "InShop"}]})";
}

TEST_F(TutorialSignalsAndPagesTest, APageConditionOnTheCurrentPageFiresAtOnceOrWithoutInstantAtTheNextEntry) {
  // The page is entered before any machine exists, so only the instant check can notice it.
  shop->GoTo();
  Frames(2);
  ASSERT_EQ(Current(), "Shop");
  EXPECT_EQ(StateOf(Start(ShopFlow(true))), "InShop");

  // Without the instant check the page already shown does not count. The shop has to be left and
  // entered again, and going home in between must not fire the condition.
  Machine& waiting = Start(ShopFlow(false));
  EXPECT_EQ(StateOf(waiting), "Wait");
  home->GoTo();
  Frames(2);
  EXPECT_EQ(StateOf(waiting), "Wait");
  shop->GoTo();
  Frames(2);
  EXPECT_EQ(StateOf(waiting), "InShop");
}

TEST_F(TutorialSignalsAndPagesTest, APageConditionLeftBeforeThePageIsEnteredUnregisters) {
  Machine& waiting = Start(ShopFlow(false));
  // Measured after Start, so it includes this machine's wait. Comparing with the count minus one
  // keeps the test independent of other ONENTER callbacks.
  const std::size_t registered = UIManager::Instance()->Callbacks(UIManager::ActionType::ONENTER).size();
  // Disabling the machine leaves its current state, which gives the waiting action its chance to
  // unregister.
  waiting.SetFsmEnabled(false);
  EXPECT_EQ(UIManager::Instance()->Callbacks(UIManager::ActionType::ONENTER).size(), registered - 1);
}

TEST_F(TutorialSignalsAndPagesTest, OnlyTutorialAchievementsAdvance) {
  TestSupport::LogCapture logs;
  services->tutorialAchievements = {12};
  Machine& machine = Start(R"({"machine": "m", "events": ["DONE"], "states": [
      {"name": "Grant", "actions": [{"class": "AchievementRegister", "params": {"achievementID": 12,
          "callbackEvent": "DONE"}}],
       "transitions": {"DONE": "Done"}},
      {"name": "Done"}]})");
  EXPECT_EQ(services->calls, (std::vector<std::string>{"achievement 12 1 instant"}));
  EXPECT_EQ(StateOf(machine), "Done");
  services->calls.clear();
  // Of the two ids only 12 is a tutorial achievement, so 40 is dropped with one error while 12
  // still advances by 5. Passing false for the feedback removes "instant" from the record.
  TutorialCallManager::Specific::RegisterAchievement({12, 40}, 5, false, {});
  EXPECT_EQ(services->calls, (std::vector<std::string>{"achievement 12 5"}));
  EXPECT_EQ(logs.Count(TambleEngine::Debug::LogType::Error), 1u);
}

TEST_F(TutorialSignalsAndPagesTest, TheConfirmDialogUsesTheBasicTemplateAndSendsTheAnswer) {
  Machine& machine = Start(R"({"machine": "m", "events": ["YES", "NO"], "states": [
      {"name": "Ask", "actions": [{"class": "DisplayConfirmScreen", "params": {"text": "Draw now?",
          "confirmEvent": "YES"}}],
       "transitions": {"YES": "Yes", "NO": "No"}},
      {"name": "Yes"}, {"name": "No"}]})");
  // The params name no template, so the basic one is expected, and with only a confirm event the
  // dialog offers no second answer.
  EXPECT_EQ(services->calls, (std::vector<std::string>{"confirm BasicConfirmScreen Draw now? confirm only"}));
  services->lastConfirm();
  EXPECT_EQ(StateOf(machine), "Yes");
}

TEST_F(TutorialSignalsAndPagesTest, OnlyTheErrorScreenActionQuits) {
  TestSupport::LogCapture logs;
  Machine& machine = Start(R"({"machine": "m", "states": [
      {"name": "A", "actions": [{"class": "MetaThrowError", "params": {"errorMessage": "Flow went astray."}},
                                {"class": "ButtonSetState", "params": {"buttonState": 2}}]}]})");
  EXPECT_EQ(StateOf(machine), "A");
  EXPECT_TRUE(logs.Contains("Flow went astray.", TambleEngine::Debug::LogType::Error));
  // Has to be checked before the second machine starts, because that one sets the same global
  // flag.
  EXPECT_FALSE(TambleEngine::ErrorHandler::ErrorExceptionInterface::FatalExceptionOccurred());
  Start(R"({"machine": "m", "states": [
      {"name": "A", "actions": [{"class": "MetaThrowErrorScreen", "params": {"errorMessage": "Broken tutorial."}}]}]})");
  EXPECT_TRUE(TambleEngine::ErrorHandler::ErrorExceptionInterface::FatalExceptionOccurred());
}

}  // namespace
