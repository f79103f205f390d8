// The story page under the real page system, on the manual clock: a
// chapter reward claimed through the cloud with the finish pop-up before
// the chapter shows, the effects and the editor prompt after it, the node
// of a replayed level animated, the start chapter only growing, the last
// chapter's arrows, the avatar's default spot, pressing a node, and a
// catalog that outgrows the map (a chapter without artwork, more levels
// than nodes) shown as coming soon instead of quitting.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "foundation/PlayerPrefs.h"
#include "foundation/support/LogCapture.h"
#include "front_end/browsing/StoryModeChapterFinishScreen.h"
#include "front_end/browsing/StoryModeLevelBrowser.h"
#include "front_end/hub/HubServices.h"
#include "front_end/hub/MainMenuSceneTemplate.h"
#include "front_end/hub/MainMenuSection.h"
#include "shell/scenes/Scenes.h"
#include <typeindex>
#include "front_end/hub/MenuSelectionTab.h"
#include "front_end/support/StoryFixture.h"
#include "platform/engine/World.h"
#include "shell/scenes/GraphicalInterfaceManager.h"

namespace RewardTest {
namespace {

using GI::StoryModeChapterFinishScreen;
using GI::StoryModeLevelBrowser;
using GI::MainMenu::MenuSelectionTab;

// Enters and leaves the story page through the tab bar, as a player does. Opening the level viewer
// and the editor is replaced by notes, so a test can see the request without leaving the menu.
class StoryModeLevelBrowserTest : public StoryModeFixture {
protected:
  void SetUp() override {
    StoryModeFixture::SetUp();
    if (HasFatalFailure()) return;
    // Both pages are looked up, not built: they come from the menu scene registered in
    // BeforeManagers, and without them no test here can run.
    tabBar = GI::UIHandler::TryGetUIObject<MenuSelectionTab>();
    browser = GI::UIHandler::TryGetUIObject<StoryModeLevelBrowser>();
    ASSERT_NE(tabBar, nullptr);
    ASSERT_NE(browser, nullptr);
    // Notes the uuids in the order given, so a test sees where the list starts as well as what is
    // in it.
    browser->openViewer = [this](const StoryModeLevelBrowser::Levels& levels, GI::StoryModeLevelInterface&) {
      std::string opened = "viewer";
      for (const auto& level : levels) opened += " " + level->uuid;
      answers.push_back(opened);
    };
    browser->enterEditorWithNewProject = [this] { answers.push_back("editor"); };
  }
  // The main menu as the game builds it: its pages exist before its UI starts.
  void BeforeManagers() override {
    // The resets come before the stored start chapter is set, so that they cannot take it away
    // again.
    StoryModeLevelBrowser::ResetForTests();
    MenuSelectionTab::ResetForTests();
    // The page reads it when it is made.
    if (storedStartIndex >= 0) StoryModeLevelBrowser::SetStartChapterIndex(storedStartIndex);
    GI::Scenes::RegisterSectionScene(
        GI::SceneHandler::SceneIndex::MAINMENU, "MAINMENU", GI::GraphicalInterfaceManager::SectionType::MAINMENU,
        std::type_index(typeid(GI::MainMenu::MainMenuSection)),
        [](Platform::Engine::SceneObject& object) { GI::MainMenu::MainMenuSceneTemplate::Build(object); });
  }
  // The current tab, start chapter and newly completed level are static, so they would otherwise
  // leak into the next test.
  void TearDown() override {
    StoryModeLevelBrowser::ResetForTests();
    MenuSelectionTab::ResetForTests();
    StoryModeFixture::TearDown();
  }

  // The short wait lets the page change begin; a test that needs the finished map waits longer
  // itself.
  void EnterStory() {
    tabBar->ToStoryMode(nullptr);
    Wait(0.1);
  }
  GI::StoryModeChapterDisplay& Map() { return *browser->chapterDisplayer; }
  std::string ShownChapter() { return Map().chapterNameTexts[0]->Text(); }
  // Screens that are already closing are left out, because their objects stay in the world for a
  // while after the close has begun.
  static std::vector<StoryModeChapterFinishScreen*> FinishScreens() {
    std::vector<StoryModeChapterFinishScreen*> open;
    for (auto* screen : Platform::Engine::World::FindComponents<StoryModeChapterFinishScreen>(false))
      if (!screen->IsDestroying()) open.push_back(screen);
    return open;
  }
  std::size_t Count(const std::string& sound) const {
    return static_cast<std::size_t>(std::count(sounds.begin(), sounds.end(), sound));
  }

  MenuSelectionTab* tabBar = nullptr;
  StoryModeLevelBrowser* browser = nullptr;
  // -1 means that nothing is stored. Any other value has to be set before the base SetUp runs,
  // since BeforeManagers reads it.
  int storedStartIndex = -1;
};

// A start chapter stored by another build, beyond what this one shows.
class StoryModeStoredStartTest : public StoryModeLevelBrowserTest {
protected:
  void SetUp() override {
    // Index 2 would be a third chapter, while the fixture's story has two. It is set before the
    // base SetUp, which makes the page that reads it.
    storedStartIndex = 2;
    StoryModeLevelBrowserTest::SetUp();
  }
};

TEST_F(StoryModeLevelBrowserTest, BeatingTheLastLevelClaimsTheChapterBeforeItShowsThenEffectsAndTheEditorPrompt) {
  LoadStory();
  beaten = {"m/1", "m/2"};
  EnterStory();
  Wait(1.0);
  ASSERT_EQ(ShownChapter(), "Meadow");
  // The last open level is won.
  beaten.insert("m/3");
  // False says that the level had not been beaten before, so the win completes the chapter and
  // leaves its reward waiting to be claimed.
  StoryModeLevelBrowser::PingStoryLevelBeaten("m/3", false);
  EXPECT_TRUE(StoryModeManager::GetChapterByIndex(0)->HasRewardToClaim());
  // The claim is made on entering the page, so the test has to leave the story and come back.
  tabBar->ToHomeTab(nullptr);
  Wait(0.5);
  // Emptied as a marker: as long as the text stays empty, the map has not drawn a chapter since.
  Map().chapterNameTexts[0]->SetText("");

  EnterStory();
  const auto open = FinishScreens();
  ASSERT_EQ(open.size(), 1u) << "the finish pop-up opens first";
  // One grant, named after the chapter, has gone out while the pop-up is still open, and the
  // reward no longer counts as waiting; closing the pop-up is not what claims it.
  ASSERT_EQ(grants.size(), 1u);
  EXPECT_EQ(grants[0].cause, "chapter");
  EXPECT_EQ(grants[0].id, "Meadow");
  EXPECT_FALSE(StoryModeManager::GetChapterByIndex(0)->HasRewardToClaim());
  Wait(1.0);
  EXPECT_EQ(ShownChapter(), "") << "the chapter waits for the pop-up";

  PastCoolDown();
  Press(*open[0]->confirmButtons.front());
  // The waits add up from the press: 0.2 s is too early for the effects, 0.34 s is just past their
  // 0.3 s, and 1.64 s is just past the 1.6 s of the prompt.
  Wait(0.2);
  EXPECT_EQ(Count(StoryModeLevelBrowser::beatChapterSound), 0u);
  Wait(0.14);
  EXPECT_EQ(Count(StoryModeLevelBrowser::beatChapterSound), 1u) << "0.3 s after it closed";
  EXPECT_TRUE(dialogs.empty());
  Wait(1.3);
  ASSERT_EQ(dialogs.size(), 1u) << "1.6 s after the chapter shows";
  EXPECT_EQ(dialogs[0].templateName, StoryModeLevelBrowser::promptTemplate);
  EXPECT_EQ(dialogs[0].text, StoryModeLevelBrowser::promptText);
  EXPECT_EQ(ShownChapter(), "Meadow");

  dialogs[0].no();
  // Just past the 0.3 s delay again, counted from the refusal this time, which brings the count
  // from one to two.
  Wait(0.32);
  EXPECT_EQ(Count(StoryModeLevelBrowser::beatChapterSound), 2u) << "declining plays them again";
  // Without the editor unlocked, confirming leads home.
  dialogs[0].yes();
  Wait(0.5);
  EXPECT_EQ(MenuSelectionTab::CurrentTabType(), MenuSelectionTab::TabType::Home);
}

TEST_F(StoryModeLevelBrowserTest, AReplayedBeatenLevelStillAnimatesItsNode) {
  LoadStory();
  beaten = {"m/1", "m/2"};
  // True marks a replay of a level beaten before. It must not make a reward claimable, but its
  // node is still remembered for the animation.
  StoryModeLevelBrowser::PingStoryLevelBeaten("m/1", true);
  EXPECT_FALSE(StoryModeManager::GetChapterByIndex(0)->HasRewardToClaim());
  EnterStory();
  Wait(1.0);
  EXPECT_EQ(Count(GI::StoryModeLevelInterface::completedSound), 1u);
  // If the uuid were kept, the next visit to the page would animate the same node again.
  EXPECT_TRUE(StoryModeLevelBrowser::NewlyCompletedLevelUUID().empty()) << "cleared once animated";
  EXPECT_TRUE(Map().GetLevelInterfaceList()[0]->newlyCompletedIndication[0]->ActiveSelf());
}

TEST_F(StoryModeLevelBrowserTest, PagingToALockedChapterLeavesTheStartChapterAndTheLastChapterShowsComingSoon) {
  LoadStory();
  // One of the three Meadow levels is beaten, so the Caves chapter can be looked at but is still
  // locked.
  beaten = {"m/1"};
  EnterStory();
  Wait(1.0);
  EXPECT_TRUE(browser->goRightButton->GetActiveState());
  EXPECT_FALSE(browser->goLeftButton->GetActiveState());
  Press(*browser->goRightButton);
  Wait(1.0);
  EXPECT_EQ(StoryModeLevelBrowser::CurrentChapterIndex(), 1);
  EXPECT_EQ(ShownChapter(), "Caves");
  EXPECT_EQ(StoryModeLevelBrowser::StartChapterIndex(), 0) << "a locked chapter never becomes the start";
  EXPECT_FALSE(Map().Character().IsShown()) << "no avatar on a locked chapter";
  for (auto* node : Map().GetLevelInterfaceList())
    EXPECT_EQ(node->CurrentType(), GI::StoryModeLevelInterface::Type::FUTURE);
  EXPECT_FALSE(browser->goRightButton->GetActiveState()) << "the last chapter";
  EXPECT_TRUE(browser->invalidGoRightIndications[0]->GetActiveState());
  EXPECT_TRUE(browser->goLeftButton->GetActiveState());

  beaten = {"m/1", "m/2", "m/3"};
  // Beating the levels does not move the start chapter by itself. The test goes back and pages
  // forward again, because the start moves when an open chapter is reached.
  Press(*browser->goLeftButton);
  Wait(1.0);
  Press(*browser->goRightButton);
  Wait(1.0);
  EXPECT_EQ(StoryModeLevelBrowser::StartChapterIndex(), 1) << "an open chapter paged forward to is";
}

TEST_F(StoryModeLevelBrowserTest, NothingBeatenPutsTheAvatarOnTheDefaultSpotAndANodeWalksItThereAndOpensTheViewer) {
  LoadStory();
  EnterStory();
  Wait(1.5);
  const auto* meadow = Map().graphicDict.at(0).Get();
  const auto at = Map().Character().Position();
  const auto spot = meadow->CharacterDefaultPos()->Position();
  // The avatar is placed by its own spot on the artwork; less than one unit of distance counts as
  // standing on it.
  EXPECT_LT(std::hypot(at.x - spot.x, at.y - spot.y), 1.0f);

  GI::StoryModeLevelInterface& first = *Map().GetLevelInterfaceList()[0];
  Press(first);
  Wait(1.0);
  // The pressed node is the first, so the list holds all three levels; it begins at the node and
  // runs to the end of the chapter.
  EXPECT_EQ(answers, std::vector<std::string>{"viewer m/1 m/2 m/3"}) << "the rest of the chapter from the node";
  const auto top = first.CharacterWorldOnTopPos()->Position();
  const auto now = Map().Character().Position();
  EXPECT_LT(std::hypot(now.x - top.x, now.y - top.y), 1.0f);

  // Cleared so that the check after the second press sees that press alone.
  answers.clear();
  Press(*Map().GetLevelInterfaceList()[1]);
  Wait(1.0);
  EXPECT_TRUE(answers.empty()) << "a level whose requirement is not met only shows the hint";
}

TEST_F(StoryModeStoredStartTest, ACatalogChapterWithoutArtworkIsComingSoonAndSurplusLevelsAreLeftOut) {
  TestSupport::LogCapture log;
  auto story = Story();
  // An empty requirement opens the Caves without any level beaten, so the test can page there at
  // once.
  story["chapters"][1]["requirement"] = nlohmann::ordered_json::object();
  // A fourth level for a map with three nodes: the first three get a node and the fourth is left
  // out with a log entry.
  story["chapters"][1]["levels"].push_back({{"uuid", "c/4"}});
  // Becomes chapter index 2, exactly the stored start. The index is therefore valid in the catalog
  // but has no artwork, and the page has to fall back to a playable chapter.
  story["chapters"].push_back(nlohmann::ordered_json::parse(R"({"chaptername": "Sky", "levels": [{"uuid": "s/1"}]})"));
  LoadStory(story);
  EnterStory();
  Wait(1.0);
  EXPECT_TRUE(errors.empty()) << "nothing quits";
  EXPECT_EQ(ShownChapter(), "Meadow") << "the first playable chapter instead";
  // Logged once, although the chapter is met both when the start is chosen and when the end of the
  // arrows is worked out.
  EXPECT_EQ(log.Count(std::string(StoryModeLevelBrowser::className) +
                      ": Chapter 2 has no artwork on the map yet; it is shown as coming soon."),
            1u);

  Press(*browser->goRightButton);
  Wait(1.0);
  EXPECT_EQ(ShownChapter(), "Caves");
  EXPECT_FALSE(browser->goRightButton->GetActiveState()) << "the arrow stops before the chapter without artwork";
  EXPECT_TRUE(browser->invalidGoRightIndications[0]->GetActiveState());
  EXPECT_EQ(log.Count(std::string(StoryModeLevelBrowser::className) +
                      ": Chapter Caves has 4 levels but the map only 3 nodes; the rest are not shown."),
            1u);
  // The surplus level must not cost the others their nodes: all of them stay switched on.
  for (auto* node : Map().GetLevelInterfaceList()) EXPECT_TRUE(node->GetSceneObject().ActiveSelf());
  EXPECT_TRUE(errors.empty());
}

TEST_F(StoryModeStoredStartTest, NoPlayableChapterReportsTheErrorAndReturnsHome) {
  auto story = Story();
  // Requires a level that is never beaten here, which locks the first chapter as well; with the
  // second erased, no chapter is left to fall back to.
  story["chapters"][0]["requirement"] = {{"beatenlevels", {"x/never"}}};
  story["chapters"].erase(1);
  LoadStory(story);
  // The stored start chapter is beyond the smaller list, and the only chapter is locked.
  EnterStory();
  Wait(1.0);
  // The whole list is compared, so the missing chapter is reported once and as an ordinary error,
  // not a fatal one.
  EXPECT_EQ(errors, std::vector<std::string>{std::string("error ") + StoryModeLevelBrowser::noChapterText});
  EXPECT_EQ(MenuSelectionTab::CurrentTabType(), MenuSelectionTab::TabType::Home);
}

}  // namespace
}  // namespace RewardTest

namespace RewardTest {
namespace {

// Compares the drawn page with a stored picture, which catches changes of layout, colour and path
// that the checks on single objects miss.
TEST_F(StoryModeLevelBrowserTest, TheMeadowMapShowsItsNodesPathAndAvatarInTheGamesLook) {
  LoadStory();
  // With one level beaten the picture holds a completed node, a path and the avatar together.
  beaten = {"m/1"};
  EnterStory();
  // Long enough for the page turn, the colour change and the avatar's walk to finish; a picture
  // taken in the middle of them would not match the reference.
  Wait(2.0);
  RenderTest::ExpectMatchesReference(UITest::RenderUI(), "story_chapter_map",
                                     RenderTest::SourceDir() / "tests/front_end/reference");
}

}  // namespace
}  // namespace RewardTest
