#include "app/GameLoop.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "app/EditRunner.h"
#include "app/EscapeAsBack.h"
#include "app/GameSetup.h"
#include "app/UiScript.h"
#include "editing/ProjectHandler.h"
#include "editor/workspace/EditorManager.h"
#include "editor/workspace/LevelErrorRecovery.h"
#include "foundation/Debug.h"
#include "foundation/ErrorExceptionInterface.h"
#include "online/NetworkManager.h"
#include "online/OnlineSetup.h"
#include "online/UserManager.h"
#include "platform/audio/Mixer.h"
#include "platform/engine/Application.h"
#include "platform/engine/FrameDriver.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Templates.h"
#include "platform/engine/Window.h"
#include "platform/engine/World.h"
#include "platform/render/Graphics.h"
#include "platform/render/GraphicsContext.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Screenshot.h"
#include "platform/render/WorldRender.h"
#include "platform/ui/Button.h"
#include "platform/ui/Input.h"
#include "platform/ui/Palette.h"
#include "platform/ui/SdlInput.h"
#include "platform/ui/UIRenderer.h"
#include "play_screen/NextLevelManager.h"
#include "play_screen/PlayManager.h"
#include "play_screen/PlayPageRunner.h"
#include "play_screen/ShadowMaker/ShadowRendering.h"
#include "shell/loading/LoadingScreenManagerBehaviour.h"
#include "shell/pages/ErrorExceptionScreen.h"
#include "shell/scenes/SceneHandler.h"
#include "shell/utility/UtilityApplication.h"

namespace TambleApp {

namespace {

using namespace Platform::Engine;
using TambleEngine::Debug;
using TambleEngine::GraphicalInterface::ErrorHandler::ErrorExceptionScreenFactory;
using SteadyClock = std::chrono::steady_clock;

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

double FrameBudgetSeconds() {
  const int rate = TambleEngine::GraphicalInterface::Utility::Application::TargetFrameRate();
  return 1.0 / (rate > 0 ? rate : defaultFrameRate);
}

}  // namespace

GameLoop::GameLoop(const Options& given) : options(given) {
  {
    // Headless still draws, into SDL's offscreen driver, so that the frames
    // can be captured.
    if (options.headless) ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    std::string reason;
    window = Window::Open("Tamble", options.windowWidth, options.windowHeight, &reason);
    if (!window) Debug::Log("tamble: No display (" + reason + "), running headless.");
  }
  // SDL falls back to its offscreen driver without a display: a GL context
  // but nobody to see it or to confirm a dialog.
  onScreen = window && window->DriverName() != "offscreen" && window->DriverName() != "dummy";
  TambleEngine::ErrorHandler::ErrorExceptionInterface::SetDialogFactory(
      std::make_unique<ErrorExceptionScreenFactory>(!onScreen));
  // A damaged level is no reason to quit: its dialog leads back to the Create tab.
  TambleEngine::GraphicalInterface::Editor::LevelErrorRecovery::Install();
  if (window) {
    try {
      graphics = Platform::Render::GraphicsContext::AdoptCurrent(window->Width(), window->Height());
    } catch (const std::exception& e) {
      Debug::LogError(std::string("tamble: No renderer, the screen stays blank: ") + e.what());
    }
    Platform::UI::SdlInput::Install();
    if (!options.play || (options.playPage && onScreen))
      FrameDriver::SetRenderHook([this] {
        // A window's back buffer is undefined after a swap: a frame left
        // as it was is not presented either.
        if (graphics) {
          if (DrawFrame(*graphics, *window, window->TakeRedraw())) window->Present();
        } else {
          window->Clear(0.08f, 0.08f, 0.1f);
          window->Present();
        }
      });
  } else if (options.screenshot) {
    Debug::LogError("tamble: No GL context, no screenshot.");
  }
}

GameLoop::~GameLoop() { Close(); }

void GameLoop::Close() {
  if (Platform::UI::SdlInput::IsInstalled()) Platform::UI::SdlInput::Uninstall();
  graphics.reset();
  window.reset();
}

int GameLoop::EndTool(int status) {
  Routines::StopAll();
  World::DestroyAll();
  Close();
  return status;
}

void GameLoop::RunFrame(double seconds, bool paced) {
  const auto start = SteadyClock::now();
  // Runs with a fixed frame time are the same every time: the embedded cloud
  // has answered what the last frame asked before the next one begins.
  if (options.frameTime || options.play) TambleEngine::Network::WaitForEmbeddedCloud();
  if (window) {
    window->PollEvents();
    if (window->TakeConfirm()) {
      auto* dialog = ErrorExceptionScreenFactory::OpenScreen();
      if (dialog && dialog->confirmButton && dialog->confirmButton->GetSceneObject().ActiveInHierarchy())
        dialog->Confirm();
    }
  }
  FrameDriver::RunFrame(seconds);
  EscapeAsBack::AfterFrame();
  ++frame;
  if (stateFile) stateFile->AfterFrame(uiScript.get(), frame);
  // A play for keeps is never simulated faster than it could be played.
  if (paced || NetworkManager::PlaySessionRunning()) {
    const double budget = paced ? FrameBudgetSeconds() : seconds;
    std::this_thread::sleep_until(
        start + std::chrono::duration_cast<SteadyClock::duration>(std::chrono::duration<double>(budget)));
  }
}

void GameLoop::SaveScreenshot() {
  if (!options.screenshot || !graphics || screenshotTaken) return;
  screenshotTaken = true;
  // The last frame once more, read back before it is presented.
  DrawFrame(*graphics, *window, true);
  if (!Platform::Render::Screenshot::SaveScreenPng(*options.screenshot)) {
    Debug::LogError("tamble: Could not write the screenshot " + *options.screenshot + ".");
  } else {
    Debug::Log("tamble: Screenshot written to " + *options.screenshot + ".");
  }
}

int GameLoop::RunMenus() {
  auto last = SteadyClock::now();
  while (!Application::IsQuitRequested() && (options.frames < 0 || frame < options.frames)) {
    const auto now = SteadyClock::now();
    const double seconds = options.frameTime ? *options.frameTime : std::chrono::duration<double>(now - last).count();
    last = now;
    RunFrame(seconds, !options.frameTime);
    if (uiScript) uiScript->AfterFrame();
    if (options.uiScript && uiScript->Finished()) break;
  }
  return -1;
}

int GameLoop::Run(const TambleEngine::Play::Simulation::LevelRunner::Loader& loader) {
  // The input script presses the play page's buttons with fingers, several at once (in a window too).
  if (options.playPage && (!onScreen || options.play->input)) Platform::UI::Input::SetMousePresent(false);
  // Before the start-up scene, which sets the shadow maps up; without a
  // renderer there is nothing to light.
  if (graphics) ShadowMaker::ShadowRendering::Install();
  InstallGameScreens(options, RunsTutorials(options), loader);
  if (options.uiScript) {
    std::string error;
    uiScript = UiScript::Load(*options.uiScript, error);
    if (!uiScript) {
      std::fprintf(stderr, "tamble: --ui-script: %s\n", error.c_str());
      return 2;
    }
  } else if (options.printState || options.stateFile) {
    uiScript = std::make_unique<UiScript>();
  }
  if (options.stateFile) stateFile.emplace(*options.stateFile);
  Templates::Instantiate(TambleEngine::GraphicalInterface::LoadingScreenManagerBehaviour::templatePath);
  SceneManager::LoadScene(static_cast<int>(TambleEngine::GraphicalInterface::SceneHandler::SceneIndex::STARTUP));
  Debug::Log(std::string("tamble: Running ") + (onScreen ? "in a window (" + window->DriverName() + ")" : "headless") +
             ".");
  if (window && !onScreen) Debug::Log("tamble: Drawing into an offscreen GL context.");

  int status = -1;
  if (options.edit) {
    EditRunner runner([this] { RunFrame(options.frameTime.value_or(1.0 / 60.0), onScreen); },
                      [this] { SaveScreenshot(); });
    status = runner.Main(*options.edit);
  } else if (options.play) {
    TambleEngine::Play::Simulation::LevelRunner::Options playOptions = *options.play;
    // A person at the window gets ten minutes unless told otherwise.
    if (onScreen && !options.playSeconds) playOptions.seconds = 600;
    TambleEngine::GraphicalInterface::PlayPageRunner runner(
        TambleEngine::Play::Simulation::LevelRunner(loader), [this](double seconds) { RunFrame(seconds, onScreen); },
        [this] { SaveScreenshot(); });
    runner.Queue(options.queued);
    status = runner.Main(playOptions);
  } else {
    status = RunMenus();
  }
  if (options.printState && uiScript) std::printf("%s\n", uiScript->StateLine().c_str());
  if (uiScript && uiScript->Failed()) status = 1;

  SaveScreenshot();
  FrameDriver::NotifyApplicationQuit();
  Debug::Log("tamble: Stopped after " + std::to_string(frame) + " frames.");
  // A level still queued goes while the scene's objects it recycles into exist.
  TambleEngine::GraphicalInterface::NextLevelManager::QuitCurrentLevel();
  // A project still loading, or kept for the next merge, goes while the
  // world its objects live in exists: left to the exit, it would free them
  // a second time.
  TambleEngine::GraphicalInterface::Editor::ProjectHandler::ReleaseAll();
  Routines::StopAll();
  World::DestroyAll();
  Platform::Audio::Mixer::Install(nullptr);
  Close();
  NetworkManager::Reset();
  TambleEngine::Network::UserManager::Reset();
  TambleEngine::Network::TearDownOnline();
  return status >= 0 ? status : Application::ExitCode();
}

}  // namespace TambleApp
