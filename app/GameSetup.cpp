/*
 * Wires the game's layers together before play starts: adapters are put behind the service
 * interfaces the layers call through, the scenes and templates are registered, and a loader turns
 * level data into projects. The small classes at the top translate a call from one layer into a
 * call on a dialog, manager or store of another. InstallGameServices covers the cloud, progression
 * and device side; InstallGameScreens covers what is shown and heard, and GameLoop::Run calls it
 * ahead of the start-up scene. Both read the same options, which also decide whether tutorials run
 * and whether the contest clock stands still.
 */
#include "app/GameSetup.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <chrono>
#include <ctime>
#include <iomanip>
#include <sstream>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "app/CharacterSkins.h"
#include "app/GameCloud.h"
#include "app/GamePlayPageServices.h"
#include "app/HubWiring.h"
#include "online/SocialLinkManager.h"
#include "platform/device/SocialLinkSdk.h"
#include "editing/Project.h"
#include "editing/ProjectHandler.h"
#include "editing/ProjectMetaData.h"
#include "editor/workspace/EditorManager.h"
#include "editor/workspace/EditorSceneTemplate.h"
#include "editor/workspace/PlayPagePlayTest.h"
#include "engine_objects/Native/GameObject.h"
#include "foundation/Debug.h"
#include "foundation/NativeDevice.h"
#include "engine_objects/Vector2.h"
#include "front_end/browsing/BrowsingCardServices.h"
#include "front_end/browsing/BrowsingTemplates.h"
#include "front_end/browsing/StoryDialogTemplates.h"
#include "front_end/hub/MainMenuSceneTemplate.h"
#include "front_end/hub/MainMenuSection.h"
#include "front_end/hub/ShopTemplates.h"
#include "front_end/rewards/RewardTemplates.h"
#include <SDL.h>
#include <nlohmann/json.hpp>

#include "cloud_functions/LevelFunctions.h"
#include "online/OnlineSetup.h"
#include "online/PublishRunner.h"
#include "platform/cloud/local/LocalCloudServer.h"
#include "photo/camera/PhotoDevices.h"
#include "simulation/Runner/LevelRunner.h"
#include "progression/DailyLevelServices.h"
#include "progression/AchievementManager.h"
#include "progression/Currency/CurrencyBarTemplate.h"
#include "progression/Currency/CurrencySounds.h"
#include "front_end/contests/ContestPickerDialog.h"
#include "front_end/contests/ContestTemplates.h"
#include "progression/Events/EventManager.h"
#include "progression/ProgressionInstall.h"
#include "progression/ProgressionManagers.h"
#include "progression/RankManager.h"
#include "progression/Tutorials/TutorialFlows.h"
#include "app/GameFinishLevelServices.h"
#include "app/GameFinishScreenServices.h"
#include "app/GameShelfServices.h"
#include "app/GameTutorialServices.h"
#include "simulation/SimulationInstall.h"
#include "online/NetworkManager.h"
#include "online/UserNeighbours.h"
#include "platform/audio/Mixer.h"
#include "platform/audio/SdlMixer.h"
#include "platform/engine/Application.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Window.h"
#include "platform/engine/Templates.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Screen.h"
#include "play_screen/AudioManager.h"
#include "play_screen/Character/CharacterPlatformerGraphics.h"
#include "play_screen/NextLevelStoredServices.h"
#include "app/NextLevelOnlineServices.h"
#include "play_screen/NextLevelManager.h"
#include "play_screen/PlayManager.h"
#include "play_screen/PlayPageRunner.h"
#include "play_screen/PlayPageServices.h"
#include "play_screen/PlayPageTemplate.h"
#include "play_screen/ThemeManager.h"
#include "play_screen/UICameraManager.h"
#include "shell/pages/ErrorExceptionScreen.h"
#include "widgets/InputUserNameScreen.h"
#include "shell/loading/LoadingScreenTemplates.h"
#include "shell/scenes/SceneHandler.h"
#include "shell/scenes/Scenes.h"
#include "shell/utility/UtilityApplication.h"
#include "widgets/DialogsInstall.h"
#include "widgets/NotificationManager.h"
#include "widgets/NotificationTemplates.h"
#include "widgets/OverlayTemplates.h"
#include "widgets/OverlaysInstall.h"
#include "widgets/ProjectNameSource.h"
#include "widgets/SmallWidgetsInstall.h"
#include "widgets/UIParticleTemplates.h"

namespace TambleApp {

namespace {

using namespace Platform::Engine;
using TambleEngine::Debug;

// The project-name dialog's rules and the player's projects, from the store.
class StoreProjectNames final : public TambleEngine::GraphicalInterface::ProjectNameSource {
public:
  bool IsValidProjectName(std::string_view name) const override {
    return TambleEngine::ProjectMetaData::IsValidProjectName(std::string(name));
  }
  // Builds a new list on each call, so the dialog compares against the projects as the store lists
  // them at that moment. Just the shown name and the reference name are taken over; the rest of
  // the store's record stays behind.
  std::vector<TambleEngine::GraphicalInterface::ProjectNameMetaData> VisibleProjects() const override {
    using Store = TambleEngine::GraphicalInterface::Editor::ProjectHandler::UserOwned;
    std::vector<TambleEngine::GraphicalInterface::ProjectNameMetaData> projects;
    for (const auto& record :
         Store::GetProjectMetaDataList(false, TambleEngine::ProjectMetaData::KeywordFlag::None, false)) {
      projects.push_back({record->name, record->referenceName});
    }
    return projects;
  }
};

// The user manager's name prompt in the dialogs layer's user-name dialog.
// The campaign's levels are loaded from the shipped project files by the project store.
class GameDailyLevelServices final : public TambleEngine::DailyLevelServices {
public:
  // Campaign levels ship with the game, so the load names the streaming path and the campaign
  // directory. The level queue in InstallGameScreens makes the same call with the persistent path
  // and the player's own directory; swapping the two would look for a level in the wrong place.
  void LoadCampaignProject(const std::string& referenceName, std::function<void(ProjectPtr)> callback) override {
    using TambleEngine::GraphicalInterface::Editor::ProjectHandler;
    // The callback is passed on as a copy, not moved, because it is still needed below when the
    // load does not start.
    const bool started = ProjectHandler::LoadProject(
        referenceName, true, callback, ProjectHandler::PathType::STREAMING,
        TambleEngine::GraphicalInterface::Editor::ProjectFileManager::campaignFilesDirectoryPath);
    if (!started && callback) callback(nullptr);
  }
};

// Translates a name request into the shared input dialog. The length limits, the start value and
// the permission to cancel go to the dialog unchanged, and nothing is checked here when the name
// comes back.
class UserNameInput final : public TambleEngine::Network::UserNameDialog {
public:
  void Open(const Request& request, Answer answer) override {
    using TambleEngine::GraphicalInterface::InputScreen;
    using TambleEngine::GraphicalInterface::InputUserNameScreen;
    auto* dialog = InputUserNameScreen::CreateUserNameInputScreen();
    if (!dialog) {
      // Without a dialog nobody could ever type a name, so the request is answered at once with no
      // name instead of leaving the asker waiting.
      if (answer) answer(std::nullopt);
      return;
    }
    dialog->Set(
        request.infoText, request.minLength, request.maxLength, request.allowCancel,
        [answer](const std::optional<std::string>& name) {
          // The answer is captured by value because the dialog may call it long after Open has
          // returned, when the parameter no longer exists.
          if (answer) answer(name);
        },
        InputScreen::KeyboardType::NamePhonePad, request.startValue, InputScreen::InputType::USERNAME,
        InputScreen::LineType::SingleLine);
  }
};

// The currency bar's sounds on the audio manager's gameplay channel.
class GameplayCurrencySounds final : public TambleEngine::GraphicalInterface::CurrencySounds {
public:
  void PlayGameplaySound(const std::string& clipListName) override {
    using TambleEngine::GraphicalInterface::AudioManager;
    // Without an audio manager the sound is dropped silently, so the currency bar needs no check
    // of its own.
    if (auto* audio = AudioManager::Instance())
      audio->Play(clipListName, AudioManager::AudioType::Gameplay, -1.0f, false);
  }
};

// The experience toast of a gain, through the widgets' notifications.
class ExperienceToasts final : public TambleEngine::GraphicalInterface::RankManager::Toasts {
public:
  void RegisterExperience(int rank, float progress, const std::string& info, bool showNow) override {
    TambleEngine::GraphicalInterface::NotificationManager::RegisterNotification(rank, progress, info, showNow);
  }
};

// The progress toast of each achievement a player advances, through the widgets' notifications.
class AchievementToasts final : public TambleEngine::GraphicalInterface::AchievementManager::Toasts {
public:
  // Turns the advanced achievements into one batch of toasts, in the order given, and registers
  // them with a single call. With two achievements and a change of 1, the notification manager
  // gets one list of two toasts and the 1 once, for both. The values are copied, so the toasts do
  // not depend on the achievement pointers afterwards.
  void RegisterProgress(const std::vector<const ::Achievement*>& updated, int change) override {
    using Toast = TambleEngine::GraphicalInterface::NotificationManager::Achievement;
    std::vector<Toast> toasts;
    for (const ::Achievement* achievement : updated) {
      Toast toast;
      toast.id = std::to_string(achievement->id);
      toast.title = achievement->title;
      toast.description = achievement->description;
      // Daily is the one type told apart here; an achievement type added later would show as
      // Regular until it gets a case of its own.
      toast.type =
          achievement->type == ::Achievement::AchievementType::Daily ? Toast::Type::Daily : Toast::Type::Regular;
      toast.currentProgress = achievement->progress.current;
      toast.goal = achievement->progress.goal;
      // A toast has room for one reward, so the first stands for the rest. The check is needed
      // because front() on an empty list is undefined; without rewards the field keeps its
      // default.
      if (!achievement->rewards.empty()) toast.firstRewardItem = achievement->rewards.front().itemKey;
      toasts.push_back(std::move(toast));
    }
    TambleEngine::GraphicalInterface::NotificationManager::RegisterNotification(toasts, change, false);
  }
};

// Gives both managers their toasts together. The managers own the objects and know just the Toasts
// interface, which keeps the widgets' notification code out of the progression code.
void InstallExperienceToasts() {
  TambleEngine::GraphicalInterface::RankManager::SetToasts(std::make_unique<ExperienceToasts>());
  TambleEngine::GraphicalInterface::AchievementManager::SetToasts(std::make_unique<AchievementToasts>());
}

// tutorialFlows: whether the scenes' tutorial flows start.
void RegisterScenes(bool tutorialFlows) {
  using namespace TambleEngine::GraphicalInterface;
  using Index = SceneHandler::SceneIndex;
  using Type = GraphicalInterfaceManager::SectionType;
  // Every persistent manager made for the whole run goes on the one host.
  Scenes::RegisterPersistentHost([tutorialFlows](Platform::Engine::SceneObject& host) {
    // The host comes in as an argument and the lambda holds nothing but its own copy of
    // tutorialFlows, so it can run after RegisterScenes has returned.
    UIParticleTemplates::AddManager(host);
    NotificationTemplates::AddManager(host);
    AudioManager::Build(host);
    ThemeManager::Build(host);
    UICameraManager::Build(host);
    OverlayTemplates::AddManagers(host);
    PlayPageTemplate::AddManagers(host);
    // The tutorial managers are added in either case; the flag tells them whether the flows start.
    TutorialFlows::AddManagers(host, tutorialFlows);
    TambleEngine::Progression::AddManagers(host);
    RewardTemplates::AddManagers(host);
    AchievementManager::AddManagers(host);
    CurrencyBarTemplate::AddManager(host);
    BrowsingTemplates::AddManagers(host);
    ShopTemplates::AddManagers(host);
  });
  Scenes::RegisterStartupScenes();
  // Every level is played on the play page: one in the main menu, one in the editor.
  Scenes::RegisterSectionScene(Index::MAINMENU, "MAINMENU", Type::MAINMENU, typeid(MainMenu::MainMenuSection),
                               [](Platform::Engine::SceneObject& object) {
                                 // Called ahead of Build, so that its effect is already in place
                                 // when the menu's section is made.
                                 TakeEditorsNextTab();
                                 MainMenu::MainMenuSceneTemplate::Build(object);
                                 PlayPageTemplate::AddToScene();
                               });
  Editor::EditorSceneTemplate::Register();
  Editor::EditorPlayTest::Install(std::make_unique<Editor::PlayPagePlayTest>());
  // GameFinishScreenServices derives from the recording services, so a call it does not override,
  // or a rank count-up with no bar to draw on, still ends up in the recording version.
  FinishScreenServices::Install(std::make_unique<GameFinishScreenServices>());
  ShelfServices::Install(std::make_unique<GameShelfServices>());
}

}  // namespace

void InstallGameServices(const Options& options) {
  {
    // The embedded cloud runs the cloud's own functions and holds the shipped catalog as its copy.
    auto online = options.online;
    // The settings being filled in are a copy, so the functions, the preparation and the catalog
    // path added here do not show up in the caller's options.
    online.functionHost = GameCloudFunctions();
    // PrepareGameCloud queues its publishing on the cloud thread, so a request that reaches the
    // cloud after it finds the tables and the shipped levels in place.
    online.prepareServer = [](Platform::Cloud::Local::LocalCloudServer& server) {
      PrepareGameCloud(server, Application::StreamingAssetsPath());
    };
    online.catalogArchive = Application::StreamingAssetsPath() / "catalog.zip";
    // Comes last in this block: the function host, the preparation and the catalog must be set
    // before the settings are handed over.
    TambleEngine::Network::SetUpOnline(online);
  }
  TambleEngine::Network::UserNameDialog::Install(std::make_unique<UserNameInput>());
  TambleEngine::GraphicalInterface::CurrencySounds::Install(std::make_unique<GameplayCurrencySounds>());
  TambleEngine::Progression::Install();
  TambleEngine::GraphicalInterface::Events::ContestPickerServices::Install();
  // Shared levels' links: the one the game was opened with, and the clipboard a share copies its link to.
  TambleEngine::Network::SocialLinkManager::Install(std::make_unique<Platform::Device::DesktopSocialLinkSdk>(
      options.openingLink, [](const std::string& text) { return SDL_SetClipboardText(text.c_str()) == 0; }));
  TambleEngine::GraphicalInterface::BrowsingCardServices::Install();
  TambleEngine::DailyLevelServices::Install(std::make_unique<GameDailyLevelServices>());
  InstallExperienceToasts();
  TambleEngine::GraphicalInterface::TutorialServices::Install(
      std::make_unique<TambleEngine::GraphicalInterface::GameTutorialServices>());
  TambleEngine::GraphicalInterface::FinishLevelServices::Install(
      std::make_unique<TambleEngine::GraphicalInterface::GameFinishLevelServices>());
  // The engine-backed data types and the level scripts' interpreter, before any level loads.
  TambleEngine::DataType::Native::GameObject::Register();
  // The device's screen, which the play camera frames its view by.
  {
    using NativeDevice = TambleEngine::Utility::Native::Device;
    NativeDevice::Hooks hooks;
    // The size is read at each call, not once at installation, so a window resized later is
    // measured at its new size.
    hooks.graphicsInfo = [] {
      NativeDevice::GraphicsInfo info;
      info.screenWidth = Platform::UI::Screen::Width();
      info.screenHeight = Platform::UI::Screen::Height();
      return info;
    };
    hooks.makeVector2 = [](float x, float y) -> std::shared_ptr<TambleEngine::DataType::Vector2> {
      return TambleEngine::DataType::Creator::Vector2(x, y);
    };
    // The hooks are moved into the device, so they must be complete by now; changing the local
    // variable afterwards would have no effect.
    TambleEngine::Utility::Device::SetInstance(std::make_unique<NativeDevice>(std::move(hooks)));
  }
  // The level runner's script steps land on the same tick in every run.
  TambleEngine::Play::Simulation::Install({.deterministicScripts = options.play || options.playOnline});
  // The drawn, animated character in place of the standard template, wearing the player's skins.
  TambleEngine::GraphicalInterface::CharacterPlatformerGraphics::Register();
  CharacterSkins::Register();
  // Every screen is laid out for 1280 x 720: its canvas holds that whole in any window.
  Platform::UI::Controls::ExpandCanvases() = true;
}

// Scripted, editor, play-page and frame-limited runs go without tutorials, which would get in
// their way; editorTutorial overrules all of these. A negative frame count means no limit, as in
// RunMenus. So frames = -1 with nothing else set gives true, frames = 300 gives false, and so does
// frames = 0; frames = 300 with editorTutorial gives true again.
bool RunsTutorials(const Options& options) {
  return options.editorTutorial || !(options.uiScript || options.edit || options.playPage || options.frames >= 0);
}

// Must run before the loading screen is instantiated and the start-up scene is loaded, since both
// need what is registered here. runTutorials is used twice, for the scenes' flows and, negated,
// for the hub services; the two must agree.
void InstallGameScreens(const Options& options, bool runTutorials,
                        const TambleEngine::Play::Simulation::LevelRunner::Loader& loader) {
  // Freezes the contests' clock: each reading returns the same moment, however long the run takes.
  // The time is copied into the lambda, so it does not depend on the options living on. Without
  // the option the clock is left as it was.
  if (options.utcNow)
    TambleEngine::GraphicalInterface::Events::EventManager::utcNow = [now = *options.utcNow] { return now; };
  RegisterScenes(runTutorials);
  TambleEngine::GraphicalInterface::LoadingScreenTemplates::Register();
  TambleEngine::GraphicalInterface::Dialogs::Install();
  TambleEngine::GraphicalInterface::RewardTemplates::Register();
  TambleEngine::GraphicalInterface::Events::ContestTemplates::Register();
  TambleEngine::GraphicalInterface::StoryDialogTemplates::Register();
  TambleEngine::GraphicalInterface::ShopTemplates::Register();
  TambleEngine::GraphicalInterface::Editor::PhotoDevices::Install(options.photo);
  TambleEngine::GraphicalInterface::ProjectNameSource::Install(std::make_unique<StoreProjectNames>());
  TambleEngine::GraphicalInterface::SmallWidgets::Install();
  // The queue plays the shipped levels, the player's own projects and shared levels; the finish screen's next
  // action reaches it.
  {
    // Kept as the concrete type until forwardNextLevel is set, because Install takes the pointer
    // away.
    auto services = std::make_unique<TambleEngine::GraphicalInterface::GamePlayPageServices>();
    services->forwardNextLevel = true;
    TambleEngine::GraphicalInterface::PlayPageServices::Install(std::move(services));
    using TambleEngine::GraphicalInterface::NextLevelServices;
    using TambleEngine::GraphicalInterface::Editor::ProjectHandler;
    // Shared levels (the browser's, the story's, the contests') download through the online layer.
    NextLevelServices::Install(std::make_unique<TambleEngine::GraphicalInterface::NextLevelOnlineServices>(
        std::make_unique<TambleEngine::GraphicalInterface::NextLevelStoredServices>(
            loader, [](const std::string& referenceName, std::function<void(NextLevelServices::ProjectPtr)> done) {
              // Answered once, whether the load fails at once or at its end.
              auto answer = std::make_shared<std::function<void(NextLevelServices::ProjectPtr)>>(std::move(done));
              // Copies of this lambda share one answer through the shared pointer; with a plain
              // captured function, each copy would hold its own and could answer again. The
              // exchange empties the shared function before calling it, so even a call made from
              // inside the answer finds nothing left to run.
              const auto once = [answer](NextLevelServices::ProjectPtr project) {
                if (auto call = std::exchange(*answer, {})) call(std::move(project));
              };
              const bool started = ProjectHandler::LoadProject(
                  referenceName, true, [once](ProjectHandler::ProjectPtr project) { once(std::move(project)); },
                  ProjectHandler::PathType::PERSISTENT,
                  TambleEngine::GraphicalInterface::Editor::ProjectFileManager::ownFilesDirectoryPath);
              // If the load fails at once, its callback may or may not have run already. If it
              // ran, the answer is empty and this does nothing; if not, the queue gets its null
              // here and does not wait for a project that will not come.
              if (!started) once(nullptr);
            })));
  }
  // Sound is a presentation matter: played levels (--play, above) stay silent.
  if (auto mixer = Platform::Audio::SdlMixer::Open()) Platform::Audio::Mixer::Install(std::move(mixer));
  // Runs whether or not a mixer could be opened above; without one, just the mixer's installation
  // is left out.
  TambleEngine::GraphicalInterface::AudioManager::InstallSoundSeams();
  TambleEngine::GraphicalInterface::Overlays::Install();
  // Where the tutorials run, the editor tutorial is finished only once its flow has finished.
  InstallHubServices(!runTutorials);
}

// The returned loader captures nothing, so it can be copied and kept for as long as the level
// runner and the queue need it.
TambleEngine::Play::Simulation::LevelRunner::Loader LevelLoader() {
  return [](std::string_view json, std::span<const std::uint8_t> bytes,
            std::string& error) -> std::unique_ptr<TambleEngine::Play::Project> {
    // Played levels are loaded as edit projects too, with the edit flag, and handed on as the play
    // project the runner expects. The error text is passed through by reference, so the caller
    // reads the reason from its own string.
    return TambleEngine::Edit::Project::TryLoad(json, bytes, SerializeAttribute::Flag::Edit, true, error);
  };
}

}  // namespace TambleApp
