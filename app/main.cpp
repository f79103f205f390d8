// The tamble program: sets up the engine core and the log, registers the
// game's scenes and loads the start-up scene, then runs the frame loop in a
// window, or headless without a display or with --headless. Everything else
// starts from the scenes.
//
//   tamble [--headless] [--data-dir DIR] [--cloud-config FILE] [--cloud-dir DIR]
//          [--frames N] [--frame-time S] [--screenshot FILE]
//   tamble --play LEVEL [--seconds S] [--input FILE] [--data-dir DIR]
//   tamble --play LEVEL --play-page [--headless] [--seconds S] [--input FILE]
//   tamble --headless --check-catalog [FILE]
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
// (see play_screen/PlayPageRunner.h).
// --check-catalog loads the shipped item catalog (or FILE), builds every
// item and prints one JSON line: "records", "version", "tags" (records per
// tag) and "dropped"; the exit status is 0 only when nothing was dropped.
#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "app/HubWiring.h"
#include "app/UiScript.h"
#include "editing/Project.h"
#include "editing/ProjectHandler.h"
#include "editing/ProjectMetaData.h"
#include "editor/workspace/EditorSceneTemplate.h"
#include "editor/workspace/PlayPagePlayTest.h"
#include "engine_objects/Native/GameObject.h"
#include "foundation/Debug.h"
#include "foundation/NativeDevice.h"
#include "engine_objects/Vector2.h"
#include "foundation/ErrorExceptionInterface.h"
#include "front_end/hub/MainMenuSceneTemplate.h"
#include "front_end/hub/MainMenuSection.h"
#include "online/OnlineSetup.h"
#include "photo/camera/PhotoDevices.h"
#include "simulation/Runner/LevelRunner.h"
#include "progression/Database/CatalogCheck.h"
#include "progression/Database/CatalogDatabase.h"
#include "progression/ProgressionInstall.h"
#include "simulation/SimulationInstall.h"
#include "platform/audio/Mixer.h"
#include "platform/audio/SdlMixer.h"
#include "platform/engine/Application.h"
#include "platform/engine/Clock.h"
#include "platform/engine/FrameDriver.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Window.h"
#include "platform/engine/Templates.h"
#include "platform/engine/World.h"
#include "platform/render/Graphics.h"
#include "platform/render/GraphicsContext.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Screenshot.h"
#include "platform/render/WorldRender.h"
#include "platform/ui/Button.h"
#include "platform/ui/Palette.h"
#include "platform/ui/Input.h"
#include "platform/ui/Screen.h"
#include "platform/ui/SdlInput.h"
#include "platform/ui/UIRenderer.h"
#include "play_screen/AudioManager.h"
#include "play_screen/Character/CharacterPlatformerGraphics.h"
#include "play_screen/PlayManager.h"
#include "play_screen/PlayPageRunner.h"
#include "play_screen/PlayPageTemplate.h"
#include "play_screen/ShadowMaker/ShadowRendering.h"
#include "play_screen/ThemeManager.h"
#include "play_screen/UICameraManager.h"
#include "shell/pages/ErrorExceptionScreen.h"
#include "shell/loading/LoadingScreenManagerBehaviour.h"
#include "shell/loading/LoadingScreenTemplates.h"
#include "shell/scenes/SceneHandler.h"
#include "shell/scenes/Scenes.h"
#include "shell/utility/UtilityApplication.h"
#include "widgets/DialogsInstall.h"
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

// Until start-up sets the frame pacing.
constexpr int defaultFrameRate = 60;

struct Options {
  bool headless = false;
  std::optional<std::string> dataDir;
  long long frames = -1;  // until quit
  std::optional<double> frameTime;
  std::optional<std::string> screenshot;
  std::optional<TambleEngine::Play::Simulation::LevelRunner::Options> play;
  bool playPage = false;
  bool playSeconds = false;
  // --check-catalog: the archive to check (empty: the shipped one).
  std::optional<std::string> checkCatalog;
  TambleEngine::Network::OnlineOptions online;
  TambleEngine::GraphicalInterface::Editor::PhotoDevices::Options photo;
  std::optional<std::string> uiScript;
  bool printState = false;
};

void Usage() {
  std::fprintf(stderr,
               "usage: tamble [--headless] [--data-dir DIR] [--cloud-config FILE] [--cloud-dir DIR] [--frames N] "
               "[--frame-time SECONDS] [--screenshot FILE]\n"
               "       [--ui-script FILE] [--print-state]\n"
               "       [--camera FILE|/dev/videoN | --no-camera] [--pictures DIR]\n"
               "       tamble --play LEVEL [--play-page] [--seconds S] [--input FILE] [--data-dir DIR]\n"
               "       tamble --headless --check-catalog [FILE]\n");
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
    } else if (arg == "--frame-time" && hasValue) {
      double seconds = 0;
      if (!ParseNumber(argv[++i], seconds) || !(seconds > 0) || seconds > 10) return std::nullopt;
      options.frameTime = seconds;
    } else if (arg == "--play" && hasValue) {
      play.level = argv[++i];
      options.play = play;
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
    } else if (arg == "--ui-script" && hasValue) {
      options.uiScript = argv[++i];
    } else if (arg == "--print-state") {
      options.printState = true;
    } else if (arg == "--input" && hasValue) {
      play.input = argv[++i];
      playOption = true;
    } else {
      return std::nullopt;
    }
  }
  if (playOption && !options.play) return std::nullopt;
  if (options.play) {
    options.play = play;
    // The play page may open in the window; the plain runner is always headless.
    if (!options.playPage) options.headless = true;
  }
  return options;
}

void RegisterScenes() {
  using namespace TambleEngine::GraphicalInterface;
  using Index = SceneHandler::SceneIndex;
  using Type = GraphicalInterfaceManager::SectionType;
  // Every persistent manager made for the whole run goes on the one host.
  Scenes::RegisterPersistentHost([](Platform::Engine::SceneObject& host) {
    UIParticleTemplates::AddManager(host);
    NotificationTemplates::AddManager(host);
    AudioManager::Build(host);
    ThemeManager::Build(host);
    UICameraManager::Build(host);
    OverlayTemplates::AddManagers(host);
    PlayPageTemplate::AddManagers(host);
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
}

// Clears the screen to the desk, draws the world through its cameras while a
// level plays, and every canvas over it.
void DrawFrame(Platform::Render::GraphicsContext& context, const Window& window) {
  if (context.ScreenWidth() != window.Width() || context.ScreenHeight() != window.Height()) {
    context.SetScreenSize(window.Width(), window.Height());
  }
  Platform::Render::RenderTexture::SetActive(nullptr);
  const auto desk = Platform::UI::Palette::Desk;
  Platform::Render::Graphics::Clear(true, true, {desk.r, desk.g, desk.b, desk.a});
  // The world shows while a level plays; around play the canvases cover the screen.
  if (TambleEngine::GraphicalInterface::PlayManager::CurrentProject()) Platform::Render::WorldRender::RenderCameras();
  Platform::UI::UIRenderer::Render();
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
  if (options->frameTime || options->play) Clock::UseManualClock(true);

  Debug::Initialize();
  if (options->checkCatalog) return CheckCatalog(*options->checkCatalog);
  TambleEngine::Network::SetUpOnline(options->online);
  TambleEngine::Progression::Install();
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
  TambleEngine::Play::Simulation::Install({.deterministicScripts = options->play.has_value()});
  // The drawn, animated character in place of the standard template.
  TambleEngine::GraphicalInterface::CharacterPlatformerGraphics::Register();

  std::unique_ptr<Window> window;
  {
    // Headless still draws, into SDL's offscreen driver, so that the frames
    // can be captured.
    if (options->headless) ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    std::string reason;
    window = Window::Open("Tamble", 1280, 720, &reason);
    if (!window) Debug::Log("tamble: No display (" + reason + "), running headless.");
  }
  // SDL falls back to its offscreen driver without a display: a GL context
  // but nobody to see it or to confirm a dialog.
  const bool onScreen = window && window->DriverName() != "offscreen" && window->DriverName() != "dummy";
  using TambleEngine::GraphicalInterface::ErrorHandler::ErrorExceptionScreenFactory;
  TambleEngine::ErrorHandler::ErrorExceptionInterface::SetDialogFactory(std::make_unique<ErrorExceptionScreenFactory>(!onScreen));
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
        if (graphics) {
          DrawFrame(*graphics, *window);
        } else {
          window->Clear(0.08f, 0.08f, 0.1f);
        }
        window->Present();
      });
  } else if (options->screenshot) {
    Debug::LogError("tamble: No GL context, no screenshot.");
  }

  const auto levelLoader = [](std::string_view json, std::span<const std::uint8_t> bytes,
                              std::string& error) -> std::unique_ptr<TambleEngine::Play::Project> {
    return TambleEngine::Edit::Project::TryLoad(json, bytes, SerializeAttribute::Flag::Edit, true, error);
  };
  if (options->play && !options->playPage) {
    TambleEngine::Play::Simulation::LevelRunner runner(levelLoader);
    const int status = runner.Main(*options->play);
    Routines::StopAll();
    World::DestroyAll();
    if (Platform::UI::SdlInput::IsInstalled()) Platform::UI::SdlInput::Uninstall();
    graphics.reset();
    window.reset();
    return status;
  }

  // The input script presses the play page's buttons with fingers, several at once.
  if (options->playPage && !onScreen) Platform::UI::Input::SetMousePresent(false);
  // Before the start-up scene, which sets the shadow maps up; without a
  // renderer there is nothing to light.
  if (graphics) ShadowMaker::ShadowRendering::Install();
  RegisterScenes();
  TambleEngine::GraphicalInterface::LoadingScreenTemplates::Register();
  TambleEngine::GraphicalInterface::Dialogs::Install();
  TambleEngine::GraphicalInterface::Editor::PhotoDevices::Install(options->photo);
  TambleEngine::GraphicalInterface::ProjectNameSource::Install(std::make_unique<StoreProjectNames>());
  TambleEngine::GraphicalInterface::SmallWidgets::Install();
  // Sound is a presentation matter: played levels (--play, above) stay silent.
  if (auto mixer = Platform::Audio::SdlMixer::Open()) Platform::Audio::Mixer::Install(std::move(mixer));
  TambleEngine::GraphicalInterface::AudioManager::InstallSoundSeams();
  TambleEngine::GraphicalInterface::Overlays::Install();
  InstallHubServices();
  std::unique_ptr<UiScript> uiScript;
  if (options->uiScript) {
    std::string error;
    uiScript = UiScript::Load(*options->uiScript, error);
    if (!uiScript) {
      std::fprintf(stderr, "tamble: --ui-script: %s\n", error.c_str());
      return 2;
    }
  } else if (options->printState) {
    uiScript = std::make_unique<UiScript>();
  }
  Templates::Instantiate(TambleEngine::GraphicalInterface::LoadingScreenManagerBehaviour::templatePath);
  SceneManager::LoadScene(static_cast<int>(TambleEngine::GraphicalInterface::SceneHandler::SceneIndex::STARTUP));
  Debug::Log(std::string("tamble: Running ") +
             (onScreen ? "in a window (" + window->DriverName() + ")" : "headless") + ".");
  if (window && !onScreen) Debug::Log("tamble: Drawing into an offscreen GL context.");

  using SteadyClock = std::chrono::steady_clock;
  long long frame = 0;
  // One frame of the given seconds; paced to the frame budget in a window.
  const auto runFrame = [&](double seconds, bool paced) {
    const auto start = SteadyClock::now();
    if (window) {
      window->PollEvents();
      if (window->TakeConfirm()) {
        auto* dialog = ErrorExceptionScreenFactory::OpenScreen();
        if (dialog && dialog->confirmButton && dialog->confirmButton->GetSceneObject().ActiveInHierarchy())
          dialog->Confirm();
      }
    }
    FrameDriver::RunFrame(seconds);
    ++frame;
    if (paced) {
      std::this_thread::sleep_until(start + std::chrono::duration_cast<SteadyClock::duration>(
                                                std::chrono::duration<double>(FrameBudgetSeconds())));
    }
  };
  bool screenshotTaken = false;
  const auto saveScreenshot = [&] {
    if (!options->screenshot || !graphics || screenshotTaken) return;
    screenshotTaken = true;
    // The last frame once more, read back before it is presented.
    DrawFrame(*graphics, *window);
    if (!Platform::Render::Screenshot::SaveScreenPng(*options->screenshot)) {
      Debug::LogError("tamble: Could not write the screenshot " + *options->screenshot + ".");
    } else {
      Debug::Log("tamble: Screenshot written to " + *options->screenshot + ".");
    }
  };
  int status = -1;
  if (options->play) {
    TambleEngine::Play::Simulation::LevelRunner::Options playOptions = *options->play;
    // A person at the window gets ten minutes unless told otherwise.
    if (onScreen && !options->playSeconds) playOptions.seconds = 600;
    TambleEngine::GraphicalInterface::PlayPageRunner runner(
        TambleEngine::Play::Simulation::LevelRunner(levelLoader),
        [&runFrame, onScreen](double seconds) { runFrame(seconds, onScreen); }, saveScreenshot);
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
  Routines::StopAll();
  World::DestroyAll();
  Platform::Audio::Mixer::Install(nullptr);
  if (Platform::UI::SdlInput::IsInstalled()) Platform::UI::SdlInput::Uninstall();
  graphics.reset();
  window.reset();
  return status >= 0 ? status : Application::ExitCode();
}
