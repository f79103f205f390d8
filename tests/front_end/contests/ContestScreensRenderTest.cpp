// The vote dialog and the score panel in the game's look.
#include <gtest/gtest.h>

#include "front_end/contests/ContestTemplates.h"
#include "front_end/contests/EventLevelVoteScreen.h"
#include "platform/ui/Controls.h"
#include "platform/ui/RectTransform.h"
#include "shell/pages/LevelMetaData.h"
#include "front_end/support/RewardFixture.h"

namespace {

namespace GI = TambleEngine::GraphicalInterface;
using GI::Events::EventLevelVoteScreen;
using GI::Events::EventManager;

// Builds the two contest widgets with fixed data and compares the rendered picture of each with a
// stored reference. The vote dialog is created by its template name, which is why the fixture
// registers the contest templates first, while the score panel is built straight onto a canvas of
// its own. Both tests wait before they render, so the picture is taken at the same point after the
// last change.
class ContestScreensRenderTest : public RewardTest::RewardFixture {
protected:
  void SetUp() override {
    RewardFixture::SetUp();
    GI::Events::ContestTemplates::Register();
  }
  void TearDown() override {
    // Undone in the reverse order of SetUp, while the base fixture is still up.
    GI::Events::ContestTemplates::Unregister();
    RewardFixture::TearDown();
  }
};

// Gives the panel three score type names, one for each of the three averages the level carries.
struct View final : GI::ContestEventView {
  const std::string& GetName() const override { return name; }
  std::vector<std::string> ScoreTypeNames() const override { return {"Fun", "Looks", "Idea"}; }
  std::string name = "Paper Castles";
};

TEST_F(ContestScreensRenderTest, TheVoteDialogShowsThreeRowsAtTwoWithTheRewards) {
  auto contest = std::make_shared<EventManager::Event>();
  contest->id = 11;
  contest->scoreTypeNameList = {"Fun", "Looks", "Idea"};
  auto level = std::make_shared<TambleEngine::LevelMetaData>();
  level->uuid = "levels/bob/Entry.lvl";
  level->eventScore1Average = 3.9f;
  level->eventScore2Average = 2.0f;
  level->eventScore3Average = 0.0f;
  level->eventScoreTotalAverage = 1.97f;
  auto* screen = EventLevelVoteScreen::CreateStandardConfirmScreen(EventLevelVoteScreen::templateName);
  ASSERT_NE(screen, nullptr);
  screen->Set(contest, level, {{Item("GOLD"), 50}, {Item("AVATAR_FOX"), 1}}, "How did you like this level?",
              "Vote to earn:");
  // Button index 4 stands for score 5, so the first row leaves its starting score of 2 while the
  // other two keep it. The picture thus holds touched and untouched rows together.
  Press(*screen->levelVoteInterface->voteTypeInterface[0]->votingButtonOptions[4]);
  Wait(0.6);
  RenderTest::ExpectMatchesReference(UITest::RenderUI(), "contest_vote_screen",
                                     RenderTest::SourceDir() / "tests/front_end/reference");
}

TEST_F(ContestScreensRenderTest, TheScorePanelLightsTheAveragesWholeScoresAndTheTotal) {
  auto level = std::make_shared<TambleEngine::LevelMetaData>();
  // The fractions are cut off: 3.9, 2.0 and 0.0 light three, two and no buttons, and the total of
  // 1.97 reads 1.
  level->eventScore1Average = 3.9f;
  level->eventScore2Average = 2.0f;
  level->eventScore3Average = 0.0f;
  level->eventScoreTotalAverage = 1.97f;
  SceneObject& canvas = Platform::UI::Controls::CreateCanvas("ScoreCanvas", 0, nullptr).GetSceneObject();
  auto& panel = GI::Events::ContestTemplates::BuildScorePanel(canvas);
  Platform::UI::RectTransform::Of(panel.GetSceneObject())
      .Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {300.0f, 150.0f});
  Platform::UI::RectTransform::Of(panel.GetSceneObject()).SetLocalScale({2.0f, 2.0f, 1.0f});
  panel.Set(std::make_shared<View>(), level);
  Wait(0.6);
  RenderTest::ExpectMatchesReference(UITest::RenderUI(), "contest_score_panel",
                                     RenderTest::SourceDir() / "tests/front_end/reference");
}

}  // namespace
