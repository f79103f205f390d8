// Loading a level of 500 placed instances (document plus binary half, every
// resource initialised) next to a bare JSON parse of the same document text.
// LoadLevel reports both per-iteration figures and their ratio as counters.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "editing/Behavior.h"
#include "editing/Blueprint.h"
#include "editing/Project.h"
#include "editing/Scene.h"
#include "editing/ScriptData.h"
#include "editing/Tamble.h"
#include "foundation/BinaryCollectionArray.h"
#include "foundation/JUtility.h"
#include "tests/engine_objects/support/Fakes.h"

namespace {

using namespace TambleEngine;
using Flag = SerializeAttribute::Flag;
using Clock = std::chrono::steady_clock;

constexpr int instanceCount = 500;

// Both halves come from one Save call and have to be loaded together.
struct StoredLevel {
  std::string json;
  std::vector<std::uint8_t> bytes;
};

// A scene of 500 instances of one blueprint (a drawing and a behaviour with
// a script), saved the way the project store saves it.
StoredLevel MakeLevel() {
  // The blueprint gets its resources before any instance is made, because the instances refer to
  // it by index.
  Edit::Project project(true);
  auto& tamble = project.Create<Edit::Tamble>();
  auto& script = project.Create<Edit::ScriptData>();
  script.GetCode()->code = "function Update()\n  move(1, 0)\nend\n";
  auto& behavior = project.Create<Edit::Behavior>();
  behavior.AddLayer();
  behavior.AddScriptData(script, -1);
  auto& blueprint = project.Create<Edit::Blueprint>(true, std::vector<Play::Resource::Key>{});
  blueprint.SetResource(&tamble, typeid(Play::Tamble));
  blueprint.SetResource(&behavior, typeid(Play::Behavior));
  auto& scene = project.Create<Edit::Scene>();
  BinaryCollectionArray none;
  for (int i = 0; i < instanceCount; ++i) {
    Json stored = Json::parse(R"({"tag": 32, "blueprint": {"index": 0}, "gameObject": {"mass": 1}})");
    // A fresh id for each instance, as the parsed template is the same for all of them.
    stored["gameObject"]["guid"] = project.GenerateGameObjectID();
    // The x bound grows from 0 to 249.5, so the stored instances are not identical text.
    stored["gameObject"]["tambleLocalBoundSize"] = Json{{"x", i * 0.5}, {"y", 1.5}};
    scene.AddToInstanceList(std::make_unique<Play::Instance>(scene))->Deserialize(stored, none, Flag::Edit);
  }
  StoredLevel level;
  project.Save(level.json, level.bytes, Flag::Edit);
  // The project can go now, since the level holds its own text and bytes.
  project.Destroy();
  return level;
}

// Averages over the rounds. Freeing each parsed document falls inside the timed span, and
// DoNotOptimize keeps the compiler from dropping the unused result.
double SecondsPerParse(const std::string& json, int rounds) {
  const auto start = Clock::now();
  for (int i = 0; i < rounds; ++i) benchmark::DoNotOptimize(Json::parse(json));
  return std::chrono::duration<double>(Clock::now() - start).count() / rounds;
}

void BM_LoadLevel(benchmark::State& state) {
  // Declared first so that the factories outlive every project made below.
  TestSupport::FakeFactories factories;
  const StoredLevel level = MakeLevel();
  double loading = 0;
  for (auto _ : state) {
    const auto start = Clock::now();
    // The constructor does the whole load, so timing it alone is enough.
    auto project = std::make_unique<Edit::Project>(level.json, level.bytes, Flag::Edit, true);
    loading += std::chrono::duration<double>(Clock::now() - start).count();
    // Teardown stays out of both clocks: the local one has already been read, and the benchmark's
    // own is paused.
    state.PauseTiming();
    project->Destroy();
    project.reset();
    state.ResumeTiming();
  }
  const double load = loading / static_cast<double>(state.iterations());
  // Parsed after the loop, so these 20 rounds do not count towards the benchmark's own time.
  const double parse = SecondsPerParse(level.json, 20);
  state.counters["load_ms"] = load * 1e3;
  state.counters["bare_parse_ms"] = parse * 1e3;
  state.counters["load_per_parse"] = load / parse;
  state.counters["json_kib"] = static_cast<double>(level.json.size()) / 1024.0;
}
BENCHMARK(BM_LoadLevel)->Unit(benchmark::kMillisecond);

// Times the parse under the benchmark's own loop, which picks the iteration count, as a check on
// the 20-round average above. The factories are needed only to build the level.
void BM_BareParse(benchmark::State& state) {
  TestSupport::FakeFactories factories;
  const StoredLevel level = MakeLevel();
  for (auto _ : state) benchmark::DoNotOptimize(Json::parse(level.json));
}
BENCHMARK(BM_BareParse)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
