// The queries the player controller makes every fixed step (three rays down
// and two circle casts, as ground, wall and roof checks) over a level of 400
// boxes, through the query services (hit records with guids and their own
// vectors), through the services into kept hit lists as the controller
// makes them, and through the physics world directly into reused buffers.
// Prints each service form's time against the world's, measured in the same
// run (the aim is at most 1.5x); with repetitions, the fastest and the median.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "engine_objects/Creator.h"
#include "engine_objects/Ray.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/World.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/physics/World.h"

namespace {

namespace Physics = Platform::Physics;
using TambleEngine::DataType::Creator;
using TambleEngine::DataType::Ray;

struct Level {
  Level() {
    for (int i = 0; i < 400; ++i) {
      auto* object = Platform::Engine::SceneObject::Create("Box");
      object->AddComponent<Platform::Engine::Transform>().SetLocalPosition(
          {static_cast<float>(i % 40) * 1.5f - 30.0f, static_cast<float>(i / 40) * 3.0f - 15.0f, 0.0f});
      auto& body = object->AddComponent<Physics::Rigidbody2D>();
      body.SetType(Physics::BodyType::Static);
      body.SyncBodyFromTransform();
      object->AddComponent<Physics::BoxCollider2D>();
    }
  }
  ~Level() { Platform::Engine::World::DestroyAll(); }
};

void QueryServices(benchmark::State& state) {
  Level level;
  const auto origin = Creator::Vector2(0.3f, 0.7f);
  const auto down = Creator::Vector2(0, -1);
  const auto left = Creator::Vector2(-1, 0);
  const auto right = Creator::Vector2(1, 0);
  const auto layers = Ray::Layer::NONE;
  for (auto _ : state) {
    std::size_t hits = 0;
    for (int i = 0; i < 3; ++i) hits += Ray::CastRay(*origin, *down, 20, layers).size();
    hits += Ray::CastCircle(*origin, *left, 2, 0.4f, layers).size();
    hits += Ray::CastCircle(*origin, *right, 2, 0.4f, layers).size();
    benchmark::DoNotOptimize(hits);
  }
}
double Fastest(const std::vector<double>& values) { return *std::min_element(values.begin(), values.end()); }

BENCHMARK(QueryServices)->ComputeStatistics("min", Fastest);

void QueryServicesIntoLists(benchmark::State& state) {
  Level level;
  const Platform::Engine::Vec2 origin{0.3f, 0.7f};
  const auto layers = Ray::Layer::NONE;
  std::vector<Ray::Hit> hits;
  for (auto _ : state) {
    std::size_t found = 0;
    for (int i = 0; i < 3; ++i) {
      Ray::CastRay(origin, {0, -1}, 20, layers, hits);
      found += hits.size();
    }
    Ray::CastCircle(origin, {-1, 0}, 2, 0.4f, layers, hits);
    found += hits.size();
    Ray::CastCircle(origin, {1, 0}, 2, 0.4f, layers, hits);
    found += hits.size();
    benchmark::DoNotOptimize(found);
  }
}
BENCHMARK(QueryServicesIntoLists)->ComputeStatistics("min", Fastest);

void WorldQueries(benchmark::State& state) {
  Level level;
  Physics::World& world = Physics::Rigidbody2D::SimulationWorld();
  const Physics::QueryFilter filter{Physics::kAllLayers, false};
  std::vector<Physics::RaycastHit> buffer;
  for (auto _ : state) {
    std::size_t hits = 0;
    for (int i = 0; i < 3; ++i) hits += world.Raycast({0.3f, 0.7f}, {0, -1}, 20, filter, buffer);
    hits += world.CircleCast({0.3f, 0.7f}, 0.4f, {-1, 0}, 2, filter, buffer);
    hits += world.CircleCast({0.3f, 0.7f}, 0.4f, {1, 0}, 2, filter, buffer);
    benchmark::DoNotOptimize(hits);
  }
}
BENCHMARK(WorldQueries)->ComputeStatistics("min", Fastest);

// Prints as usual and keeps each benchmark's CPU time per query step: of the
// single run, or the fastest and median of the repetitions.
class RatioReporter final : public benchmark::ConsoleReporter {
public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      const std::string& name = run.run_name.function_name;
      const double time = run.GetAdjustedCPUTime();
      if (run.run_type == Run::RT_Iteration) {
        if (fastest.count(name) == 0) fastest[name] = median[name] = time;
      } else if (run.aggregate_name == "min") {
        fastest[name] = time;
      } else if (run.aggregate_name == "median") {
        median[name] = time;
      }
    }
  }
  std::map<std::string, double> fastest;
  std::map<std::string, double> median;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  const char* const raw = "WorldQueries";
  if (reporter.fastest.count(raw) == 0) return 0;
  std::printf("\nThree rays and two circle casts over 400 boxes; CPU time per step, fastest and median\n");
  std::printf("  %-24s %8.0f ns %8.0f ns\n", raw, reporter.fastest[raw], reporter.median[raw]);
  for (const char* name : {"QueryServices", "QueryServicesIntoLists"}) {
    if (reporter.fastest.count(name) == 0) continue;
    std::printf("  %-24s %8.0f ns %8.0f ns   ratio %.3f, median ratio %.3f\n", name, reporter.fastest[name],
                reporter.median[name], reporter.fastest[name] / reporter.fastest[raw],
                reporter.median[name] / reporter.median[raw]);
  }
  return 0;
}
