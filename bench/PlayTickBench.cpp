// The fixed play tick of the shipped FirstSteps level, set up the way the
// tamble program's headless level runner plays it (engine-backed objects,
// deterministic scripts): each iteration is one engine frame and one play
// tick (timer, controller, script step, physics, early result pass). The
// player runs and jumps back and forth on the start ground and never reaches
// the goal, so every tick is a playing one. The counters give the
// allocations per tick once warm, of C++ and of C code
// (bench/AllocationCounting.h).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "bench/AllocationCounting.h"
#include "editing/Project.h"
#include "engine_objects/Native/GameObject.h"
#include "foundation/ISerializable.h"
#include "level/GameSession.h"
#include "level/Project.h"
#include "level/Scene.h"
#include "platform/engine/Application.h"
#include "platform/engine/Clock.h"
#include "platform/engine/FrameDriver.h"
#include "platform/engine/Routine.h"
#include "platform/engine/World.h"
#include "platform/render/GraphicsContext.h"
#include "simulation/Runner/InputScript.h"
#include "simulation/SimulationInstall.h"

namespace {

using namespace TambleEngine;
using Play::Simulation::InputScript;
constexpr float tickSeconds = Play::Project::Settings::fixedDeltaTime;
constexpr int warmTicks = 200;
constexpr int measuredTicks = 1000;

std::string ReadText(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// Right for 0.6 s with a jump, then left for 0.6 s with a jump, over and
// over: the player stays on the start ground, moving, landing and turning.
InputScript BackAndForth(float seconds) {
  using Control = InputScript::Control;
  std::vector<InputScript::Event> events;
  for (float t = 0; t < seconds; t += 1.2f) {
    events.push_back({t, Control::Right, true});
    events.push_back({t + 0.1f, Control::Jump, true});
    events.push_back({t + 0.3f, Control::Jump, false});
    events.push_back({t + 0.6f, Control::Right, false});
    events.push_back({t + 0.6f, Control::Left, true});
    events.push_back({t + 0.7f, Control::Jump, true});
    events.push_back({t + 0.9f, Control::Jump, false});
    events.push_back({t + 1.2f, Control::Left, false});
  }
  return InputScript(std::move(events));
}

void BM_PlayTick(benchmark::State& state) {
  const std::filesystem::path data = std::filesystem::temp_directory_path() / "tamble_play_tick_bench";
  std::filesystem::create_directories(data);
  Platform::Engine::Application::SetPersistentDataPath(data.string());
  Platform::Engine::Application::MarkMainThread();
  Platform::Engine::Clock::UseManualClock(true);
  DataType::Native::GameObject::Register();
  Play::Simulation::Install({.deterministicScripts = true});
  // The level's drawings make textures and meshes as they load.
  const auto graphics = Platform::Render::GraphicsContext::CreateOffscreen(64, 64);

  const std::string json = ReadText(std::filesystem::path(TAMBLE_SOURCE_DIR) / "assets/levels/FirstSteps_json.txt");
  std::string error;
  std::unique_ptr<Play::Project> project =
      Edit::Project::TryLoad(json, {}, SerializeAttribute::Flag::Edit, true, error);
  if (!project) {
    state.SkipWithError(("FirstSteps cannot be loaded: " + error).c_str());
    return;
  }
  Play::Scene* scene = project->GetResource<Play::Scene>(0);
  Play::Player::GameSession* session = project->GetGameSession();
  scene->SetActive(true);
  project->StartGame(true);
  Play::Systems::ScriptSystem* scripts = project->GetScriptSystem();
  InputScript input = BackAndForth((warmTicks + measuredTicks + 100) * tickSeconds);
  int ticks = 0;
  // One frame of the level runner: a tick once the session runs.
  const auto frame = [&] {
    if (scripts != nullptr) {
      input.Apply(static_cast<float>(ticks * static_cast<double>(tickSeconds) + 1e-6), scripts->input);
    }
    Platform::Engine::FrameDriver::RunFrame(tickSeconds);
    project->Simulate(tickSeconds, false);
    if (!project->SessionRunning() || project->SessionPaused()) return false;
    project->UpdateTimer(tickSeconds);
    project->UpdateControllerSystem(tickSeconds);
    project->UpdateScriptSystem(tickSeconds);
    project->SimulatePhysicsSystem(tickSeconds);
    project->EarlyResolveScriptWork();
    ++ticks;
    return true;
  };
  for (int i = 0; ticks < warmTicks && i < warmTicks + 100; ++i) frame();
  const long long allocationsBefore = BenchAllocations::cpp.load();
  const long long cAllocationsBefore = BenchAllocations::c.load();
  const int ticksBefore = ticks;
  for (auto _ : state) {
    if (!frame() || session->IsVictoryGameOver() || session->IsDefeatGameOver()) {
      state.SkipWithError("The play session ended before the measured ticks were done.");
      break;
    }
  }
  const double played = std::max(1, ticks - ticksBefore);
  state.counters["allocsPerTick"] = static_cast<double>(BenchAllocations::cpp.load() - allocationsBefore) / played;
  state.counters["cAllocsPerTick"] = static_cast<double>(BenchAllocations::c.load() - cAllocationsBefore) / played;
  if (session->Running() || session->WarmingUp()) project->EndGame();
  project->Destroy();
  project.reset();
  Platform::Engine::Routines::StopAll();
  Platform::Engine::World::DestroyAll();
}

BENCHMARK(BM_PlayTick)->Iterations(measuredTicks)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
