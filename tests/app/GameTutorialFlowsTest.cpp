// The tutorial actions over the game's own services (not a stand-in): the
// rank compared is the rank manager's, and a flow's question waits while
// another dialog shows.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/GameTutorialServices.h"
#include "progression/InstructionStateManager.h"
#include "progression/RankManager.h"
#include "platform/engine/World.h"
#include "shell/utility/Utility.h"
#include "progression/support/TutorialFixture.h"
#include "widgets/ConfirmScreen.h"
#include "widgets/DialogsInstall.h"

namespace {

using namespace TambleEngine::GraphicalInterface;

class GameTutorialFlowsTest : public TutorialTest::TutorialFixture {
protected:
  void SetUp() override {
    TutorialFixture::SetUp();
    // The fixture's pointer is cleared before Install replaces the services it belongs to, so
    // nothing in these tests can reach the old ones through it.
    services = nullptr;
    TutorialServices::Install(std::make_unique<GameTutorialServices>());
    // The fetched flag is static, as is the rank, so TearDown sets the flag back to false and the
    // rank back to 1 for the tests that follow.
    InstructionStateManager::SetStatesFetched(true);
  }
  void TearDown() override {
    InstructionStateManager::SetStatesFetched(false);
    RankManager::GetCurrentRankState().rank = 1;
    TutorialFixture::TearDown();
  }
};

TEST_F(GameTutorialFlowsTest, TheRankComparedIsTheRankManagers) {
  RankManager::GetCurrentRankState().rank = 3;
  struct Case {
    std::string op;
    int compare;
    std::string expected;
  };
  // The current rank stands on the left of the operator: with rank 3, Smaller 4 holds and Bigger 2
  // holds. Comparing 3 with 3 fails for both, so the two are strict and only Equals accepts the
  // same rank.
  for (const Case& c : {Case{"Smaller", 4, "T"}, Case{"Smaller", 3, "F"}, Case{"Equals", 3, "T"},
                        Case{"Equals", 1, "F"}, Case{"Bigger", 2, "T"}, Case{"Bigger", 3, "F"}}) {
    // The state's name carries the answer: a true comparison sends YES and ends in T, a false one
    // sends NO and ends in F. Each case starts a machine of its own.
    Machine& machine = Start(R"({"machine": "m", "events": ["YES", "NO"], "states": [
        {"name": "Ask", "actions": [{"class": "RankValidateCurrent", "params": {"compareRank": )" +
                             std::to_string(c.compare) + R"(, "logicalOperator": ")" + c.op +
                             R"(", "trueEvent": "YES", "falseEvent": "NO"}}],
         "transitions": {"YES": "T", "NO": "F"}}, {"name": "T"}, {"name": "F"}]})");
    EXPECT_EQ(StateOf(machine), c.expected) << c.op << " " << c.compare;
  }
}

// A flow's question waits while another dialog shows, then comes alone.
TEST_F(GameTutorialFlowsTest, AFlowsQuestionWaitsUntilNoOtherDialogShows) {
  Utility::TryInitialize();
  Dialogs::Install();
  // Only screens that are active in the hierarchy and have a text object count, so a question that
  // is held back or hidden does not appear in the list.
  const auto texts = [] {
    std::vector<std::string> shown;
    for (const ConfirmScreen* screen : Platform::Engine::World::FindComponents<ConfirmScreen>())
      if (screen->GetSceneObject().ActiveInHierarchy() && screen->infoText) shown.push_back(screen->infoText->Text());
    return shown;
  };
  // This question is opened directly through the services, not by a flow, and it stays open as the
  // dialog the flow has to wait for.
  TutorialServices::Current().DisplayConfirmScreen("BasicConfirmScreen", "Published!", [] {}, {});
  Frames(2);
  ASSERT_EQ(texts(), std::vector<std::string>{"Published!"});
  Machine& ask = Start(R"({"machine": "ask", "events": ["YES", "NO"], "states": [
      {"name": "Ask", "actions": [{"class": "DisplayConfirmScreen", "params": {
        "text": "Shall we?", "confirmEvent": "YES", "cancelEvent": "NO"}}],
       "transitions": {"YES": "Yes", "NO": "No"}}, {"name": "Yes"}, {"name": "No"}]})");
  // Thirty frames give a question that ignores the open dialog ample time to appear before the
  // list is checked.
  Frames(30);
  EXPECT_EQ(texts(), std::vector<std::string>{"Published!"}) << "the flow's question covered the open one";

  // The open one goes (its own closing needs the page transitions this fixture lacks).
  for (ConfirmScreen* screen : Platform::Engine::World::FindComponents<ConfirmScreen>())
    screen->GetSceneObject().SetActive(false);
  // Nothing starts the flow again: its pending question has to notice by itself, over the next
  // frames, that no dialog shows any more.
  ASSERT_TRUE(FramesUntil([&] { return !texts().empty(); }));
  EXPECT_EQ(texts(), std::vector<std::string>{"Shall we?"});
  // Showing the question must not answer it, so the machine is still in Ask, with neither YES nor
  // NO sent.
  EXPECT_EQ(StateOf(ask), "Ask");
}

}  // namespace
