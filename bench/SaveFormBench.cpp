// Saving a level through the edit-time save form (usage analysis,
// placeholder rules, "usedResources") next to the plain level save of the
// same project with the same flag, at about 50, 500 and 5000 resources.
// Every blueprint holds a drawing and a behaviour whose layer holds a
// script: a chain of handles that the usage analysis follows; every other
// blueprint is placed once. Two flags: the local save (every resource in
// full, so the difference is the analysis) and the publishing save (the
// unused half become placeholders). Each run reports both per-save figures
// and their ratio as counters; the ratio should stay flat as the project
// grows.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#include "editing/Behavior.h"
#include "editing/Blueprint.h"
#include "editing/Project.h"
#include "editing/Scene.h"
#include "editing/ScriptData.h"
#include "editing/Tamble.h"
#include "foundation/BinaryCollectionArray.h"
#include "tests/engine_objects/support/Fakes.h"

namespace {

using namespace TambleEngine;
using Flag = SerializeAttribute::Flag;
using Clock = std::chrono::steady_clock;

constexpr Flag localSave = Flag::Edit | Flag::NoStandardAssets;
constexpr Flag publish = Flag::Play | Flag::Edit | Flag::OnlyUsed | Flag::NoStandardAssets | Flag::NoDeveloperAssets;
// A drawing, a script, a behaviour and the blueprint.
constexpr int resourcesPerBlueprint = 4;

std::unique_ptr<Edit::Project> MakeProject(int resources) {
  auto project = std::make_unique<Edit::Project>(true);
  auto& scene = project->Create<Edit::Scene>();
  const int blueprints = (resources - 1) / resourcesPerBlueprint;
  BinaryCollectionArray none;
  for (int i = 0; i < blueprints; ++i) {
    auto& tamble = project->Create<Edit::Tamble>();
    auto& script = project->Create<Edit::ScriptData>();
    script.GetCode()->code = "function Update()\n  move(1, 0)\nend\n";
    auto& behavior = project->Create<Edit::Behavior>();
    behavior.AddLayer();
    behavior.AddScriptData(script, -1);
    auto& blueprint = project->Create<Edit::Blueprint>(true, std::vector<Play::Resource::Key>{});
    blueprint.SetResource(&tamble, typeid(Play::Tamble));
    blueprint.SetResource(&behavior, typeid(Play::Behavior));
    if (i % 2 != 0) continue;
    Json stored = Json::parse(R"({"tag": 32, "blueprint": {}, "gameObject": {"mass": 1}})");
    stored["blueprint"]["index"] = blueprint.GetResourceIndex();
    stored["gameObject"]["guid"] = project->GenerateGameObjectID();
    scene.AddToInstanceList(std::make_unique<Play::Instance>(scene))->Deserialize(stored, none, Flag::Edit);
  }
  return project;
}

template <class Save>
double Seconds(Save&& save) {
  BinaryCollectionArray collection;
  const auto start = Clock::now();
  benchmark::DoNotOptimize(save(collection));
  return std::chrono::duration<double>(Clock::now() - start).count();
}

void SaveForm(benchmark::State& state, Flag flag) {
  TestSupport::FakeFactories factories;
  std::unique_ptr<Edit::Project> project = MakeProject(static_cast<int>(state.range(0)));
  Edit::Project& level = *project;
  double saveForm = 0;
  double plain = 0;
  for (auto _ : state) {
    saveForm += Seconds([&](BinaryCollection& collection) { return level.Serialize(collection, flag); });
    plain += Seconds([&](BinaryCollection& collection) { return level.Play::Project::Serialize(collection, flag); });
  }
  const auto iterations = static_cast<double>(state.iterations());
  state.counters["resources"] = static_cast<double>(level.GetAllResources().size());
  state.counters["save_form_ms"] = saveForm / iterations * 1e3;
  state.counters["plain_save_ms"] = plain / iterations * 1e3;
  state.counters["form_per_plain"] = saveForm / plain;
  project->Destroy();
}
void BM_LocalSave(benchmark::State& state) { SaveForm(state, localSave); }
void BM_PublishSave(benchmark::State& state) { SaveForm(state, publish); }
BENCHMARK(BM_LocalSave)->Arg(50)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PublishSave)->Arg(50)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
