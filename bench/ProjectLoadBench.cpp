// Loading a 500-resource project through the project store's routines (its
// resources one at a time under the frame budget, then the standard-asset
// merge and the initialisation), with the shipped standard-asset project as
// the merge's source or with a recycled project, next to a bare JSON parse
// of the same document text in the same run. Counters: seconds per load
// and per parse, their ratio, and the frames a load took (60 frames per
// second of real time).
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/StoreBenchEngine.h"
#include "editing/Blueprint.h"
#include "editing/Project.h"
#include "editing/ProjectHandler.h"
#include "editing/Scene.h"
#include "editing/Tamble.h"
#include "foundation/BinaryCollectionArray.h"
#include "platform/engine/Application.h"
#include "platform/engine/FrameDriver.h"
#include "shell/utility/Utility.h"

namespace {

using namespace TambleEngine;
using TambleEngine::GraphicalInterface::Editor::ProjectHandler;
using Flag = SerializeAttribute::Flag;
using Clock = std::chrono::steady_clock;

constexpr int pieceCount = 249;  // a drawing and a blueprint each, plus the scene and the standard player

struct StoredLevel {
  std::string json;
  std::vector<std::uint8_t> bytes;
};

// 500 resources saved as the store saves them: the standard player a
// placeholder, every piece placed once.
StoredLevel MakeLevel() {
  Edit::Project project(false);
  auto& player = project.Create<Edit::Blueprint>(false, std::vector<Play::Resource::Key>{});
  player.SetName("Standard_PlatformPlayer");
  auto& scene = project.Create<Edit::Scene>();
  scene.AddToInstanceList(std::make_unique<Play::Instance>(scene, player));
  for (int i = 0; i < pieceCount; ++i) {
    auto& tamble = project.Create<Edit::Tamble>();
    tamble.SetName("Piece" + std::to_string(i) + "_Tamble");
    auto& blueprint = project.Create<Edit::Blueprint>(false, std::vector<Play::Resource::Key>{typeid(Play::Tamble)});
    blueprint.SetName("Piece" + std::to_string(i));
    blueprint.SetResource(&tamble, typeid(Play::Tamble));
    scene.AddToInstanceList(std::make_unique<Play::Instance>(scene, blueprint));
  }
  StoredLevel level;
  project.Save(level.json, level.bytes, Flag::Edit | Flag::NoStandardAssets);
  project.Destroy();
  return level;
}

// Runs the frame loop until the load has called back; the frames it took.
int LoadToEnd(const StoredLevel& level, ProjectHandler::ProjectPtr& loaded) {
  auto project = std::make_shared<Edit::Project>(true);
  bool finished = false;
  ProjectHandler::LoadProject(project, "bench", Json::parse(level.json),
                              std::make_unique<BinaryCollectionArray>(level.bytes), true, true,
                              [&](ProjectHandler::ProjectPtr done) {
                                finished = true;
                                loaded = std::move(done);
                              });
  int frames = 1;
  for (; !finished && frames < 100000; ++frames) Platform::Engine::FrameDriver::RunFrame(1.0 / 60.0);
  return frames;
}

double SecondsPerParse(const std::string& json, int rounds) {
  const auto start = Clock::now();
  for (int i = 0; i < rounds; ++i) benchmark::DoNotOptimize(Json::parse(json));
  return std::chrono::duration<double>(Clock::now() - start).count() / rounds;
}

void BM_LoadAndMerge(benchmark::State& state) {
  const bool recycled = state.range(0) != 0;
  StoreBenchEngine engine("tamble-project-load-bench");
  const StoredLevel level = MakeLevel();
  double loading = 0;
  int frames = 0;
  for (auto _ : state) {
    state.PauseTiming();
    if (recycled) {
      // The previous project, destroyed with recycling, is the merge's source.
      ProjectHandler::ProjectPtr previous;
      LoadToEnd(level, previous);
      previous->Destroy(true);
    }
    state.ResumeTiming();
    const auto start = Clock::now();
    ProjectHandler::ProjectPtr project;
    frames += LoadToEnd(level, project);
    loading += std::chrono::duration<double>(Clock::now() - start).count();
    state.PauseTiming();
    if (project) project->Destroy();
    state.ResumeTiming();
  }
  const double load = loading / static_cast<double>(state.iterations());
  const double parse = SecondsPerParse(level.json, 20);
  state.counters["load_s"] = load;
  state.counters["parse_s"] = parse;
  state.counters["load_to_parse"] = load / parse;
  state.counters["frames"] = static_cast<double>(frames) / static_cast<double>(state.iterations());
  state.SetLabel(recycled ? "recycled source" : "shipped source");
}

BENCHMARK(BM_LoadAndMerge)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

BENCHMARK_MAIN();
