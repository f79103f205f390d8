// The main-menu scene's pages built as the game builds them, under the real
// page system on the manual clock, with recording doubles of the hub's
// services (music, camera, editor tutorial, project viewer and editor,
// push switch, broadcasts, account deletion), of the confirm dialogs and of
// the link opener, in a fresh data folder.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "editing/ProjectHandler.h"
#include "foundation/support/TempFolder.h"
#include "front_end/hub/HomePageServices.h"
#include "front_end/hub/HubServices.h"
#include "front_end/hub/MailboxServices.h"
#include "front_end/hub/MailboxTab.h"
#include "front_end/hub/MainMenuSceneTemplate.h"
#include "front_end/hub/MenuSelectionTab.h"
#include "front_end/hub/SettingsManager.h"
#include "online/Analytics.h"
#include "platform/device/EngineAnalyticsService.h"
#include "platform/device/LinkOpener.h"
#include "platform/engine/Application.h"
#include "platform/engine/Component.h"
#include "platform/engine/Preferences.h"
#include "platform/engine/MainThreadDispatcher.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/support/UIRenderSupport.h"
#include "shell/pages/UIHandler.h"
#include "shell/pages/UIManager.h"
#include "shell/services/ConfirmDialogService.h"
#include "shell/support/UIFixture.h"

namespace HubTest {

namespace GI = TambleEngine::GraphicalInterface;
using GI::MainMenu::MenuSelectionTab;
using Tab = MenuSelectionTab::TabType;

// Notes what the hub asks of the layers beside it; deletion answers `deleteSucceeds`.
class RecordingHub final : public GI::MainMenu::HubServices {
public:
  // Binds to the caller's vector without copying it. `HubFixture` passes the same vector to
  // `RecordingHome`, so the calls of both doubles end up in one list in the order they happened.
  explicit RecordingHub(std::vector<std::string>& initialNotes) : notes(initialNotes) {}
  void PlayMusic(const std::string& clipName, bool unpause) override {
    // The suffix appears only when unpausing is requested; `MusicPlays` matches the complete text,
    // including it.
    notes.push_back("music " + clipName + (unpause ? " unpause" : ""));
  }
  void ActivateWorldCamera() override { notes.push_back("camera"); }
  void GoToProjectPage(ProjectPage page) override {
    notes.push_back(page == ProjectPage::FirstProject ? "first project page" : "project selection");
  }
  InstructionValue EditorTutorialState() const override { return tutorial; }
  void OpenProjectViewer(const MetaDataPtr& metaData, EnterType type, std::function<void()>) override {
    // The enter type is written as its number, so reordering that enum changes the expected texts.
    // The metadata is dereferenced and must not be null.
    notes.push_back("viewer " + std::to_string(static_cast<int>(type)) + " " + metaData->referenceName);
  }
  void GoToProject(const MetaDataPtr& metaData, EnterType type) override {
    notes.push_back("editor " + std::to_string(static_cast<int>(type)) + " event " + std::to_string(metaData->eventID) +
                    " keyword " + std::to_string(metaData->Keyword()));
  }
  void SetPushNotificationsEnabled(bool enabled) override {
    notes.push_back(std::string("push ") + (enabled ? "on" : "off"));
  }
  void BroadcastStateMachineEvent(const std::string& name) override { notes.push_back("broadcast " + name); }
  void DeleteUser(std::function<void(bool)> done) override {
    notes.push_back("delete user");
    // Nothing is answered yet. A second request before the answer replaces the first callback.
    pendingDeletion = std::move(done);
  }
  // Answers the deletion as the online layer would, later.
  void AnswerDeletion(bool success) {
    // Taken out of the field before it runs, so a callback that asks for another deletion stores
    // its new callback without it being wiped afterwards.
    auto done = std::move(pendingDeletion);
    // A moved-from `std::function` has an unspecified state, so the field is cleared explicitly. A
    // second answer without a new request then does nothing.
    pendingDeletion = nullptr;
    if (done) done(success);
  }
  InstructionValue tutorial = InstructionValue::NONE;
  std::function<void(bool)> pendingDeletion;
  std::vector<std::string>& notes;
};

// Stores each question with both of its actions and leaves it open until the test calls `Answer`.
class RecordingDialogs final : public GI::ConfirmDialogService {
public:
  struct Shown {
    std::string templateName, text;
    GI::Utility::ActionDelegate confirm, cancel;
  };
  void Show(const std::string& templateName, const std::string& text, GI::Utility::ActionDelegate onConfirm,
            GI::Utility::ActionDelegate onCancel) override {
    shown.push_back({templateName, text, std::move(onConfirm), std::move(onCancel)});
  }
  // Answers the last question.
  void Answer(bool confirm) {
    // Copied because the action may open another dialog, which grows `shown` and could move its
    // elements while one is running. At least one dialog must have been shown. The entry stays in
    // the list after being answered.
    Shown last = shown.back();
    confirm ? last.confirm() : last.cancel();
  }
  std::vector<Shown> shown;
};

class RecordingOpener final : public Platform::Device::LinkOpener {
public:
  explicit RecordingOpener(std::vector<std::string>& initialOpened) : opened(initialOpened) {}
  void Open(const std::string& url, Done done) override {
    opened.push_back(url);
    // Success is posted and not called directly, so the caller sees it on a later dispatch, after
    // `Open` has returned. Opening never fails here.
    Platform::Engine::MainThreadDispatcher::Post([done] { done(true); });
  }
  std::vector<std::string>& opened;
};

// Keeps the engine analytics service's events: "name {properties}".
class CapturingAnalytics final : public Platform::Device::EngineAnalyticsService {
public:
  explicit CapturingAnalytics(std::vector<std::string>& initialSent) : sent(initialSent) {}
  void CustomEvent(const std::string& name, const nlohmann::ordered_json& properties) override {
    // The properties are ordered JSON, so `dump` writes them in insertion order and tests can
    // compare the whole string.
    sent.push_back(name + " " + properties.dump());
  }
  // Standard events are ignored; a test can't find them in `sent`.
  void StandardEvent(const std::string&, const nlohmann::ordered_json&) override {}
  std::vector<std::string>& sent;
};

using Group = GI::MainMenu::HomePageServices::GroupType;
using Value = GI::MainMenu::HomePageServices::Value;
using Phase = GI::Events::EventManager::EventPhase;

// What the home page reads, set by the test; the passes it runs are noted.
class RecordingHome final : public GI::MainMenu::HomePageServices {
public:
  explicit RecordingHome(std::vector<std::string>& initialNotes) : notes(initialNotes) {}
  std::function<void()> OnNewRewardAdded() const override { return newReward; }
  void SetOnNewRewardAdded(std::function<void()> action) override { newReward = std::move(action); }
  bool HasNewSkinOrAvatar() const override { return newSkin; }
  bool HasClaimableRegularAchievement() const override { return claimable; }
  // Rank, progress and the navigation counts are constants that tests can rely on but not change.
  int CurrentRank() const override { return 7; }
  float RankProgress() const override { return 0.25f; }
  void ClaimAllAlreadyCompletedCampaignRewards() override { notes.push_back("campaign pass"); }
  void RetroactiveAwardRankRewards() override { notes.push_back("rank pass"); }
  std::shared_ptr<const Platform::UI::Sprite> EquippedAvatarSprite() const override { return nullptr; }
  std::shared_ptr<Platform::Render::Texture2D> EquippedAvatarBorderTexture() const override { return nullptr; }
  Counts NavigationCounts() const override { return {3, 5, 2, 150, 7}; }
  void WaitForGroup(Group group, std::function<void()> ready) override {
    // Runs before this method returns, so no group is ever waited for. Whether the group counts as
    // complete is answered separately, by `completed`.
    ready();
    (void)group;
  }
  // `at` throws for a group missing from the map, so a test that uses a group other than the two
  // preset ones must add it first.
  bool IsGroupCompleted(Group group) const override { return completed.at(group); }
  bool IsCurrentGroupCompleted() const override { return currentCompleted; }
  Value ReadyToShowDailyLevelOnline() const override { return readyToShow; }
  void SetReadyToShowDailyLevelOnline(Value value) override { readyToShow = value; }
  Value HasStoryMode() const override { return storyMode; }
  bool HasLevelBrowserAccess() const override { return browserAccess; }
  void SetDailyLevelSet(Group) override {}
  bool HasPresentedDailyLevels() const override { return presented; }
  void SetPresentedDailyLevels(bool value) override { presented = value; }
  void SetDailyLevelActions(std::function<void(GI::DailyLevelInterface&)>, std::function<void()> reward) override {
    // Only the reward action is kept, for the test to run; the action that takes a daily level is
    // dropped.
    rewardAction = std::move(reward);
  }
  void OpenDailyRewardInfo(const std::string& templateName, const std::string& text) override {
    notes.push_back("reward info " + templateName + " " + text);
  }
  void OpenDailyLevel(GI::DailyLevelInterface&, Origin) override { notes.push_back("daily viewer"); }
  void GoToProfile(Origin) override { notes.push_back("profile"); }
  void HideCharacterPreview() override { notes.push_back("hide preview"); }
  std::function<void()> rewardAction;
  std::vector<Contest> Contests() const override { return contests; }

  // A contest whose small icon is a texture of `size` pixels.
  static Contest ContestOf(Phase phase, int size) {
    // The size is captured by value because the callback outlives this call. Each request for the
    // icon makes a new texture and delivers it at once.
    return {phase,
            [size](TextureCallback callback) { callback(std::make_shared<Platform::Render::Texture2D>(size, size)); }};
  }

  std::vector<std::string>& notes;
  std::function<void()> newReward;
  bool newSkin = false, claimable = false, currentCompleted = false, browserAccess = true, presented = false;
  // Both groups start as unfinished but present, which `IsGroupCompleted` depends on.
  std::map<Group, bool> completed{{Group::INTRODUCTION, false}, {Group::ONLINE, false}};
  Value readyToShow = Value::NONE;
  Value storyMode = Value::FINISHED;
  std::vector<Contest> contests;
};

// The cloud's mailbox, answering at once.
class ImmediateMailbox final : public GI::MainMenu::MailboxServices {
public:
  // Passes a copy of `messages` before returning and never uses the failure callback, so messages
  // must be set before the page asks for them.
  void GetMessages(std::function<void(std::vector<Json>)> callback, Failure) override { callback(messages); }
  std::vector<Json> messages;
};

// Calls the page system's update once per engine frame, so that running frames in a test also
// advances the pages.
class SectionDriver final : public Platform::Engine::Component {
protected:
  void Update() override { GI::UIHandler::UpdateUI(); }
};

// Installs the doubles first, then builds and initialises the pages against them. Everything it
// replaces process-wide is saved or reset, so that one test leaves no state for the next.
class HubFixture : public UIFixture {
protected:
  void SetUp() override {
    UIFixture::SetUp();
    Platform::Engine::Preferences::DeleteAll();
    folder = std::make_unique<TestSupport::TempFolder>();
    // Must be read before the path is redirected on the next line, as `TearDown` restores it from
    // here.
    originalData = Platform::Engine::Application::PersistentDataPath();
    Platform::Engine::Application::SetPersistentDataPath(folder->Path("data"));
    // Comes after the redirect, so the projects are released and the save files cleared with the
    // data path already pointing at the temporary folder.
    GI::Editor::ProjectHandler::ReleaseAll();
    GI::Editor::ProjectHandler::ClearAllSaveFiles();
    // New projects write their metadata with the default thumbnail.
    UITest::RenderContext(640, 360);
    auto thumbnail = std::make_shared<Platform::Render::Texture2D>(8, 8);
    thumbnail->Apply(false, false);
    GI::UIManager::Instance()->SetProjectDefaultThumbnail(thumbnail);
    // Drops state left by an earlier test before new pages are built.
    MenuSelectionTab::ResetForTests();
    GI::SettingsManager::ResetForTests();
    auto hub = std::make_unique<RecordingHub>(notes);
    // The pointer is kept before ownership moves into the service. `homeServices` and `dialogs`
    // are obtained the same way.
    services = hub.get();
    GI::MainMenu::HubServices::Install(std::move(hub));
    auto home = std::make_unique<RecordingHome>(notes);
    homeServices = home.get();
    GI::MainMenu::HomePageServices::Install(std::move(home));
    GI::MainMenu::MailboxTab::ResetForTests();
    // A virtual call, so a suite can supply its own mailbox. It works here because `SetUp` runs on
    // the fully constructed test object, unlike a constructor.
    GI::MainMenu::MailboxServices::Install(MakeMailbox());
    auto recordingDialogs = std::make_unique<RecordingDialogs>();
    dialogs = recordingDialogs.get();
    GI::ConfirmDialogService::Install(std::move(recordingDialogs));
    Platform::Device::LinkOpener::Install(std::make_unique<RecordingOpener>(opened));
    // Saved before being forced on, because the flag is global and other suites may expect its
    // earlier value.
    analyticsWasActive = TambleEngine::Analytics::AnalyticsActive;
    TambleEngine::Analytics::AnalyticsActive = true;
    TambleEngine::Analytics::SetEngineService(std::make_unique<CapturingAnalytics>(events));
    // The service doubles are all installed by now, so pages that ask for a service while being
    // built or initialised reach a double.
    GI::MainMenu::MainMenuSceneTemplate::BuildPages(*rootUIObjects, *rootUIPages);
    ASSERT_LT(InitializeUI(), 100);
    // Added only after initialisation has succeeded, so per-frame updates start on pages that are
    // ready.
    SceneObject::Create("Section")->AddComponent<SectionDriver>();
    tabBar = GI::UIHandler::TryGetUIObject<MenuSelectionTab>();
    ASSERT_NE(tabBar, nullptr);
  }

  void TearDown() override {
    // The doubles go before the base tears down the scene, so nothing that runs in
    // `UIFixture::TearDown` may count on them being there.
    GI::MainMenu::HubServices::Install(nullptr);
    GI::MainMenu::HomePageServices::Install(nullptr);
    GI::MainMenu::MailboxServices::Install(nullptr);
    GI::MainMenu::MailboxTab::ResetForTests();
    GI::ConfirmDialogService::Install(nullptr);
    Platform::Device::LinkOpener::Install(nullptr);
    TambleEngine::Analytics::SetEngineService(nullptr);
    TambleEngine::Analytics::AnalyticsActive = analyticsWasActive;
    Platform::Engine::Application::ClearQuitRequest();
    Platform::Engine::Preferences::DeleteAll();
    MenuSelectionTab::ResetForTests();
    GI::SettingsManager::ResetForTests();
    // Projects are released while the path still names the temporary folder; the original path
    // comes back only afterwards.
    GI::Editor::ProjectHandler::ReleaseAll();
    Platform::Engine::Application::SetPersistentDataPath(originalData);
    UIFixture::TearDown();
  }

  // The cloud's mailbox the pages see; by default one that answers at once.
  virtual std::unique_ptr<GI::MainMenu::MailboxServices> MakeMailbox() {
    auto mailbox = std::make_unique<ImmediateMailbox>();
    // Set only by this default version. A suite that overrides the method without setting it finds
    // `immediateMail` null.
    immediateMail = mailbox.get();
    return mailbox;
  }

  void Enter() {
    // Opens the main menu's tab page and runs enough frames for the change to settle before the
    // test goes on.
    tabBar->GoTo();
    Frames(40);
  }

  // The notes of the project viewer and the editor only.
  std::vector<std::string> ProjectNotes() const {
    std::vector<std::string> kept;
    for (const std::string& note : notes) {
      // `rfind` with position 0 tests for a prefix. The home page's "daily viewer" note is
      // therefore left out, since "viewer " doesn't start it.
      if (note.rfind("viewer ", 0) == 0 || note.rfind("editor ", 0) == 0) kept.push_back(note);
    }
    return kept;
  }

  std::size_t MusicPlays() const {
    // Counts exact matches, so plays of other clips, or of this one without unpausing, aren't
    // included.
    return static_cast<std::size_t>(std::count(notes.begin(), notes.end(), "music Music_MainMenu unpause"));
  }

  std::unique_ptr<TestSupport::TempFolder> folder;
  std::filesystem::path originalData;
  // Shared by reference with the hub and home doubles, so clearing it between steps affects both
  // and keeps later comparisons short.
  std::vector<std::string> notes;
  RecordingHub* services = nullptr;
  RecordingDialogs* dialogs = nullptr;
  std::vector<std::string> opened;
  std::vector<std::string> events;
  bool analyticsWasActive = false;
  MenuSelectionTab* tabBar = nullptr;
  RecordingHome* homeServices = nullptr;
  ImmediateMailbox* immediateMail = nullptr;
};

}  // namespace HubTest
