// The editor's depth order at 10 000 content instances: a forced update of
// the content handler (the list rebuilt from the scene, sorted and evenly
// re-spaced) against a plain sort of the same instances by z, each from the
// same scattered depths, in the same run. Reports both times and their ratio.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <random>
#include <vector>

#include "editing/Blueprint.h"
#include "editing/Project.h"
#include "editing/ProjectHandler.h"
#include "editing/Scene.h"
#include "editing/SortOrderHandler.h"
#include "engine_objects/GameObject.h"
#include "level/Instance.h"
#include "platform/engine/Application.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/World.h"
#include "platform/render/Camera.h"
#include "shell/input/InputHandler.h"
#include "editing/support/PlacedGameObject.h"

namespace {

using namespace TambleEngine;
using Clock = std::chrono::steady_clock;
using GraphicalInterface::Editor::SortOrderHandler;
using TAG = Play::TagItem::TAG;

constexpr int instanceCount = 10000;

// GetPosition fills all three coordinates, so x and y are fetched only to be dropped.
float ZOf(const Play::Instance& instance) {
  float x = 0, y = 0, z = 0;
  instance.GetGameObject()->GetPosition(x, y, z);
  return z;
}

void BM_ReSpaceAgainstPlainSort(benchmark::State& state) {
  Platform::Engine::Application::MarkMainThread();
  EditingTest::HoldTransforms();
  Platform::Render::Camera camera;
  camera.SetPosition({0, 0, 0});
  // The source refers to a local camera, so it has to be cleared before this function returns.
  GraphicalInterface::InputHandler::SetWorldCameraSource([&camera] { return &camera; });
  auto project = std::make_unique<Edit::Project>(false);
  Edit::Scene* scene = GraphicalInterface::Editor::ProjectHandler::GetMainScene(project.get());
  auto& blueprint = project->Create<Edit::Blueprint>(false, std::vector<Play::Resource::Key>{});
  blueprint.SetTag(TAG::ContentObject);
  std::vector<Play::Instance*> instances;
  for (int i = 0; i < instanceCount; ++i) instances.push_back(Play::Instance::Place(*scene, blueprint));
  auto& handler = Platform::Engine::SceneObject::Create("SortOrderHandler_CONTENT")->AddComponent<SortOrderHandler>();
  // The bounds match the random depths below, so the scattered instances start within the
  // handler's range.
  handler.Set(project.get(), TAG::ContentObject, {10, 114}, 10);

  // The fixed seed repeats the same sequence of depths in each run.
  std::mt19937 random(47);
  std::uniform_real_distribution<float> depth(10, 114);
  std::vector<float> scattered(instances.size());
  // Depth i goes to instance i. The depths are kept apart from the instances so that a second call
  // restores the same start.
  const auto scatter = [&] {
    for (std::size_t i = 0; i < instances.size(); ++i) instances[i]->GetGameObject()->SetPosition(0, 0, scattered[i]);
  };
  double reSpacing = 0;
  double plainSort = 0;
  for (auto _ : state) {
    // New depths are drawn for each iteration, before the clock starts.
    for (float& z : scattered) z = depth(random);
    scatter();
    auto start = Clock::now();
    handler.UpdateCurrentInstanceList(true);
    reSpacing += std::chrono::duration<double>(Clock::now() - start).count();
    benchmark::DoNotOptimize(handler.GetCurrentInstanceList().data());

    // The handler has just moved the instances, so they are put back to let the plain sort start
    // from the same depths.
    scatter();
    // The copy is made outside the timed part and begins in placement order, not in the order of
    // the previous sort.
    std::vector<Play::Instance*> sorted = instances;
    start = Clock::now();
    // Each comparison reads two positions through the game objects. Sorting 10000 entries takes on
    // the order of 10000 * 13.3, or 133000, comparisons, so these reads are a real part of the
    // baseline.
    std::sort(sorted.begin(), sorted.end(), [](const auto* a, const auto* b) { return ZOf(*a) < ZOf(*b); });
    plainSort += std::chrono::duration<double>(Clock::now() - start).count();
    benchmark::DoNotOptimize(sorted.data());
  }
  const double runs = static_cast<double>(state.iterations());
  state.counters["respace_ms"] = reSpacing / runs * 1e3;
  state.counters["plain_sort_ms"] = plainSort / runs * 1e3;
  state.counters["respace_per_plain_sort"] = reSpacing / plainSort;
  // The camera source is cleared while the camera still exists, and the project is destroyed
  // before the world its instances were placed in.
  GraphicalInterface::InputHandler::SetWorldCameraSource(nullptr);
  project->Destroy();
  Platform::Engine::World::DestroyAll();
  DataType::Creator::RegisterGameObjects({});
}
// The framework's own time also includes drawing depths and both scatters, so compare the counters
// instead.
BENCHMARK(BM_ReSpaceAgainstPlainSort)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
