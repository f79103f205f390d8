// The settings panel and the credits page as the main menu builds them: the
// switches and their stored values, the closing event and callbacks, the
// status routine, the account deletion (which removes nothing local when
// the cloud refuses), and the credits' entries and links.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editing/ProjectHandler.h"
#include "front_end/hub/CreditTab.h"
#include "front_end/hub/SettingsManager.h"
#include "front_end/hub/SettingsTab.h"
#include "foundation/support/LogCapture.h"
#include "front_end/support/HubFixture.h"
#include "platform/engine/Application.h"
#include "platform/engine/Preferences.h"
#include "platform/engine/World.h"
#include "online/NetworkManager.h"

namespace {

using namespace HubTest;
using GI::SettingsManager;
using GI::SettingsTab;
using Prefs = Platform::Engine::Preferences;

// Runs against the panel that the hub fixture's menu has built, not a bare one. Tests drive it
// through its buttons or SettingsManager and read the results from notes, events, dialogs and
// opened.
class SettingsPanelTest : public HubFixture {
protected:
  void SetUp() override {
    HubFixture::SetUp();
    // Gives the menu two frames before the manager and its tab are looked up. If either is
    // missing, the fatal assertion here keeps the test body from running with a null tab.
    Frames(2);
    SettingsManager* manager = SettingsManager::Instance();
    ASSERT_NE(manager, nullptr);
    tab = manager->settingsTab.Get();
    ASSERT_NE(tab, nullptr);
    // Drops whatever was noted during start-up, so that counts cover the test's own actions.
    notes.clear();
  }

  void CloseWithQuitButton() { tab->quitButton->OnClick()(); }

  // Counts notes equal to the whole text; a note that merely contains it does not count.
  std::size_t Count(const std::string& note) const {
    return static_cast<std::size_t>(std::count(notes.begin(), notes.end(), note));
  }

  SettingsTab* tab = nullptr;
};

TEST_F(SettingsPanelTest, WithNoStoredValuesAllFourSwitchesStartOnAndTheIdIsShownAlone) {
  SettingsManager::Open(nullptr);
  EXPECT_TRUE(tab->GetSceneObject().ActiveSelf());
  for (auto* toggle : {tab->musicToggle, tab->sfxToggle, tab->pushNotificationToggle, tab->lineRendererToggle}) {
    EXPECT_TRUE(toggle->IsOn()) << toggle->GetSceneObject().Name();
  }
  // Searching backwards from position 0 can match only at the very start, so this is a prefix
  // check.
  EXPECT_EQ(tab->userIDText->Text().rfind("User ID: ", 0), 0u);
  EXPECT_EQ(tab->userIDText->Text(), "User ID: " + ::NetworkManager::CognitoID());
}

TEST_F(SettingsPanelTest, StoredSwitchesAreReadAndTheOwnSwitchesStored) {
  // Stored before Open because opening is what reads the preferences into the switches.
  Prefs::SetInt(SettingsTab::musicKey, 0);
  SettingsManager::Open(nullptr);
  EXPECT_FALSE(tab->musicToggle->IsOn());
  tab->pushNotificationToggle->SetIsOn(false);
  tab->lineRendererToggle->SetIsOn(false);
  // The fallback is 1, so reading 0 proves that the switch wrote its value; an absent key would
  // read as on.
  EXPECT_EQ(Prefs::GetInt(SettingsTab::notificationsKey, 1), 0);
  EXPECT_EQ(Prefs::GetInt(SettingsTab::lineRendererKey, 1), 0);
  EXPECT_EQ(Count("push off"), 1u);
}

TEST_F(SettingsPanelTest, TurningEffectsOffAndClosingReportsEachSwitchOnItsOwn) {
  SettingsManager::Open(nullptr);
  tab->sfxToggle->SetIsOn(false);
  // Discards events from opening and switching, leaving only the one that closing sends.
  events.clear();
  CloseWithQuitButton();
  ASSERT_EQ(events.size(), 1u);
  // Only the effects switch was turned off, so a mix-up between the values would show here.
  EXPECT_EQ(events[0],
            R"(menu_change {"changed_from":"SettingsTab","music":true,"sfx":false,"push_notifications":true})");
  EXPECT_FALSE(tab->GetSceneObject().ActiveSelf());
}

TEST_F(SettingsPanelTest, EachCloseRunsTheNextCallbackOnceTheLeaveCallbackAlwaysAndBroadcastsOnce) {
  int next = 0;
  int leave = 0;
  SettingsManager::OnLeave() = [&leave] { ++leave; };
  // The next callback belongs to this one opening; the second Open passes none, so the count stays
  // at 1. The leave callback is set once and runs at both closes.
  SettingsManager::Open([&next] { ++next; });
  CloseWithQuitButton();
  SettingsManager::Open(nullptr);
  // Closing through the manager has to have the same effects as the quit button used before.
  SettingsManager::Close();
  EXPECT_EQ(next, 1);
  EXPECT_EQ(leave, 2);
  EXPECT_EQ(Count("broadcast SETTINGSTAB_CLOSED"), 2u);
}

TEST_F(SettingsPanelTest, OpeningTwiceKeepsOneStatusRoutineWhoseDotsFollowTheTime) {
  tab->statusText->GetSceneObject().SetActive(true);
  SettingsManager::Open(nullptr);
  SettingsManager::Open(nullptr);
  EXPECT_TRUE(tab->StatusRoutineRunning());
  Frames(65);
  // One routine adds 0.04 a frame (and a step at each start): about 2.6
  // after 65 frames, two dots; two routines would be past 4 and back at 0.
  EXPECT_NEAR(tab->time, 2.64f, 0.05f);
  EXPECT_EQ(tab->statusText->Text(), std::string(SettingsTab::statusPrefix) + "..");
}

TEST_F(SettingsPanelTest, DeletionAsksFirstAndAFailureKeepsEverythingLocalWithoutQuitting) {
  // Gives the player one local project, so there is something that a wrongly handled refusal could
  // remove.
  ASSERT_TRUE(GI::Editor::ProjectHandler::UserOwned::NewProjectMetaData());
  Prefs::SetInt(SettingsTab::musicKey, 0);
  SettingsManager::Open(nullptr);
  tab->deleteAccountButton->OnClick()();
  ASSERT_EQ(dialogs->shown.size(), 1u);
  EXPECT_EQ(dialogs->shown[0].templateName, "ImportantConfirmScreen");
  // Pressing the button only asks; the request goes out after the confirmation below.
  EXPECT_EQ(Count("delete user"), 0u);
  dialogs->Answer(true);
  EXPECT_EQ(Count("delete user"), 1u);
  // The quit button is hidden while the answer is pending and must return after a refusal, or the
  // player would be stuck on the panel.
  EXPECT_FALSE(tab->quitButton->GetSceneObject().ActiveSelf());
  services->AnswerDeletion(false);
  Frames(2);
  EXPECT_EQ(dialogs->shown.size(), 1u);  // no question about the projects
  EXPECT_FALSE(Platform::Engine::Application::IsQuitRequested());
  EXPECT_TRUE(tab->quitButton->GetSceneObject().ActiveSelf());
  EXPECT_TRUE(tab->creditsButton->GetSceneObject().ActiveSelf());
  EXPECT_EQ(GI::Editor::ProjectHandler::UserOwned::GetProjectMetaDataList(
                false, TambleEngine::ProjectMetaData::KeywordFlag::None, false)
                .size(),
            1u);
  // The fallback is 1, so a 0 shows that the stored preference survived; had it been wiped, this
  // would read 1.
  EXPECT_EQ(Prefs::GetInt(SettingsTab::musicKey, 1), 0);
}

TEST_F(SettingsPanelTest, ASucceededDeletionAsksAboutTheProjects) {
  // One row for each answer to the question about local projects: yes leaves 0 projects, no leaves
  // the 1 created for the round.
  struct Case {
    bool removeProjects;
    std::size_t projectsLeft;
  };
  for (const Case& c : {Case{true, 0u}, Case{false, 1u}}) {
    // Resets what the previous round leaves behind: a kept project, the quit request and the
    // recorded dialogs. Without this the second round would start with wrong counts.
    GI::Editor::ProjectHandler::ClearAllSaveFiles();
    Platform::Engine::Application::ClearQuitRequest();
    dialogs->shown.clear();
    ASSERT_TRUE(GI::Editor::ProjectHandler::UserOwned::NewProjectMetaData());
    SettingsManager::Open(nullptr);
    // Called directly, past the confirmation dialog, so the first dialog recorded is the question
    // about the projects.
    tab->OnDeleteUser();
    services->AnswerDeletion(true);
    ASSERT_EQ(dialogs->shown.size(), 1u);
    EXPECT_EQ(dialogs->shown[0].text, "Remove local projects?");
    // Quitting has to wait for the answer; otherwise the projects could not be dealt with first.
    // Either answer then leads to the quit request.
    EXPECT_FALSE(Platform::Engine::Application::IsQuitRequested());
    dialogs->Answer(c.removeProjects);
    EXPECT_TRUE(Platform::Engine::Application::IsQuitRequested());
    EXPECT_EQ(GI::Editor::ProjectHandler::UserOwned::GetProjectMetaDataList(
                  false, TambleEngine::ProjectMetaData::KeywordFlag::None, false)
                  .size(),
              c.projectsLeft);
  }
}

TEST_F(SettingsPanelTest, TheCreditsShowTheSameEntriesOnceEachAndOpenALinkOnlyWhenConfirmed) {
  SettingsManager::Open(nullptr);
  tab->creditsButton->OnClick()();
  // Leaves time for the change from the panel to the credits page before the current page is
  // checked.
  Frames(40);
  EXPECT_FALSE(tab->GetSceneObject().ActiveSelf());
  EXPECT_EQ(Current(), "CreditTab");
  auto* credits = GI::UIHandler::TryGetUIObject<GI::MainMenu::CreditTab>();
  ASSERT_NE(credits, nullptr);
  const auto first = credits->creditShelf->GetBaseContents().size();
  // The page has already filled its shelf once. Filling it again must replace the entries, not
  // append a second set.
  credits->UpdateShelf();
  const auto& contents = credits->creditShelf->GetBaseContents();
  ASSERT_EQ(contents.size(), first);
  ASSERT_GE(contents.size(), 2u);
  // The loop overwrites these, so each ends up with the last entry of its kind, with or without a
  // link.
  std::shared_ptr<GI::Shelf::BaseContent> withPage, withoutPage;
  for (const auto& content : contents) {
    const auto credit = std::dynamic_pointer_cast<GI::Shelf::CreditContent>(content);
    ASSERT_TRUE(credit);
    EXPECT_FALSE(credit->name.empty() && credit->urlLink.empty()) << "an entry that says nothing";
    EXPECT_EQ(credit->name.find(".py"), std::string::npos) << credit->name << ": a build script is no credit";
    (credit->urlLink.empty() ? withoutPage : withPage) = content;
  }
  // The game's own sounds have no page: their line offers nothing to open.
  ASSERT_TRUE(withoutPage);
  GI::MainMenu::CreditTab::ClickContent(withoutPage);
  EXPECT_TRUE(dialogs->shown.empty());
  ASSERT_TRUE(withPage);
  const std::string link = std::dynamic_pointer_cast<GI::Shelf::CreditContent>(withPage)->urlLink;
  EXPECT_TRUE(link.starts_with("https://")) << link;
  GI::MainMenu::CreditTab::ClickContent(withPage);
  // The count is 1 because the click on the entry without a page raised no dialog.
  ASSERT_EQ(dialogs->shown.size(), 1u);
  EXPECT_EQ(dialogs->shown[0].text, "Do you want to open the webpage source?");
  dialogs->Answer(false);
  Frames(5);
  // Checked after a few frames, so that a link opened with a delay would be caught too.
  EXPECT_TRUE(opened.empty());
  GI::MainMenu::CreditTab::ClickContent(withPage);
  dialogs->Answer(true);
  Frames(5);
  EXPECT_EQ(opened, std::vector<std::string>{link});
}

TEST_F(SettingsPanelTest, TheFeedbackPromptIsCountedAndOpensTheSetPageOnlyWhenConfirmed) {
  // Set by the test, so the address opened at the end must come from this field.
  tab->feedbackPageAddress = "https://example.org/tamble-feedback";
  events.clear();
  tab->feedbackButton->OnClick()();
  // The event is sent on the click itself, before the player has answered the dialog.
  EXPECT_EQ(events, std::vector<std::string>{"feedback_button {}"});
  ASSERT_EQ(dialogs->shown.size(), 1u);
  EXPECT_EQ(dialogs->shown[0].templateName, "FeedbackConfirmScreen");
  dialogs->Answer(false);
  Frames(5);
  EXPECT_TRUE(opened.empty());
  tab->feedbackButton->OnClick()();
  dialogs->Answer(true);
  Frames(5);
  // Two clicks but one page: the declined prompt must not be carried over into the confirmed one.
  EXPECT_EQ(opened, std::vector<std::string>{"https://example.org/tamble-feedback"});
}

TEST_F(SettingsPanelTest, WithoutACreditsPageTheCreditsButtonLogsAndLeavesThePanelClosed) {
  // The page is destroyed first and a frame is run, so that the lookup behind the credits button
  // finds nothing.
  Platform::Engine::World::Destroy(&GI::UIHandler::TryGetUIObject<GI::MainMenu::CreditTab>()->GetSceneObject());
  Frames(1);
  SettingsManager::Open(nullptr);
  TestSupport::LogCapture captured;
  tab->creditsButton->OnClick()();
  EXPECT_EQ(captured.Count(std::string(SettingsTab::fullClassName) + ": Couldn't find credit tab."), 1u);
  // The panel has closed although there is no page to go to; the missing page is logged, not
  // treated as fatal.
  EXPECT_FALSE(tab->GetSceneObject().ActiveSelf());
}

TEST_F(SettingsPanelTest, APanelWithoutItsControlsSaysSo) {
  // Created by code, so none of its buttons is assigned. Init has to report that once instead of
  // failing on a null control.
  auto& bare = SceneObject::Create("BarePanel")->AddComponent<SettingsTab>();
  TestSupport::LogCapture captured;
  bare.Init();
  EXPECT_EQ(captured.Count(std::string(SettingsTab::fullClassName) + ".OnInit: Button(s) is not assigned."), 1u);
}

}  // namespace
