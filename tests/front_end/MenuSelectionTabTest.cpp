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
#include "foundation/support/TempFolder.h"
#include "front_end/hub/CreateManageTab.h"
#include "front_end/hub/HubServices.h"
#include "front_end/hub/MainMenuSceneTemplate.h"
#include "front_end/hub/MainMenuTab.h"
#include "front_end/hub/MenuSelectionTab.h"
#include "front_end/hub/SettingsManager.h"
#include "front_end/hub/StandInPages.h"
#include "platform/engine/Application.h"
#include "platform/engine/Component.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/support/UIRenderSupport.h"
#include "shell/pages/UIManager.h"
#include "shell/pages/UIHandler.h"
#include "shell/support/UIFixture.h"

namespace {

namespace GI = TambleEngine::GraphicalInterface;
using GI::MainMenu::MenuSelectionTab;
using Tab = MenuSelectionTab::TabType;

// Notes the music played and the projects handed to the editor.
class RecordingHub final : public GI::MainMenu::HubServices {
public:
  explicit RecordingHub(std::vector<std::string>& initialNotes) : notes(initialNotes) {}
  void PlayMusic(const std::string& clipName, bool unpause) override {
    notes.push_back("music " + clipName + (unpause ? " unpause" : ""));
  }
  void ActivateWorldCamera() override { notes.push_back("camera"); }
  InstructionValue EditorTutorialState() const override { return tutorial; }
  void OpenProjectViewer(const MetaDataPtr& metaData, EnterType type, std::function<void()>) override {
    notes.push_back("viewer " + std::to_string(static_cast<int>(type)) + " " + metaData->referenceName);
  }
  void GoToProject(const MetaDataPtr& metaData, EnterType type) override {
    notes.push_back("editor " + std::to_string(static_cast<int>(type)) + " event " +
                    std::to_string(metaData->eventID) + " keyword " +
                    std::to_string(metaData->Keyword()));
  }
  InstructionValue tutorial = InstructionValue::NONE;
  std::vector<std::string>& notes;
};

class SectionDriver final : public Platform::Engine::Component {
protected:
  void Update() override { GI::UIHandler::UpdateUI(); }
};

class MenuSelectionTabTest : public UIFixture {
protected:
  void SetUp() override {
    UIFixture::SetUp();
    folder = std::make_unique<TestSupport::TempFolder>();
    originalData = Platform::Engine::Application::PersistentDataPath();
    Platform::Engine::Application::SetPersistentDataPath(folder->Path("data"));
    GI::Editor::ProjectHandler::ResetForTests();
    // New projects write their metadata with the default thumbnail.
    UITest::RenderContext(640, 360);
    auto thumbnail = std::make_shared<Platform::Render::Texture2D>(8, 8);
    thumbnail->Apply(false, false);
    GI::UIManager::Instance()->SetProjectDefaultThumbnail(thumbnail);
    MenuSelectionTab::ResetForTests();
    GI::SettingsManager::ResetForTests();
    auto hub = std::make_unique<RecordingHub>(notes);
    services = hub.get();
    GI::MainMenu::HubServices::Install(std::move(hub));
    GI::MainMenu::MainMenuSceneTemplate::BuildPages(*rootUIObjects, *rootUIPages);
    ASSERT_LT(InitializeUI(), 100);
    SceneObject::Create("Section")->AddComponent<SectionDriver>();
    tabBar = GI::UIHandler::TryGetUIObject<MenuSelectionTab>();
    ASSERT_NE(tabBar, nullptr);
  }

  void TearDown() override {
    GI::MainMenu::HubServices::Install(nullptr);
    MenuSelectionTab::ResetForTests();
    GI::SettingsManager::ResetForTests();
    GI::Editor::ProjectHandler::ResetForTests();
    Platform::Engine::Application::SetPersistentDataPath(originalData);
    UIFixture::TearDown();
  }

  void Enter() {
    tabBar->GoTo();
    Frames(40);
  }

  std::size_t MusicPlays() const {
    return static_cast<std::size_t>(std::count(notes.begin(), notes.end(), "music Music_MainMenu unpause"));
  }

  std::unique_ptr<TestSupport::TempFolder> folder;
  std::filesystem::path originalData;
  std::vector<std::string> notes;
  RecordingHub* services = nullptr;
  MenuSelectionTab* tabBar = nullptr;
};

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
  struct Step {
    void (MenuSelectionTab::*move)(std::shared_ptr<GI::UIElement::UXData>);
    std::string page;
    Tab tab;
    Tab previous;
  };
  const std::vector<Step> steps = {
      {&MenuSelectionTab::ToPlay, "LevelBrowser", Tab::Play, Tab::Home},
      {&MenuSelectionTab::ToStoryMode, "StoryModeLevelBrowser", Tab::StoryMode, Tab::Play},
      // The home page reports its own tab once more on entry.
      {&MenuSelectionTab::ToHomeTab, "MainMenuTab", Tab::Home, Tab::Home},
      {&MenuSelectionTab::ToCreateTab, "FirstProjectTab", Tab::Create, Tab::Home},
  };
  for (const Step& step : steps) {
    (tabBar->*step.move)(nullptr);
    Frames(40);
    EXPECT_EQ(Current(), step.page);
    EXPECT_EQ(MenuSelectionTab::CurrentTabType(), step.tab);
    EXPECT_EQ(MenuSelectionTab::PreviousTabType(), step.previous);
  }
  EXPECT_TRUE(tabBar->backButton->GetSceneObject().ActiveSelf());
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
  EXPECT_EQ(Current(), "ProjectSelection");
}

TEST_F(MenuSelectionTabTest, WithTheTutorialFinishedNewProjectsAreFreshAndContestEntriesKeepTheirContest) {
  services->tutorial = GI::MainMenu::HubServices::InstructionValue::FINISHED;
  GI::MainMenu::CreateManageTab::NewProject(false);
  GI::MainMenu::CreateManageTab::EnterEditorWithNewProject(5);
  ASSERT_EQ(notes.size(), 2u);
  EXPECT_EQ(notes[0].rfind("viewer 1 ", 0), 0u) << notes[0];
  EXPECT_EQ(notes[1], "editor 1 event 5 keyword 0");
}

TEST_F(MenuSelectionTabTest, AFailedTutorialCopyIsLoggedAndOpensNothing) {
  TestSupport::LogCapture captured;
  GI::MainMenu::CreateManageTab::NewProject(true);
  GI::MainMenu::CreateManageTab::EnterEditorWithNewProject(5);
  EXPECT_TRUE(notes.empty());
  EXPECT_EQ(captured.Count(std::string(GI::MainMenu::CreateManageTab::fullClassName) +
                           ": Tried creating tutorial project but didn't succeed."),
            2u);
}

}  // namespace
