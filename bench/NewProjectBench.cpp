// Making a new advanced project through the project store (the standard-
// asset merge from the shipped project, then the default objects), next to
// loading the shipped standard-asset project alone in the same run.
// Counters: seconds per new project and per lone load, their ratio, and the
// frames a new project took (60 frames per second of real time).
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "bench/StoreBenchEngine.h"
#include "editing/Project.h"
#include "editing/ProjectHandler.h"
#include "editing/ProjectMetaData.h"
#include "foundation/BinaryCollectionStream.h"
#include "foundation/Engine.h"
#include "level/LevelDocument.h"
#include "platform/engine/Application.h"
#include "platform/engine/FrameDriver.h"
#include "shell/utility/Utility.h"

namespace {

using namespace TambleEngine;
using TambleEngine::GraphicalInterface::Editor::ProjectHandler;
using ProjectPtr = ProjectHandler::ProjectPtr;
using Clock = std::chrono::steady_clock;

// Runs the frame loop until the callback has run; the frames it took.
int RunUntil(const bool& finished) {
  int frames = 1;
  for (; !finished && frames < 100000; ++frames) Platform::Engine::FrameDriver::RunFrame(1.0 / 60.0);
  return frames;
}

double SecondsPerStandardLoad(int rounds) {
  double total = 0;
  for (int i = 0; i < rounds; ++i) {
    const auto start = Clock::now();
    std::string jsonText;
    std::unique_ptr<BinaryCollectionStream> collection;
    TambleEngine::Utility::Engine::GetStandardAssetData(ProjectHandler::standardAssetsIdentifier, jsonText, collection);
    auto project = std::make_shared<Edit::Project>(false);
    bool finished = false;
    ProjectPtr loaded;
    ProjectHandler::LoadProject(project, ProjectHandler::standardAssetsIdentifier, Play::LevelDocument::Parse(jsonText),
                                std::move(collection), false, false, [&](ProjectPtr done) {
                                  finished = true;
                                  loaded = std::move(done);
                                });
    RunUntil(finished);
    total += std::chrono::duration<double>(Clock::now() - start).count();
    if (loaded) loaded->Destroy(false);
  }
  return total / rounds;
}

void BM_NewAdvancedProject(benchmark::State& state) {
  StoreBenchEngine engine("tamble-new-project-bench");
  // Listed once, so that each round measures the merge and the default
  // objects rather than a metadata write.
  ProjectHandler::MetaDataPtr record = ProjectHandler::UserOwned::NewProjectMetaData();
  double making = 0;
  int frames = 0;
  for (auto _ : state) {
    const auto start = Clock::now();
    ProjectPtr project;
    bool finished = false;
    ProjectHandler::UserOwned::NewProject(project, record, Play::ProjectType::ADVANCED,
                                          [&](ProjectPtr) { finished = true; });
    frames += RunUntil(finished);
    making += std::chrono::duration<double>(Clock::now() - start).count();
    state.PauseTiming();
    if (project && !project->IsDestroyed()) project->Destroy(false);
    state.ResumeTiming();
  }
  const double made = making / static_cast<double>(state.iterations());
  const double standard = SecondsPerStandardLoad(10);
  state.counters["new_project_s"] = made;
  state.counters["standard_load_s"] = standard;
  state.counters["new_to_standard_load"] = made / standard;
  state.counters["frames"] = static_cast<double>(frames) / static_cast<double>(state.iterations());
}

BENCHMARK(BM_NewAdvancedProject)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

BENCHMARK_MAIN();
