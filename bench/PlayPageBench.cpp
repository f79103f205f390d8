// The shipped FirstSteps level played headless for 600 frames through the
// play page (the game's start-up to the main menu, the page's intro, then
// every frame: the UI's input and dispatch, the page's frame work with
// Project::Simulate and the fixed play tick), against Project::Simulate and
// the fixed tick alone for the same 600 frames of the same level. Both run
// in one process; the second reports the ratio of the frame costs
// (pageToAloneRatio). The player is held running right with a touch on the
// page's right button, and the same held input is given to the bare level.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "editing/Project.h"
#include "engine_objects/Native/GameObject.h"
#include "engine_objects/Vector2.h"
#include "foundation/ISerializable.h"
#include "foundation/NativeDevice.h"
#include "front_end/hub/MainMenuSection.h"
#include "level/GameSession.h"
#include "level/Project.h"
#include "level/Scene.h"
#include "platform/engine/Application.h"
#include "platform/engine/Clock.h"
#include "platform/engine/FrameDriver.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/World.h"
#include "platform/render/GraphicsContext.h"
#include "platform/ui/Input.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScriptedInput.h"
#include "play_screen/AudioManager.h"
#include "play_screen/PlayManager.h"
#include "play_screen/PlayPageTemplate.h"
#include "play_screen/UICameraManager.h"
#include "shell/pages/UIHandler.h"
#include "shell/scenes/Scenes.h"
#include "shell/scenes/Section.h"
#include "shell/utility/UtilityTemplates.h"
#include "simulation/Scripting/Lua/ScriptSystem.h"
#include "simulation/Runner/LevelRunner.h"
#include "simulation/SimulationInstall.h"

namespace {

using namespace TambleEngine;
namespace GI = GraphicalInterface;
// One frame's length in seconds, used by both benchmarks; the 600 measured frames therefore cover
// 12 s of level time.
constexpr double frameSeconds = 0.02;
constexpr int measuredFrames = 600;
// Written by BM_PlayPageFrame and read by BM_SimulateAndTickAlone for the ratio. Zero means that
// no page measurement has been stored.
double pageFrameNs = 0;

// Both halves of the stored pair, through the level runner's reader and the program's loader.
std::unique_ptr<Play::Project> LoadFirstSteps() {
  // The runner is given the loader as a callback: it passes in the level's JSON and bytes, and
  // TryLoad turns them into a project or fills in the error.
  const Play::Simulation::LevelRunner runner(
      [](std::string_view json, std::span<const std::uint8_t> bytes, std::string& error) {
        return Edit::Project::TryLoad(json, bytes, SerializeAttribute::Flag::Edit, true, error);
      });
  std::string error;
  // The error text stays local; callers recognise a failed load by the null project.
  return runner.Load((std::filesystem::path(TAMBLE_SOURCE_DIR) / "assets/levels/FirstSteps").string(), error);
}

// Both benchmarks call this, so the flag makes the process-wide set-up happen once, whichever of
// them runs first.
void SetUpEngine() {
  static bool done = false;
  if (done) return;
  done = true;
  // Persistent data goes to a folder under the system's temporary directory, created before the
  // application is pointed at it.
  const std::filesystem::path data = std::filesystem::temp_directory_path() / "tamble_play_page_bench";
  std::filesystem::create_directories(data);
  Platform::Engine::Application::SetPersistentDataPath(data.string());
  Platform::Engine::Application::MarkMainThread();
  Platform::Engine::Clock::UseManualClock(true);
  DataType::Native::GameObject::Register();
  Play::Simulation::Install({.deterministicScripts = true});
  // A 16:9 screen for the play camera, as the program gives it.
  Utility::Native::Device::Hooks hooks;
  // 1280 by 720 matches the screen size override in BM_PlayPageFrame; the two should change
  // together.
  hooks.graphicsInfo = [] {
    Utility::Native::Device::GraphicsInfo info;
    info.screenWidth = 1280;
    info.screenHeight = 720;
    return info;
  };
  hooks.makeVector2 = [](float x, float y) -> std::shared_ptr<DataType::Vector2> {
    return DataType::Creator::Vector2(x, y);
  };
  Utility::Device::SetInstance(std::make_unique<Utility::Native::Device>(std::move(hooks)));
}

// Polled between frames during start-up. The section pointer is tested before it is used, and the
// last condition also demands that the scene's PlayManager exists, because the benchmark drives
// the level through it.
bool MainMenuReady() {
  const GI::Section* section = GI::GraphicalInterfaceManager::CurrentSection();
  return GI::GraphicalInterfaceManager::CurrentSectionType() == GI::GraphicalInterfaceManager::SectionType::MAINMENU &&
         section && section->IsInit() && GI::UIHandler::IsInit() && GI::Utility::GetObjectInScene<GI::PlayManager>();
}

// Starts the game up to the main menu, opens the level through the play page and waits out the
// intro, all before timing. Then it times whole driver frames with the right button held, stores
// the mean for the other benchmark and takes everything down again.
void BM_PlayPageFrame(benchmark::State& state) {
  SetUpEngine();
  const auto graphics = Platform::Render::GraphicsContext::CreateOffscreen(64, 64);
  Platform::UI::Screen::SetSizeOverride(1280, 720);
  Platform::UI::Input::SetMousePresent(false);
  // The host and the scenes are registered before the startup scene is loaded below, since running
  // that scene leads on to them.
  GI::Scenes::RegisterPersistentHost([](Platform::Engine::SceneObject& host) {
    GI::AudioManager::Build(host);
    GI::UICameraManager::Build(host);
    GI::PlayPageTemplate::AddManagers(host);
  });
  GI::Scenes::RegisterStartupScenes();
  GI::Scenes::RegisterSectionScene(GI::SceneHandler::SceneIndex::MAINMENU, "MAINMENU",
                                   GI::GraphicalInterfaceManager::SectionType::MAINMENU,
                                   typeid(GI::MainMenu::MainMenuSection), [](Platform::Engine::SceneObject& object) {
                                     object.AddComponent<GI::MainMenu::MainMenuSection>();
                                     GI::PlayPageTemplate::AddToScene();
                                   });
  Platform::Engine::SceneManager::LoadScene(static_cast<int>(GI::SceneHandler::SceneIndex::STARTUP));
  // The limit of 3000 frames, 60 s of game time, turns a start-up that never finishes into the
  // error below instead of an endless loop.
  for (int i = 0; i < 3000 && !MainMenuReady(); ++i) Platform::Engine::FrameDriver::RunFrame(frameSeconds);
  std::unique_ptr<Play::Project> project = LoadFirstSteps();
  GI::PlayManager* page = GI::Utility::GetObjectInScene<GI::PlayManager>();
  if (!MainMenuReady() || !project || !page) {
    state.SkipWithError("The main menu with its play page did not start, or FirstSteps did not load.");
    return;
  }
  // The page gets a bare pointer while this function keeps ownership, so the project has to
  // outlive the page's use of it.
  page->Set(project.get(), true, false, false, nullptr, nullptr);
  page->GoTo(std::make_shared<GI::ReportCallback>(), nullptr);
  // Runs the intro outside the measurement, leaving as soon as the game reports that it is
  // running.
  for (int i = 0; i < 600 && !GI::PlayManager::IsGameRunning(); ++i)
    Platform::Engine::FrameDriver::RunFrame(frameSeconds);
  const auto* rect = page->RightArrowButton()->GameObject()->GetComponent<Platform::UI::RectTransform>();
  // The touch lands on the button's centre, converted from the rectangle's local space to the
  // screen. It is held across all measured frames and released after the loop.
  Platform::UI::ScriptedInput::BeginTouch(0, rect->LocalPointToScreen(rect->GetRect().Center()));
  // A separate stopwatch, because the mean frame time is needed as a number here to pass on to the
  // other benchmark.
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) Platform::Engine::FrameDriver::RunFrame(frameSeconds);
  pageFrameNs = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count() /
                static_cast<double>(state.iterations());
  Platform::UI::ScriptedInput::EndTouch(0);
  // Read while the session still exists, before quitting and destroying the project.
  state.counters["won"] = project->GetGameSession()->IsVictoryGameOver() ? 1 : 0;
  page->QuitGameInstant(true);
  project->Destroy();
  // Clears the page's pointer before the project is freed at the end of this function.
  page->Set(nullptr, false, false, false, nullptr, nullptr);
  // Both benchmarks share one process, so routines are stopped and the world emptied to keep this
  // run's objects out of the next one.
  Platform::Engine::Routines::StopAll();
  Platform::Engine::World::DestroyAll();
}

// The baseline: the same level and held input without the page or the frame driver, calling the
// project's simulation and tick steps directly.
void BM_SimulateAndTickAlone(benchmark::State& state) {
  SetUpEngine();
  const auto graphics = Platform::Render::GraphicsContext::CreateOffscreen(64, 64);
  std::unique_ptr<Play::Project> project = LoadFirstSteps();
  if (!project) {
    state.SkipWithError("FirstSteps did not load.");
    return;
  }
  // The first scene is made active by hand before the game starts, as there is no page here to
  // open the level.
  project->GetResource<Play::Scene>(0)->SetActive(true);
  project->StartGame(true);
  // Stands in for the touch on the right button and stays set for the whole run.
  project->GetScriptSystem()->input.right = true;
  const auto frame = [&project] {
    project->Simulate(static_cast<float>(frameSeconds), false);
    // Simulate runs in each frame, but the tick below is skipped when the session is stopped,
    // paused or won. Frames after a victory therefore cost less and still count in the mean.
    if (!project->SessionRunning() || project->SessionPaused() || project->SessionVictoryGameOver()) return;
    project->UpdateTimer(static_cast<float>(frameSeconds));
    project->UpdateControllerSystem(static_cast<float>(frameSeconds));
    project->UpdateScriptSystem(static_cast<float>(frameSeconds));
    project->SimulatePhysicsSystem(static_cast<float>(frameSeconds));
    project->EarlyResolveScriptWork();
  };
  // Ten untimed frames, 0.2 s of level time, keep the first frames' one-off work out of the mean.
  for (int i = 0; i < 10; ++i) frame();
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) frame();
  const double aloneNs = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count() /
                         static_cast<double>(state.iterations());
  // Needs the page's figure from earlier in the same process; if this benchmark is run by itself,
  // the counter is left out. A page frame of 300 µs against 200 µs alone would give 1.5.
  if (pageFrameNs > 0 && aloneNs > 0) state.counters["pageToAloneRatio"] = pageFrameNs / aloneNs;
  project->EndGame();
  project->Destroy();
  Platform::Engine::Routines::StopAll();
  Platform::Engine::World::DestroyAll();
}

// Registered first so that its mean is ready for the ratio. The fixed iteration count makes both
// loops run exactly 600 frames, where the library would otherwise choose a count for each.
BENCHMARK(BM_PlayPageFrame)->Iterations(measuredFrames)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SimulateAndTickAlone)->Iterations(measuredFrames)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
