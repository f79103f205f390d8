// The tamble program: sets up the engine core and the log, registers the
// game's scenes and loads the start-up scene, then runs the frame loop in a
// window, or headless without a display or with --headless. Everything else
// starts from the scenes.
//
//   tamble [--headless] [--data-dir DIR] [--cloud-config FILE] [--cloud-dir DIR]
//          [--frames N] [--frame-time S] [--screenshot FILE]
//   tamble --play LEVEL [--seconds S] [--input FILE] [--data-dir DIR]
//   tamble --play LEVEL --play-page [--headless] [--seconds S] [--input FILE] [--then NAME]...
//   tamble --headless --check-catalog [FILE]
//   tamble --publish LEVEL --name TEXT [--data-dir DIR] [--cloud-dir DIR]
//   tamble --headless --check-flows [FILE...]
//   tamble --play-online UUID [--input FILE] [--seconds S] [--like] [--data-dir DIR] [--cloud-dir DIR]
//
// --frames N runs N frames and quits; --frame-time S gives every frame S
// seconds on a manual clock (deterministic runs, no waiting); --screenshot
// FILE writes the last frame as a PNG (headless too: SDL's offscreen driver
// gives a GL context without a display). --play plays a stored level
// headless under the fixed tick for S seconds (default 10) with the scripted
// input of FILE and prints one JSON line with the outcome (see
// simulation/Runner/LevelRunner.h). --cloud-config names the cloud settings
// file (else "cloud.json" in the data folder) and --cloud-dir the embedded
// cloud's folder (else $TAMBLE_CLOUD_DIR, else "cloud" in the data folder).
// --play-page plays the level through the game's play page instead, after
// the start-up to the main menu: headless with --headless or without a
// display, else in the window, where the keyboard and the mouse play too
// (see play_screen/PlayPageRunner.h); each --then NAME queues a shipped
// level or one of the player's projects to play after it.
// --browse ORDER signs the player in on the embedded cloud and prints page
// 0 of that level list (CREATION_DATE, LIKES, HOTNESS, MINE, RANDOMHOT) as
// one JSON line of rows: "uuid", "name", "creatorUsername", "likes",
// "plays", "wins", "md5"; status 0 once the list arrived.
// --play-online plays a published level from the cloud and submits the run
// to its board (see app/OnlineRunner.h).
// --state-file FILE keeps FILE up to date with the screen's state while the
// game runs: pages, dialogs and where each shown button and text is drawn
// (see app/StateFile.h), for roads that drive the window with real pointer
// and key events. --window-size WxH opens the window at that size.
// --check-catalog loads the shipped item catalog (or FILE), builds every
// item and prints one JSON line: "records", "version", "tags" (records per
// tag) and "dropped"; the exit status is 0 only when nothing was dropped.
// --publish signs the player in on the embedded cloud, loads the stored
// level as a classic project named TEXT with a 512 x 256 thumbnail drawn
// headless, publishes it and prints one JSON line: "uuid", "md5" and
// "passedModeration" (with "error" after a failure); status 0 once passed.
// --check-flows loads every shipped tutorial flow (or the FILEs) with its
// scene, lists per flow, state and action the self-check texts and the load
// problems (an action calling a tutorial service the game leaves on its
// default is one), and prints one JSON line "flows", "actions", "problems",
// "unimplemented" (those services) last; the exit status is 0 only when
// there is no problem.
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
#include "app/LevelThumbnail.h"
#include "app/GamePlayPageServices.h"
#include "app/HubWiring.h"
#include "app/EscapeAsBack.h"
#include "app/StateFile.h"
#include "app/UiScript.h"
#include "online/SocialLinkManager.h"
#include "platform/device/SocialLinkSdk.h"
#include "editing/Project.h"
#include "app/EditRunner.h"
#include "app/OnlineRunner.h"
#include "editing/ProjectHandler.h"
#include "editing/ProjectMetaData.h"
#include "editor/workspace/EditorManager.h"
#include "editor/workspace/EditorSceneTemplate.h"
#include "editor/workspace/LevelErrorRecovery.h"
#include "editor/workspace/PlayPagePlayTest.h"
#include "engine_objects/Native/GameObject.h"
#include "foundation/Debug.h"
#include "foundation/NativeDevice.h"
#include "engine_objects/Vector2.h"
#include "foundation/ErrorExceptionInterface.h"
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
#include "cloud_functions/LevelListFunctions.h"
#include "foundation/FUtility.h"
#include "foundation/VersionManager.h"
#include "online/OnlineSetup.h"
#include "online/PublishRunner.h"
#include "online/SharedLevelFile.h"
#include "platform/cloud/CloudSettings.h"
#include "platform/cloud/LocalCloud.h"
#include "platform/cloud/local/LocalCloudServer.h"
#include "photo/camera/PhotoDevices.h"
#include "simulation/Runner/LevelRunner.h"
#include "progression/DailyLevelServices.h"
#include "progression/AchievementManager.h"
#include "progression/Currency/CurrencyBarTemplate.h"
#include "progression/Currency/CurrencySounds.h"
#include "progression/Database/CatalogCheck.h"
#include "progression/Database/CatalogDatabase.h"
#include "front_end/contests/ContestPickerDialog.h"
#include "front_end/contests/ContestTemplates.h"
#include "progression/Events/EventManager.h"
#include "progression/ProgressionInstall.h"
#include "progression/ProgressionManagers.h"
#include "progression/RankManager.h"
#include "progression/Tutorials/FlowCheck.h"
#include "progression/Tutorials/TutorialFlows.h"
#include "app/GameFinishLevelServices.h"
#include "app/GameFinishScreenServices.h"
#include "app/GameShelfServices.h"
#include "app/GameTutorialServices.h"
#include "simulation/SimulationInstall.h"
#include "cloud_functions/FunctionRegistry.h"
#include "online/GetLevelManager.h"
#include "online/NetworkManager.h"
#include "online/UserManager.h"
#include "online/UserNeighbours.h"
#include "platform/audio/Mixer.h"
#include "platform/audio/SdlMixer.h"
#include "platform/engine/Application.h"
#include "platform/engine/Clock.h"
#include "platform/engine/FrameDriver.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Window.h"
#include "platform/engine/Templates.h"
#include "platform/engine/World.h"
#include "platform/render/Graphics.h"
#include "platform/render/GraphicsContext.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Screenshot.h"
#include "platform/render/WorldRender.h"
#include "platform/ui/Button.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Palette.h"
#include "platform/ui/Input.h"
#include "platform/ui/Screen.h"
#include "platform/ui/SdlInput.h"
#include "platform/ui/UIRenderer.h"
#include "play_screen/AudioManager.h"
#include "play_screen/Character/CharacterPlatformerGraphics.h"
#include "play_screen/NextLevelStoredServices.h"
#include "app/NextLevelOnlineServices.h"
#include "play_screen/NextLevelManager.h"
#include "play_screen/PlayManager.h"
#include "play_screen/PlayPageRunner.h"
#include "play_screen/PlayPageServices.h"
#include "play_screen/PlayPageTemplate.h"
#include "play_screen/ShadowMaker/ShadowRendering.h"
#include "play_screen/ThemeManager.h"
#include "play_screen/UICameraManager.h"
#include "shell/pages/ErrorExceptionScreen.h"
#include "widgets/InputUserNameScreen.h"
#include "shell/pages/UIManager.h"
#include "shell/scenes/ScenePersistent.h"
#include "shell/loading/LoadingScreenManagerBehaviour.h"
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

namespace {

using namespace Platform::Engine;

// The project-name dialog's rules and the player's projects, from the store.
class StoreProjectNames final : public TambleEngine::GraphicalInterface::ProjectNameSource {
public:
  bool IsValidProjectName(std::string_view name) const override {
    return TambleEngine::ProjectMetaData::IsValidProjectName(std::string(name));
  }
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
using TambleEngine::Debug;

// The user manager's name prompt in the dialogs layer's user-name dialog.
// The campaign's levels are loaded from the shipped project files by the project store.
class GameDailyLevelServices final : public TambleEngine::DailyLevelServices {
public:
  void LoadCampaignProject(const std::string& referenceName, std::function<void(ProjectPtr)> callback) override {
    using TambleEngine::GraphicalInterface::Editor::ProjectHandler;
    const bool started = ProjectHandler::LoadProject(
        referenceName, true, callback, ProjectHandler::PathType::STREAMING,
        TambleEngine::GraphicalInterface::Editor::ProjectFileManager::campaignFilesDirectoryPath);
    if (!started && callback) callback(nullptr);
  }
};

class UserNameInput final : public TambleEngine::Network::UserNameDialog {
public:
  void Open(const Request& request, Answer answer) override {
    using TambleEngine::GraphicalInterface::InputScreen;
    using TambleEngine::GraphicalInterface::InputUserNameScreen;
    auto* dialog = InputUserNameScreen::CreateUserNameInputScreen();
    if (!dialog) {
      if (answer) answer(std::nullopt);
      return;
    }
    dialog->Set(
        request.infoText, request.minLength, request.maxLength, request.allowCancel,
        [answer](const std::optional<std::string>& name) {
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
    if (auto* audio = AudioManager::Instance())
      audio->Play(clipListName, AudioManager::AudioType::Gameplay, -1.0f, false);
  }
};

// Until start-up sets the frame pacing.
constexpr int defaultFrameRate = 60;

struct Options {
  bool headless = false;
  std::optional<std::string> openingLink;
  std::optional<std::string> dataDir;
  long long frames = -1;  // until quit
  std::optional<double> frameTime;
  std::optional<std::string> screenshot;
  // The editor tutorial counts as unfinished (a new classic map is the tutorial's FAKEMAP).
  bool editorTutorial = false;
  std::optional<TambleEngine::Play::Simulation::LevelRunner::Options> play;
  bool playPage = false;
  // --then: levels the play page plays after the first, through the queue.
  std::vector<std::string> queued;
  bool playSeconds = false;
  // --check-catalog: the archive to check (empty: the shipped one).
  std::optional<std::string> checkCatalog;
  // --browse ORDER.
  std::optional<std::string> browse;
  // --publish LEVEL --name TEXT.
  std::optional<std::string> publish;
  // --play-online UUID [--input FILE] [--seconds S] [--like].
  std::optional<TambleApp::OnlineRunner::Options> playOnline;
  std::string publishName;
  // --keep-project: the published level is also one of the player's projects.
  bool keepProject = false;
  // --check-flows: the flow files to check (none: the shipped ones).
  std::optional<std::vector<std::string>> checkFlows;
  TambleEngine::Network::OnlineOptions online;
  TambleEngine::GraphicalInterface::Editor::PhotoDevices::Options photo;
  // --edit LEVEL with its UI script and state print.
  std::optional<TambleApp::EditRunner::Options> edit;
  // --ui-script FILE and --print-state: the editor's with --edit, else the main menu's.
  std::optional<std::string> uiScript;
  bool printState = false;
  // --state-file FILE: the live state for roads that drive the window from outside.
  std::optional<std::string> stateFile;
  // --window-size WxH: the window's size (1280 x 720 unless told).
  int windowWidth = 1280;
  int windowHeight = 720;
  bool like = false;
  // --utc-now TIME: the UTC clock that the contests read.
  std::optional<std::chrono::system_clock::time_point> utcNow;
};

// "2096-12-15T00:00:00Z" (the "Z" may be left out) as UTC; none for other text.
std::optional<std::chrono::system_clock::time_point> ParseUtc(const std::string& text) {
  std::tm parts{};
  std::istringstream stream(text);
  stream >> std::get_time(&parts, "%Y-%m-%dT%H:%M:%S");
  if (stream.fail()) return std::nullopt;
  std::string rest;
  stream >> rest;
  if (!rest.empty() && rest != "Z") return std::nullopt;
  return std::chrono::system_clock::from_time_t(timegm(&parts));
}

void Usage() {
  std::fprintf(
      stderr,
      "usage: tamble [--headless] [--data-dir DIR] [--cloud-config FILE] [--cloud-dir DIR] [--frames N] "
      "[--frame-time SECONDS] [--screenshot FILE]\n"
      "       [--ui-script FILE] [--print-state] [--state-file FILE] [--window-size WxH]\n"
      "       [--utc-now 2096-12-15T00:00:00Z]\n"
      "       [--camera FILE|/dev/videoN | --no-camera] [--pictures DIR]\n"
      "       tamble --play LEVEL [--play-page [--then NAME]...] [--seconds S] [--input FILE] [--data-dir DIR]\n"
      "       tamble --headless --check-catalog [FILE]\n"
      "       tamble --publish LEVEL --name TEXT [--keep-project] [--data-dir DIR] [--cloud-dir DIR]\n"
      "       tamble --edit LEVEL|new [--ui-script FILE] [--print-state] [--pictures DIR] [--headless]\n"
      "       tamble --edit-new classic|advanced [--editor-tutorial] [--ui-script FILE] [--print-state] [--headless]\n"
      "       tamble --headless --check-flows [FILE...]\n"
      "       tamble --browse ORDER [--data-dir DIR] [--cloud-dir DIR]\n"
      "       tamble --play-online UUID [--input FILE] [--seconds S] [--like] [--data-dir DIR] [--cloud-dir DIR]\n");
}

template <class Number>
bool ParseNumber(std::string_view text, Number& value) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size();
}

std::optional<Options> ParseArguments(int argc, char** argv) {
  Options options;
  TambleEngine::Play::Simulation::LevelRunner::Options play;
  bool playOption = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    const bool hasValue = i + 1 < argc;
    if (arg == "--headless") {
      options.headless = true;
    } else if (arg == "--play-page") {
      options.playPage = true;
      playOption = true;
    } else if (arg == "--check-catalog") {
      const bool hasFile = hasValue && !std::string_view(argv[i + 1]).starts_with("--");
      options.checkCatalog = hasFile ? std::string(argv[++i]) : std::string();
    } else if (arg == "--check-flows") {
      options.checkFlows.emplace();
      while (i + 1 < argc && !std::string_view(argv[i + 1]).starts_with("--")) options.checkFlows->push_back(argv[++i]);
    } else if (arg == "--data-dir" && hasValue) {
      options.dataDir = argv[++i];
    } else if (arg == "--cloud-config" && hasValue) {
      options.online.cloudConfig = argv[++i];
    } else if (arg == "--cloud-dir" && hasValue) {
      options.online.cloudDir = argv[++i];
    } else if (arg == "--frames" && hasValue) {
      if (!ParseNumber(argv[++i], options.frames) || options.frames < 0) return std::nullopt;
    } else if (arg == "--screenshot" && hasValue) {
      options.screenshot = argv[++i];
    } else if (arg == "--utc-now" && hasValue) {
      options.utcNow = ParseUtc(argv[++i]);
      if (!options.utcNow) return std::nullopt;
    } else if (arg == "--frame-time" && hasValue) {
      double seconds = 0;
      if (!ParseNumber(argv[++i], seconds) || !(seconds > 0) || seconds > 10) return std::nullopt;
      options.frameTime = seconds;
    } else if (arg == "--play" && hasValue) {
      play.level = argv[++i];
      options.play = play;
    } else if (arg == "--play-online" && hasValue) {
      options.playOnline.emplace().uuid = argv[++i];
    } else if (arg == "--like") {
      options.like = true;
    } else if (arg == "--browse" && hasValue) {
      options.browse = argv[++i];
    } else if (arg == "--publish" && hasValue) {
      options.publish = argv[++i];
    } else if (arg == "--name" && hasValue) {
      options.publishName = argv[++i];
    } else if (arg == "--keep-project") {
      options.keepProject = true;
    } else if (arg == "--seconds" && hasValue) {
      if (!ParseNumber(argv[++i], play.seconds) || !(play.seconds >= 0) || play.seconds > 86400) return std::nullopt;
      playOption = true;
      options.playSeconds = true;
    } else if (arg == "--camera" && hasValue) {
      options.photo.camera = argv[++i];
    } else if (arg == "--no-camera") {
      options.photo.noCamera = true;
    } else if (arg == "--pictures" && hasValue) {
      options.photo.pictures = argv[++i];
    } else if (arg == "--then" && hasValue) {
      options.queued.push_back(argv[++i]);
    } else if (arg == "--edit" && hasValue) {
      if (!options.edit) options.edit.emplace();
      options.edit->level = argv[++i];
    } else if (arg == "--editor-tutorial") {
      options.editorTutorial = true;
    } else if (arg == "--edit-new" && hasValue) {
      const std::string type = argv[++i];
      if (type != "classic" && type != "advanced") return std::nullopt;
      if (!options.edit) options.edit.emplace();
      options.edit->level = TambleApp::EditRunner::newProject;
      options.edit->classic = type == "classic";
    } else if (arg == "--ui-script" && hasValue) {
      options.uiScript = argv[++i];
    } else if (arg == "--state-file" && hasValue) {
      options.stateFile = argv[++i];
    } else if (arg == "--window-size" && hasValue) {
      const std::string_view size = argv[++i];
      const std::size_t cross = size.find('x');
      if (cross == std::string_view::npos || !ParseNumber(size.substr(0, cross), options.windowWidth) ||
          !ParseNumber(size.substr(cross + 1), options.windowHeight) || options.windowWidth < 320 ||
          options.windowHeight < 240)
        return std::nullopt;
    } else if (arg == "--print-state") {
      options.printState = true;
    } else if (arg == "--input" && hasValue) {
      play.input = argv[++i];
      playOption = true;
    } else if (arg.starts_with(Platform::Device::DesktopSocialLinkSdk::linkPrefix)) {
      options.openingLink = std::string(arg);  // a shared level's link the game was opened with
    } else {
      return std::nullopt;
    }
  }
  if (options.playOnline) {
    if (options.play || options.publish || options.browse) return std::nullopt;
    options.playOnline->seconds = play.seconds;
    options.playOnline->input = play.input;
    options.playOnline->like = options.like;
    options.headless = true;
  } else if (options.like) {
    return std::nullopt;
  }
  if (playOption && !options.play && !options.playOnline) return std::nullopt;
  if (options.publish) {
    if (options.publishName.empty() || options.play) return std::nullopt;
    options.headless = true;
  } else if (options.keepProject) {
    return std::nullopt;
  }
  if (!options.queued.empty() && !options.playPage) return std::nullopt;
  if (options.edit) {
    options.edit->uiScript = std::exchange(options.uiScript, std::nullopt);
    options.edit->printState = std::exchange(options.printState, false);
    options.edit->frames = options.frames;
    options.edit->editorTutorial = options.editorTutorial;
  }
  if (options.edit && (options.edit->level.empty() || options.play)) return std::nullopt;
  if (options.play) {
    options.play = play;
    // The play page may open in the window; the plain runner is always headless.
    if (!options.playPage) options.headless = true;
  }
  return options;
}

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
  void RegisterProgress(const std::vector<const ::Achievement*>& updated, int change) override {
    using Toast = TambleEngine::GraphicalInterface::NotificationManager::Achievement;
    std::vector<Toast> toasts;
    for (const ::Achievement* achievement : updated) {
      Toast toast;
      toast.id = std::to_string(achievement->id);
      toast.title = achievement->title;
      toast.description = achievement->description;
      toast.type =
          achievement->type == ::Achievement::AchievementType::Daily ? Toast::Type::Daily : Toast::Type::Regular;
      toast.currentProgress = achievement->progress.current;
      toast.goal = achievement->progress.goal;
      if (!achievement->rewards.empty()) toast.firstRewardItem = achievement->rewards.front().itemKey;
      toasts.push_back(std::move(toast));
    }
    TambleEngine::GraphicalInterface::NotificationManager::RegisterNotification(toasts, change, false);
  }
};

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
    UIParticleTemplates::AddManager(host);
    NotificationTemplates::AddManager(host);
    AudioManager::Build(host);
    ThemeManager::Build(host);
    UICameraManager::Build(host);
    OverlayTemplates::AddManagers(host);
    PlayPageTemplate::AddManagers(host);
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
                                 TakeEditorsNextTab();
                                 MainMenu::MainMenuSceneTemplate::Build(object);
                                 PlayPageTemplate::AddToScene();
                               });
  Editor::EditorSceneTemplate::Register();
  Editor::EditorPlayTest::Install(std::make_unique<Editor::PlayPagePlayTest>());
  FinishScreenServices::Install(std::make_unique<GameFinishScreenServices>());
  ShelfServices::Install(std::make_unique<GameShelfServices>());
}

// Clears the screen to the desk, draws the world through its cameras while a
// level plays, and every canvas over it.
// Draws the frame; false when it would draw what the screen already shows
// (the canvases unchanged, no world), which is then left as it is unless
// `force`: a software rasteriser pays for every pixel of every frame.
bool DrawFrame(Platform::Render::GraphicsContext& context, const Window& window, bool force) {
  if (context.ScreenWidth() != window.Width() || context.ScreenHeight() != window.Height()) {
    context.SetScreenSize(window.Width(), window.Height());
  }
  Platform::Render::RenderTexture::SetActive(nullptr);
  // The world shows while a level plays or is edited; elsewhere the canvases cover the screen.
  using TambleEngine::GraphicalInterface::Editor::EditorManager;
  const bool editing = EditorManager::EditingProject() && EditorManager::Mode() == EditorManager::EditorMode::EDIT;
  const bool world = TambleEngine::GraphicalInterface::PlayManager::CurrentProject() || editing;
  if (!Platform::UI::UIRenderer::ScreenIsCurrent() || world) force = true;
  if (!force) return false;
  const auto desk = Platform::UI::Palette::Desk;
  Platform::Render::Graphics::Clear(true, true, {desk.r, desk.g, desk.b, desk.a});
  if (world) Platform::Render::WorldRender::RenderCameras();
  Platform::UI::UIRenderer::Render();
  return true;
}

// Loads the catalog archive, builds every item and prints one JSON line;
// status 0 only when nothing was dropped.
int CheckCatalog(const std::string& file) {
  TambleEngine::GraphicalInterface::Utility::TryInitialize();
  const std::string path = file.empty() ? TambleEngine::Database::CatalogCheck::ShippedCatalog() : file;
  const auto check = TambleEngine::Database::CatalogCheck::Run(path);
  std::printf("%s\n", check.summary.dump().c_str());
  std::fflush(stdout);
  TambleEngine::Database::CatalogDatabase::Reset();
  Platform::Engine::Routines::StopAll();
  Platform::Engine::World::DestroyAll();
  return check.ok ? 0 : 1;
}

// The published level's thumbnail, drawn from the project's own JSON.
std::shared_ptr<Platform::Render::Texture2D> PublishThumbnail(TambleEngine::Edit::Project& project,
                                                              const std::string& name) {
  std::string json;
  std::vector<std::uint8_t> bytes;
  project.Save(json, bytes, SerializeAttribute::Flag::Edit);
  auto texture =
      std::make_shared<Platform::Render::Texture2D>(TambleApp::levelThumbnailWidth, TambleApp::levelThumbnailHeight);
  texture->SetPixels32(TambleApp::DrawLevelThumbnail(nlohmann::json::parse(json, nullptr, false)));
  texture->SetName("PublishThumbnail (" + name + ")");
  texture->Apply(false, false);
  return texture;
}

// Publishes the stored level and prints its one JSON line.
int PublishLevel(const Options& options, const TambleEngine::Play::Simulation::LevelRunner::Loader& loader) {
  using namespace TambleEngine;
  const auto print = [](const nlohmann::ordered_json& line) {
    std::printf("%s\n", line.dump().c_str());
    std::fflush(stdout);
  };
  std::string error;
  std::unique_ptr<Play::Project> loaded = Play::Simulation::LevelRunner(loader).Load(*options.publish, error);
  if (!dynamic_cast<Edit::Project*>(loaded.get())) {
    print({{"passedModeration", false}, {"error", error.empty() ? "not an editable level" : error}});
    return 1;
  }
  std::shared_ptr<Edit::Project> project(static_cast<Edit::Project*>(loaded.release()), [](Edit::Project* done) {
    done->Destroy();
    delete done;
  });
  // The persistent interface manager hands a new record its default picture.
  SceneObject* host = SceneObject::Create("ScenePersistent");
  host->AddComponent<GraphicalInterface::ScenePersistent>();
  SceneObject::Create("UIManager", host)->AddComponent<GraphicalInterface::UIManager>();
  Routines::Start(GraphicalInterface::ScenePersistent::InitializeIE());
  for (int frame = 0; frame < 3; ++frame) FrameDriver::RunFrame(1.0 / defaultFrameRate);
  const auto thumbnail = PublishThumbnail(*project, options.publishName);
  if (auto* manager = GraphicalInterface::UIManager::Instance()) manager->SetProjectDefaultThumbnail(thumbnail);
  auto metaData = std::make_shared<ProjectMetaData>();
  metaData->name = options.publishName;
  // A kept project takes a reference name of the player's own projects, which the level's key then ends with.
  metaData->referenceName =
      options.keepProject ? GraphicalInterface::Editor::ProjectHandler::UserOwned::GetUniqueProjectReferenceName()
                          : Utility::FUtility::SanitizePath(std::filesystem::path(*options.publish).stem().string());
  metaData->projectType = Play::ProjectType::CLASSIC;
  metaData->appVersion = VersionManager::CurrentVersionNumber();
  project->SetProjectMetaData(metaData);
  metaData->publishedThumbnail = thumbnail;

  // The publish signs in on a cloud of its own over the same folder.
  NetworkManager::Reset();
  TambleEngine::Network::TearDownOnline();
  Platform::Cloud::Local::LocalCloudServer::Options cloud;
  cloud.folder = Platform::Cloud::LocalCloud::StorageRoot();
  auto server = std::make_shared<Platform::Cloud::Local::LocalCloudServer>(cloud);
  CloudFunctions::LevelFunctions::Serve(*server, &Network::SharedLevelFile::CheckDocument);
  const auto settings = Platform::Cloud::CloudSettings::Load(options.online.cloudConfig, &error);
  Network::PublishRunner runner(server, Application::PersistentDataPath(), settings.bucket,
                                [] { FrameDriver::RunFrame(1.0 / defaultFrameRate); });
  if (!runner.SignIn()) {
    print({{"passedModeration", false}, {"error", "the player could not sign in"}});
    return 1;
  }
  const auto result = runner.Publish(project);
  if (options.keepProject && result.passedModeration &&
      !GraphicalInterface::Editor::ProjectHandler::SaveAndStoreProject(project.get())) {
    print({{"passedModeration", true}, {"error", "the project could not be kept"}});
    return 1;
  }
  print(result.ToJson());
  return result.passedModeration ? 0 : 1;
}

// Loads the tutorial flows, prints what their check finds and one JSON line
// last; status 0 only when nothing was found.
int CheckFlows(const std::vector<std::string>& files) {
  using TambleEngine::GraphicalInterface::FlowCheck;
  // Each flow's scene root, named by its scene, kept until the check ends.
  const auto result = FlowCheck::Run(
      files,
      [](const std::string& scene) { return Platform::Engine::SceneObject::Create(scene.empty() ? "Scene" : scene); },
      TambleEngine::GraphicalInterface::ServicesLeftOnDefault<
          TambleEngine::GraphicalInterface::GameTutorialServices>());
  for (const std::string& line : result.lines) std::printf("%s\n", line.c_str());
  std::printf("%s\n", result.Summary().dump().c_str());
  std::fflush(stdout);
  Platform::Engine::Routines::StopAll();
  Platform::Engine::World::DestroyAll();
  return result.problems == 0 ? 0 : 1;
}

// Prints page 0 of one level list as one JSON line.
int BrowseLevels(const Options& options) {
  using namespace TambleEngine;
  using Network::GetLevelManager;
  std::optional<GetLevelManager::OrderBy> order;
  for (int value = 1; value <= 6; ++value)
    if (*options.browse == GetLevelManager::Name(static_cast<GetLevelManager::OrderBy>(value)))
      order = static_cast<GetLevelManager::OrderBy>(value);
  if (!order) {
    std::printf("%s\n", nlohmann::ordered_json{{"error", "unknown order"}}.dump().c_str());
    return 2;
  }
  NetworkManager::Reset();
  TambleEngine::Network::TearDownOnline();
  Platform::Cloud::Local::LocalCloudServer::Options cloud;
  cloud.folder = Platform::Cloud::LocalCloud::StorageRoot();
  auto server = std::make_shared<Platform::Cloud::Local::LocalCloudServer>(cloud);
  auto functions = std::make_shared<CloudFunctions::FunctionRegistry>();
  CloudFunctions::LevelFunctions::Register(*functions, &Network::SharedLevelFile::CheckDocument);
  CloudFunctions::LevelListFunctions::Register(*functions);
  server->SetFunctionHost(functions);
  CloudFunctions::LevelFunctions::DeclareTables(*server);
  std::string error;
  const auto settings = Platform::Cloud::CloudSettings::Load(options.online.cloudConfig, &error);
  Network::PublishRunner runner(server, Application::PersistentDataPath(), settings.bucket,
                                [] { FrameDriver::RunFrame(1.0 / defaultFrameRate); });
  if (!runner.SignIn()) {
    std::printf("%s\n", nlohmann::ordered_json{{"error", "the player could not sign in"}}.dump().c_str());
    return 1;
  }
  std::optional<GetLevelManager::LevelList> levels;
  GetLevelManager::Search search(0, *order, "");
  // Own levels are asked of the cloud even before the user record knows them.
  GetLevelManager::ownCreations = [] { return std::vector<std::string>{"?"}; };
  GetLevelManager::GetLevelList(search, [&levels](const GetLevelManager::LevelList& list) { levels = list; });
  if (!runner.RunUntil([&levels] { return levels.has_value(); })) {
    std::printf("%s\n", nlohmann::ordered_json{{"error", "the cloud did not answer"}}.dump().c_str());
    return 1;
  }
  nlohmann::ordered_json rows = nlohmann::ordered_json::array();
  for (const auto& level : *levels)
    rows.push_back({{"uuid", level->uuid},
                    {"name", level->name},
                    {"creatorUsername", level->creatorUsername},
                    {"likes", level->Likes()},
                    {"plays", level->plays},
                    {"wins", level->wins},
                    {"md5", level->md5}});
  std::printf("%s\n", rows.dump().c_str());
  std::fflush(stdout);
  return 0;
}

double FrameBudgetSeconds() {
  const int rate = TambleEngine::GraphicalInterface::Utility::Application::TargetFrameRate();
  return 1.0 / (rate > 0 ? rate : defaultFrameRate);
}

}  // namespace

int main(int argc, char** argv) {
  const auto options = ParseArguments(argc, argv);
  if (!options) {
    Usage();
    return 2;
  }
  if (options->dataDir) Application::SetPersistentDataPath(*options->dataDir);
  Application::MarkMainThread();
  if (options->frameTime || options->play || options->publish || options->browse || options->playOnline)
    Clock::UseManualClock(true);

  Debug::Initialize();
  if (options->checkCatalog) return CheckCatalog(*options->checkCatalog);
  if (options->checkFlows) return CheckFlows(*options->checkFlows);
  {
    // The embedded cloud runs the cloud's own functions and holds the shipped catalog as its copy.
    auto online = options->online;
    online.functionHost = TambleApp::GameCloudFunctions();
    online.prepareServer = [](Platform::Cloud::Local::LocalCloudServer& server) {
      TambleApp::PrepareGameCloud(server, Application::StreamingAssetsPath());
    };
    online.catalogArchive = Application::StreamingAssetsPath() / "catalog.zip";
    TambleEngine::Network::SetUpOnline(online);
  }
  // The cloud publishes the shipped content on its own thread: whichever way
  // the program ends, that work is done before the libraries it uses shut down.
  struct CloudQuietAtEnd {
    ~CloudQuietAtEnd() { TambleEngine::Network::WaitForEmbeddedCloud(); }
  } const cloudQuietAtEnd;
  TambleEngine::Network::UserNameDialog::Install(std::make_unique<UserNameInput>());
  TambleEngine::GraphicalInterface::CurrencySounds::Install(std::make_unique<GameplayCurrencySounds>());
  TambleEngine::Progression::Install();
  TambleEngine::GraphicalInterface::Events::ContestPickerServices::Install();
  // Shared levels' links: the one the game was opened with, and the clipboard a share copies its link to.
  TambleEngine::Network::SocialLinkManager::Install(std::make_unique<Platform::Device::DesktopSocialLinkSdk>(
      options->openingLink, [](const std::string& text) { return SDL_SetClipboardText(text.c_str()) == 0; }));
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
    hooks.graphicsInfo = [] {
      NativeDevice::GraphicsInfo info;
      info.screenWidth = Platform::UI::Screen::Width();
      info.screenHeight = Platform::UI::Screen::Height();
      return info;
    };
    hooks.makeVector2 = [](float x, float y) -> std::shared_ptr<TambleEngine::DataType::Vector2> {
      return TambleEngine::DataType::Creator::Vector2(x, y);
    };
    TambleEngine::Utility::Device::SetInstance(std::make_unique<NativeDevice>(std::move(hooks)));
  }
  // The level runner's script steps land on the same tick in every run.
  TambleEngine::Play::Simulation::Install({.deterministicScripts = options->play || options->playOnline});
  // The drawn, animated character in place of the standard template, wearing the player's skins.
  TambleEngine::GraphicalInterface::CharacterPlatformerGraphics::Register();
  TambleApp::CharacterSkins::Register();
  // Every screen is laid out for 1280 x 720: its canvas holds that whole in any window.
  Platform::UI::Controls::ExpandCanvases() = true;

  std::unique_ptr<Window> window;
  {
    // Headless still draws, into SDL's offscreen driver, so that the frames
    // can be captured.
    if (options->headless) ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    std::string reason;
    window = Window::Open("Tamble", options->windowWidth, options->windowHeight, &reason);
    if (!window) Debug::Log("tamble: No display (" + reason + "), running headless.");
  }
  // SDL falls back to its offscreen driver without a display: a GL context
  // but nobody to see it or to confirm a dialog.
  const bool onScreen = window && window->DriverName() != "offscreen" && window->DriverName() != "dummy";
  using TambleEngine::GraphicalInterface::ErrorHandler::ErrorExceptionScreenFactory;
  TambleEngine::ErrorHandler::ErrorExceptionInterface::SetDialogFactory(std::make_unique<ErrorExceptionScreenFactory>(!onScreen));
  // A damaged level is no reason to quit: its dialog leads back to the Create tab.
  TambleEngine::GraphicalInterface::Editor::LevelErrorRecovery::Install();
  std::unique_ptr<Platform::Render::GraphicsContext> graphics;
  if (window) {
    try {
      graphics = Platform::Render::GraphicsContext::AdoptCurrent(window->Width(), window->Height());
    } catch (const std::exception& e) {
      Debug::LogError(std::string("tamble: No renderer, the screen stays blank: ") + e.what());
    }
    Platform::UI::SdlInput::Install();
    if (!options->play || (options->playPage && onScreen))
      FrameDriver::SetRenderHook([&window, &graphics] {
        // A window's back buffer is undefined after a swap: a frame left
        // as it was is not presented either.
        if (graphics) {
          if (DrawFrame(*graphics, *window, window->TakeRedraw())) window->Present();
        } else {
          window->Clear(0.08f, 0.08f, 0.1f);
          window->Present();
        }
      });
  } else if (options->screenshot) {
    Debug::LogError("tamble: No GL context, no screenshot.");
  }

  const auto levelLoader = [](std::string_view json, std::span<const std::uint8_t> bytes,
                              std::string& error) -> std::unique_ptr<TambleEngine::Play::Project> {
    return TambleEngine::Edit::Project::TryLoad(json, bytes, SerializeAttribute::Flag::Edit, true, error);
  };
  // The one-shot tools end with the world, the input and the window closed.
  const auto endTool = [&graphics, &window](int status) {
    Routines::StopAll();
    World::DestroyAll();
    if (Platform::UI::SdlInput::IsInstalled()) Platform::UI::SdlInput::Uninstall();
    graphics.reset();
    window.reset();
    return status;
  };
  if (options->browse) return endTool(BrowseLevels(*options));
  if (options->publish) return endTool(PublishLevel(*options, levelLoader));
  if (options->playOnline)
    return endTool(
        TambleApp::OnlineRunner::Main(*options->playOnline, [] { FrameDriver::RunFrame(1.0 / defaultFrameRate); }));
  if (options->play && !options->playPage)
    return endTool(TambleEngine::Play::Simulation::LevelRunner(levelLoader).Main(*options->play));

  // The input script presses the play page's buttons with fingers, several at once (in a window too).
  if (options->playPage && (!onScreen || options->play->input)) Platform::UI::Input::SetMousePresent(false);
  // Before the start-up scene, which sets the shadow maps up; without a
  // renderer there is nothing to light.
  if (graphics) ShadowMaker::ShadowRendering::Install();
  if (options->utcNow)
    TambleEngine::GraphicalInterface::Events::EventManager::utcNow = [now = *options->utcNow] { return now; };
  // Scripted and counted runs walk the screens as their scripts say: the
  // tutorials start only where a run drives one (--editor-tutorial).
  const bool runTutorials =
      options->editorTutorial || !(options->uiScript || options->edit || options->playPage || options->frames >= 0);
  RegisterScenes(runTutorials);
  TambleEngine::GraphicalInterface::LoadingScreenTemplates::Register();
  TambleEngine::GraphicalInterface::Dialogs::Install();
  TambleEngine::GraphicalInterface::RewardTemplates::Register();
  TambleEngine::GraphicalInterface::Events::ContestTemplates::Register();
  TambleEngine::GraphicalInterface::StoryDialogTemplates::Register();
  TambleEngine::GraphicalInterface::ShopTemplates::Register();
  TambleEngine::GraphicalInterface::Editor::PhotoDevices::Install(options->photo);
  TambleEngine::GraphicalInterface::ProjectNameSource::Install(std::make_unique<StoreProjectNames>());
  TambleEngine::GraphicalInterface::SmallWidgets::Install();
  // The queue plays the shipped levels, the player's own projects and shared levels; the finish screen's next
  // action reaches it.
  {
    auto services = std::make_unique<TambleEngine::GraphicalInterface::GamePlayPageServices>();
    services->forwardNextLevel = true;
    TambleEngine::GraphicalInterface::PlayPageServices::Install(std::move(services));
    using TambleEngine::GraphicalInterface::NextLevelServices;
    using TambleEngine::GraphicalInterface::Editor::ProjectHandler;
    // Shared levels (the browser's, the story's, the contests') download through the online layer.
    NextLevelServices::Install(std::make_unique<TambleEngine::GraphicalInterface::NextLevelOnlineServices>(
        std::make_unique<TambleEngine::GraphicalInterface::NextLevelStoredServices>(
            levelLoader, [](const std::string& referenceName, std::function<void(NextLevelServices::ProjectPtr)> done) {
              // Answered once, whether the load fails at once or at its end.
              auto answer = std::make_shared<std::function<void(NextLevelServices::ProjectPtr)>>(std::move(done));
              const auto once = [answer](NextLevelServices::ProjectPtr project) {
                if (auto call = std::exchange(*answer, {})) call(std::move(project));
              };
              const bool started = ProjectHandler::LoadProject(
                  referenceName, true, [once](ProjectHandler::ProjectPtr project) { once(std::move(project)); },
                  ProjectHandler::PathType::PERSISTENT,
                  TambleEngine::GraphicalInterface::Editor::ProjectFileManager::ownFilesDirectoryPath);
              if (!started) once(nullptr);
            })));
  }
  // Sound is a presentation matter: played levels (--play, above) stay silent.
  if (auto mixer = Platform::Audio::SdlMixer::Open()) Platform::Audio::Mixer::Install(std::move(mixer));
  TambleEngine::GraphicalInterface::AudioManager::InstallSoundSeams();
  TambleEngine::GraphicalInterface::Overlays::Install();
  // Where the tutorials run, the editor tutorial is finished only once its flow has finished.
  InstallHubServices(!runTutorials);
  std::unique_ptr<UiScript> uiScript;
  if (options->uiScript) {
    std::string error;
    uiScript = UiScript::Load(*options->uiScript, error);
    if (!uiScript) {
      std::fprintf(stderr, "tamble: --ui-script: %s\n", error.c_str());
      return 2;
    }
  } else if (options->printState || options->stateFile) {
    uiScript = std::make_unique<UiScript>();
  }
  std::optional<TambleApp::StateFile> stateFile;
  if (options->stateFile) stateFile.emplace(*options->stateFile);
  Templates::Instantiate(TambleEngine::GraphicalInterface::LoadingScreenManagerBehaviour::templatePath);
  SceneManager::LoadScene(static_cast<int>(TambleEngine::GraphicalInterface::SceneHandler::SceneIndex::STARTUP));
  Debug::Log(std::string("tamble: Running ") +
             (onScreen ? "in a window (" + window->DriverName() + ")" : "headless") + ".");
  if (window && !onScreen) Debug::Log("tamble: Drawing into an offscreen GL context.");

  using SteadyClock = std::chrono::steady_clock;
  long long frame = 0;
  // One frame of the given seconds; paced to the frame budget in a window.
  // Runs with a fixed frame time are the same every time: the embedded cloud
  // has answered what the last frame asked before the next one begins.
  const bool deterministic = options->frameTime || options->play;
  const auto runFrame = [&](double seconds, bool paced) {
    const auto start = SteadyClock::now();
    if (deterministic) TambleEngine::Network::WaitForEmbeddedCloud();
    if (window) {
      window->PollEvents();
      if (window->TakeConfirm()) {
        auto* dialog = ErrorExceptionScreenFactory::OpenScreen();
        if (dialog && dialog->confirmButton && dialog->confirmButton->GetSceneObject().ActiveInHierarchy())
          dialog->Confirm();
      }
    }
    FrameDriver::RunFrame(seconds);
    TambleApp::EscapeAsBack::AfterFrame();
    ++frame;
    if (stateFile) stateFile->AfterFrame(uiScript.get(), frame);
    // A play for keeps is never simulated faster than it could be played.
    if (paced || NetworkManager::PlaySessionRunning()) {
      const double budget = paced ? FrameBudgetSeconds() : seconds;
      std::this_thread::sleep_until(
          start + std::chrono::duration_cast<SteadyClock::duration>(std::chrono::duration<double>(budget)));
    }
  };
  bool screenshotTaken = false;
  const auto saveScreenshot = [&] {
    if (!options->screenshot || !graphics || screenshotTaken) return;
    screenshotTaken = true;
    // The last frame once more, read back before it is presented.
    DrawFrame(*graphics, *window, true);
    if (!Platform::Render::Screenshot::SaveScreenPng(*options->screenshot)) {
      Debug::LogError("tamble: Could not write the screenshot " + *options->screenshot + ".");
    } else {
      Debug::Log("tamble: Screenshot written to " + *options->screenshot + ".");
    }
  };
  int status = -1;
  if (options->edit) {
    TambleApp::EditRunner runner(
        [&runFrame, &options, onScreen] { runFrame(options->frameTime.value_or(1.0 / 60.0), onScreen); },
        saveScreenshot);
    status = runner.Main(*options->edit);
  } else if (options->play) {
    TambleEngine::Play::Simulation::LevelRunner::Options playOptions = *options->play;
    // A person at the window gets ten minutes unless told otherwise.
    if (onScreen && !options->playSeconds) playOptions.seconds = 600;
    TambleEngine::GraphicalInterface::PlayPageRunner runner(
        TambleEngine::Play::Simulation::LevelRunner(levelLoader),
        [&runFrame, onScreen](double seconds) { runFrame(seconds, onScreen); }, saveScreenshot);
    runner.Queue(options->queued);
    status = runner.Main(playOptions);
  } else {
    auto last = SteadyClock::now();
    while (!Application::IsQuitRequested() && (options->frames < 0 || frame < options->frames)) {
      const auto now = SteadyClock::now();
      const double seconds =
          options->frameTime ? *options->frameTime : std::chrono::duration<double>(now - last).count();
      last = now;
      runFrame(seconds, !options->frameTime);
      if (uiScript) uiScript->AfterFrame();
      if (options->uiScript && uiScript->Finished()) break;
    }
  }
  if (options->printState && uiScript) std::printf("%s\n", uiScript->StateLine().c_str());
  if (uiScript && uiScript->Failed()) status = 1;

  saveScreenshot();
  FrameDriver::NotifyApplicationQuit();
  Debug::Log("tamble: Stopped after " + std::to_string(frame) + " frames.");
  // A level still queued goes while the scene's objects it recycles into exist.
  TambleEngine::GraphicalInterface::NextLevelManager::QuitCurrentLevel();
  Routines::StopAll();
  World::DestroyAll();
  Platform::Audio::Mixer::Install(nullptr);
  if (Platform::UI::SdlInput::IsInstalled()) Platform::UI::SdlInput::Uninstall();
  graphics.reset();
  window.reset();
  NetworkManager::Reset();
  TambleEngine::Network::UserManager::Reset();
  TambleEngine::Network::TearDownOnline();
  return status >= 0 ? status : Application::ExitCode();
}
