// Saving a project of 500 resources with both thumbnails through the project
// file layer (synced temporary files renamed in, metadata with its JPEGs)
// next to plain writes of the same JSON texts and blob bytes into four files.
// FirstSave encodes both thumbnails of a new record at every save;
// SecondSave saves a record whose thumbnails did not change since its last
// save. Each reports the per-save times and their ratio as counters, and
// how much of a save is the project's own serialisation into memory.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "editing/Behavior.h"
#include "editing/Project.h"
#include "editing/ProjectFileManager.h"
#include "editing/ProjectMetaData.h"
#include "editing/ScriptData.h"
#include "editing/Tamble.h"
#include "platform/engine/Application.h"
#include "platform/engine/FrameDriver.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/World.h"
#include "platform/render/GraphicsContext.h"
#include "shell/scenes/ScenePersistent.h"
#include "shell/pages/UIManager.h"
#include "editing/support/LevelBuilder.h"
#include "engine_objects/support/Fakes.h"

namespace {

using namespace TambleEngine;
using Clock = std::chrono::steady_clock;
using TambleEngine::GraphicalInterface::Editor::ProjectFileManager;
using PathType = ProjectFileManager::PathType;

constexpr int drawingCount = 100;
constexpr int scriptCount = 200;
constexpr int behaviorCount = 200;  // 500 resources in all
constexpr int thumbnailWidth = 512;
constexpr int thumbnailHeight = 384;

// The engine pieces a save needs: a graphics context for the thumbnails and
// the interface manager that hands out the default one.
struct Engine {
  // The members are built before this body runs, so the factories and textures already exist when
  // the first scene objects are made. The process id in the directory name keeps two runs at the
  // same time out of each other's files.
  Engine() {
    Platform::Engine::Application::MarkMainThread();
    context = Platform::Render::GraphicsContext::CreateOffscreen(16, 16);
    data = std::filesystem::temp_directory_path() / ("tamble-bench-save-" + std::to_string(::getpid()));
    Platform::Engine::Application::SetPersistentDataPath(data);
    auto* host = Platform::Engine::SceneObject::Create("ScenePersistent");
    host->AddComponent<GraphicalInterface::ScenePersistent>();
    Platform::Engine::SceneObject::Create("UIManager", host)->AddComponent<GraphicalInterface::UIManager>();
    Platform::Engine::Routines::Start(GraphicalInterface::ScenePersistent::InitializeIE());
    // The routine started above moves on as frames run, so a few frames pass before the first
    // save.
    for (int i = 0; i < 3; ++i) Platform::Engine::FrameDriver::RunFrame(0.02);
  }
  // This body runs before the members are destroyed, so the world goes down while the graphics
  // context still exists. The context is declared first and therefore destroyed last.
  ~Engine() {
    Platform::Engine::World::DestroyAll();
    GraphicalInterface::ScenePersistent::ResetForTests();
    // With an error code, a failed removal is ignored instead of throwing out of the destructor,
    // which would end the program.
    std::error_code ignored;
    std::filesystem::remove_all(data, ignored);
  }

  std::unique_ptr<Platform::Render::GraphicsContext> context;
  std::filesystem::path data;
  TestSupport::FakeFactories factories;
  EditingTest::PixelTextures textures;
};

// Needs a live Engine. Names, pixels and script texts vary with the index, so the resources are
// not copies of one another.
std::unique_ptr<Edit::Project> MakeProject() {
  auto project = std::make_unique<Edit::Project>(true);
  project->SetReferenceName("B1");
  for (int i = 0; i < drawingCount; ++i) {
    auto& tamble = project->Create<Edit::Tamble>();
    tamble.SetName("Drawing" + std::to_string(i));
    if (auto* photo = dynamic_cast<EditingTest::PixelTexture*>(tamble.GetColorTexture())) {
      photo->width = 64;
      // Each drawing gets 64 * 64 * 4 = 16384 bytes, all equal to its index; with 100 drawings the
      // index stays below 256 and fits a byte.
      photo->pixels.assign(64 * 64 * 4, static_cast<std::uint8_t>(i));
    }
  }
  for (int i = 0; i < scriptCount; ++i) {
    auto& script = project->Create<Edit::ScriptData>();
    script.SetName("Script" + std::to_string(i));
    script.GetCode()->code = "function Update()\n  move(" + std::to_string(i) + ", 0)\nend\n";
  }
  for (int i = 0; i < behaviorCount; ++i) project->Create<Edit::Behavior>().AddLayer();
  return project;
}

// The seed shifts only the first channel, so different seeds give different pictures of the same
// size. The casts keep the low eight bits: x = 300 with seed 1 gives 301, stored as 45.
std::shared_ptr<Platform::Render::Texture2D> Picture(int seed) {
  auto texture = std::make_shared<Platform::Render::Texture2D>(thumbnailWidth, thumbnailHeight);
  std::vector<Platform::Render::Color32> pixels;
  // 512 * 384 = 196608 pixels, reserved at once so that the vector never regrows while it is
  // filled.
  pixels.reserve(static_cast<std::size_t>(thumbnailWidth) * thumbnailHeight);
  for (int y = 0; y < thumbnailHeight; ++y) {
    for (int x = 0; x < thumbnailWidth; ++x) {
      pixels.push_back(
          {static_cast<std::uint8_t>(x + seed), static_cast<std::uint8_t>(y), static_cast<std::uint8_t>(x ^ y), 255});
    }
  }
  texture->SetPixels32(pixels);
  texture->Apply(false, false);
  return texture;
}

std::shared_ptr<ProjectMetaData> MakeRecord() {
  auto record = std::make_shared<ProjectMetaData>();
  record->referenceName = "B1";
  record->localThumbnail = Picture(1);
  record->publishedThumbnail = Picture(2);
  return record;
}

// The stream closes when the function returns, so a caller's timing includes the flush to the
// system but no sync to disk.
void WritePlain(const std::filesystem::path& path, const void* data, std::size_t size) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
}

// The same texts and bytes the store writes, written as four plain files.
struct PlainSave {
  std::string projectJson;
  std::vector<std::uint8_t> projectBytes;
  std::string metaJson;
  std::vector<std::uint8_t> metaBytes;

  // The directory is made before the clock starts, so only opening, writing and closing the four
  // files counts. Later calls overwrite the same files.
  double Seconds(const std::filesystem::path& directory) const {
    std::filesystem::create_directories(directory);
    const auto start = Clock::now();
    WritePlain(directory / "B1.json", projectJson.data(), projectJson.size());
    WritePlain(directory / "B1.Binary", projectBytes.data(), projectBytes.size());
    WritePlain(directory / "B1.meta.json", metaJson.data(), metaJson.size());
    WritePlain(directory / "B1.meta.Binary", metaBytes.data(), metaBytes.size());
    return std::chrono::duration<double>(Clock::now() - start).count();
  }
};

// The part of a store save that is the project's own serialisation (into memory).
double SerializeSeconds(Edit::Project& project) {
  constexpr int rounds = 5;
  const auto start = Clock::now();
  // Both outputs start empty in each round, so growing them is part of the measured cost, and the
  // result is the mean of the rounds.
  for (int i = 0; i < rounds; ++i) {
    std::string json;
    std::vector<std::uint8_t> bytes;
    project.Save(json, bytes, ProjectFileManager::projectFileFlag);
    benchmark::DoNotOptimize(json);
  }
  return std::chrono::duration<double>(Clock::now() - start).count() / rounds;
}

// Takes total seconds over all iterations. With 0.5 s for the store and 0.1 s for the plain writes
// over 10 iterations, it reports 50 ms, 10 ms and a ratio of 5; the iteration count cancels out of
// the ratio.
void Report(benchmark::State& state, double store, double plain, const PlainSave& files) {
  const double iterations = static_cast<double>(state.iterations());
  state.counters["store_ms"] = store / iterations * 1e3;
  state.counters["plain_ms"] = plain / iterations * 1e3;
  state.counters["store_per_plain"] = store / plain;
  state.counters["blob_kib"] = static_cast<double>(files.projectBytes.size() + files.metaBytes.size()) / 1024.0;
}

void Run(benchmark::State& state, bool freshRecord) {
  // Declared first so that it outlives the project and the record, which are released before the
  // world is torn down.
  Engine engine;
  auto project = MakeProject();
  auto record = MakeRecord();
  project->SetProjectMetaData(record);
  PlainSave files;
  // The plain texts and bytes are made once, outside the loop, so the plain figure holds no
  // serialisation.
  project->Save(files.projectJson, files.projectBytes, ProjectFileManager::projectFileFlag);
  record->Save(files.metaJson, files.metaBytes);
  // This untimed save comes first so that, with a kept record, even the first measured iteration
  // is a repeated save.
  if (!ProjectFileManager::SaveAndStoreProject(project.get(), PathType::PERSISTENT, "ProjectFiles")) {
    state.SkipWithError("the project was not saved");
    return;
  }
  double store = 0;
  double plain = 0;
  for (auto _ : state) {
    if (freshRecord) {
      // Drawing two new pictures is costly and not part of a save, so it stays outside both the
      // framework's timing and the clock below.
      state.PauseTiming();
      record = MakeRecord();
      project->SetProjectMetaData(record);
      state.ResumeTiming();
    }
    const auto start = Clock::now();
    benchmark::DoNotOptimize(
        ProjectFileManager::SaveAndStoreProject(project.get(), PathType::PERSISTENT, "ProjectFiles"));
    store += std::chrono::duration<double>(Clock::now() - start).count();
    // The plain writes follow each store save, in a directory of their own. The framework's time
    // per iteration covers both; the counters tell them apart.
    plain += files.Seconds(engine.data / "Plain");
  }
  Report(state, store, plain, files);
  state.counters["project_serialize_ms"] = SerializeSeconds(*project) * 1e3;
  project->Destroy();
}

void BM_FirstSave(benchmark::State& state) { Run(state, true); }
// Wall time is used because a save also waits for the disk, which CPU time would leave out.
BENCHMARK(BM_FirstSave)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SecondSave(benchmark::State& state) { Run(state, false); }
BENCHMARK(BM_SecondSave)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
