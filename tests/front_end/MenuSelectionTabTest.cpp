// The main menu's tab bar and its tabs under the real page system, built as
// the game builds them, on the manual clock: entering opens Home, the tab
// table's state, navigation only to a page that is not current, the
// invalid tab types, and the Create tab forwarding to the project pages.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "editing/ProjectHandler.h"
#include "foundation/support/LogCapture.h"
#include "front_end/hub/CreateManageTab.h"
#include "front_end/hub/MainMenuTab.h"
#include "front_end/support/HubFixture.h"

namespace {

using namespace HubTest;
using MenuSelectionTabTest = HubFixture;

TEST_F(MenuSelectionTabTest, EnteringWithNoPendingTabOpensHomeAndHidesTheBackButton) {
  Enter();
  EXPECT_EQ(Current(), "MainMenuTab");
  EXPECT_EQ(MenuSelectionTab::CurrentTabType(), Tab::Home);
  EXPECT_EQ(MenuSelectionTab::PreviousTabType(), Tab::Home);
  EXPECT_FALSE(tabBar->backButton->GetSceneObject().ActiveSelf());
  EXPECT_GE(MusicPlays(), 1u);
  EXPECT_NE(std::find(notes.begin(), notes.end(), "camera"), notes.end());
}

TEST_F(MenuSelectionTabTest, ThePendingTabIsOpenedOnceAndThenHomeAgain) {
  MenuSelectionTab::SetNextTab(Tab::StoryMode);
  Enter();
  EXPECT_EQ(Current(), "StoryModeLevelBrowser");
  EXPECT_EQ(MenuSelectionTab::CurrentTabType(), Tab::StoryMode);
  EXPECT_EQ(MenuSelectionTab::NextTab(), Tab::Home);
}

TEST_F(MenuSelectionTabTest, TheTabTableMovesBetweenPagesAndKeepsThePreviousTab) {
  Enter();
  // Plain function pointers: GCC 12's UBSan misreads a table of member-function pointers.
  struct Step {
    void (*move)(MenuSelectionTab&);
    std::string page;
    Tab tab;
    Tab previous;
  };
  const std::vector<Step> steps = {
      // The level browser and the story page, like the home page, report their own tab on entry.
      {[](MenuSelectionTab& bar) { bar.ToPlay(nullptr); }, "LevelBrowser", Tab::Play, Tab::Play},
      {[](MenuSelectionTab& bar) { bar.ToStoryMode(nullptr); }, "StoryModeLevelBrowser", Tab::StoryMode,
       Tab::StoryMode},
      // The home page reports its own tab once more on entry.
      {[](MenuSelectionTab& bar) { bar.ToHomeTab(nullptr); }, "MainMenuTab", Tab::Home, Tab::Home},
      // The Create tab forwards to the editor's project pages, which these tests do not build.
      {[](MenuSelectionTab& bar) { bar.ToCreateTab(nullptr); }, "CreateManageTab", Tab::Create, Tab::Home},
  };
  for (const Step& step : steps) {
    step.move(*tabBar);
    Frames(40);
    EXPECT_EQ(Current(), step.page);
    EXPECT_EQ(MenuSelectionTab::CurrentTabType(), step.tab);
    EXPECT_EQ(MenuSelectionTab::PreviousTabType(), step.previous);
  }
  EXPECT_TRUE(tabBar->backButton->GetSceneObject().ActiveSelf());
  // No project yet and the tutorial unfinished.
  EXPECT_EQ(notes.back(), "first project page");
}

TEST_F(MenuSelectionTabTest, ReselectingTheCurrentTabMakesItThePreviousOne) {
  Enter();
  tabBar->SetTabSelected(Tab::Play);
  tabBar->SetTabSelected(Tab::Play);
  EXPECT_EQ(MenuSelectionTab::PreviousTabType(), Tab::Play);
}

TEST_F(MenuSelectionTabTest, ToPlayOnTheCurrentBrowserChangesTheStateAndMusicButDoesNotNavigate) {
  Enter();
  tabBar->ToPlay(nullptr);
  Frames(40);
  ASSERT_EQ(Current(), "LevelBrowser");
  const auto* browser = GI::UIObject::CurrentUIObject();
  const std::size_t plays = MusicPlays();
  tabBar->SetTabSelected(Tab::Home);
  tabBar->ToPlay(nullptr);
  Frames(40);
  EXPECT_EQ(GI::UIObject::CurrentUIObject(), browser);
  EXPECT_EQ(GI::UIObject::PreviousUIObjectAbsolute()->GetSceneObject().Name(), "MainMenuTab");
  EXPECT_EQ(MenuSelectionTab::CurrentTabType(), Tab::Play);
  EXPECT_EQ(MenuSelectionTab::PreviousTabType(), Tab::Home);
  EXPECT_EQ(MusicPlays(), plays + 2);
}

TEST_F(MenuSelectionTabTest, AnInvalidTabIsStoredLoggedAndLeavesTheBackButton) {
  Enter();
  tabBar->ToPlay(nullptr);
  Frames(40);
  ASSERT_TRUE(tabBar->backButton->GetSceneObject().ActiveSelf());
  TestSupport::LogCapture captured;
  tabBar->SetTabSelected(static_cast<Tab>(4));
  Frames(40);
  EXPECT_EQ(static_cast<int>(MenuSelectionTab::CurrentTabType()), 4);
  EXPECT_EQ(MenuSelectionTab::PreviousTabType(), Tab::Play);
  EXPECT_EQ(captured.Count(std::string(MenuSelectionTab::fullClassName) + ": Invalid tab type."), 1u);
  EXPECT_TRUE(tabBar->backButton->GetSceneObject().ActiveSelf());
}

TEST_F(MenuSelectionTabTest, AnInvalidPendingTabRaisesTheFatalError) {
  MenuSelectionTab::SetNextTab(static_cast<Tab>(7));
  TestSupport::LogCapture captured;
  Enter();
  const auto& entries = captured.Entries();
  EXPECT_TRUE(std::any_of(entries.begin(), entries.end(), [](const auto& e) {
    return e.message.find("Invalid menu type. Quitting application.") != std::string::npos;
  }));
  EXPECT_NE(Current(), "MainMenuTab");
}

TEST_F(MenuSelectionTabTest, TheHomeButtonsLeadToTheirTabs) {
  Enter();
  auto* home = GI::UIHandler::TryGetUIObject<GI::MainMenu::MainMenuTab>();
  ASSERT_NE(home, nullptr);
  home->storyModeButton->OnClick()();
  Frames(40);
  EXPECT_EQ(Current(), "StoryModeLevelBrowser");
  tabBar->ToHomeTab(nullptr);
  Frames(40);
  home->playButton->OnClick()();
  Frames(40);
  EXPECT_EQ(Current(), "LevelBrowser");
  EXPECT_EQ(MenuSelectionTab::CurrentTabType(), Tab::Play);
}

TEST_F(MenuSelectionTabTest, TheCreateTabLandsOnTheProjectSelectionOnceAProjectExists) {
  ASSERT_TRUE(GI::Editor::ProjectHandler::UserOwned::NewProjectMetaData());
  services->tutorial = GI::MainMenu::HubServices::InstructionValue::FINISHED;
  Enter();
  tabBar->ToCreateTab(nullptr);
  Frames(40);
  EXPECT_EQ(notes.back(), "project selection");
}

TEST_F(MenuSelectionTabTest, WithTheTutorialFinishedNewProjectsAreFreshAndContestEntriesKeepTheirContest) {
  services->tutorial = GI::MainMenu::HubServices::InstructionValue::FINISHED;
  GI::MainMenu::CreateManageTab::NewProject(false);
  GI::MainMenu::CreateManageTab::EnterEditorWithNewProject(5);
  const auto projectNotes = ProjectNotes();
  ASSERT_EQ(projectNotes.size(), 2u);
  EXPECT_EQ(projectNotes[0].rfind("viewer 1 ", 0), 0u) << projectNotes[0];
  EXPECT_EQ(projectNotes[1], "editor 1 event 5 keyword 0");
}

}  // namespace
