// One script step of the script system at 50, 200 and 1000 scripted objects
// with a small Update each, on the default workers (processor count - 1)
// and on 7 (an 8-core device). Each iteration is one whole step, from the
// snapshot to the applied results, timed as its wall time; the counters
// give the main thread's part (preparing and snapshotting, then resolving:
// merge and queued actions; "launchUs" the first part alone) and the
// allocations per step once warm, of C++ and of C code
// (bench/AllocationCounting.h).
//
// The reference, measured in the same run: the same Update source in as
// many bare Lua states (base, string, table and math libraries, the record a
// plain table), each called once with lua_pcall on one thread. The step's
// counters "vsBareLoop" and "mainThreadVsBareLoop" divide by its time.

#include <benchmark/benchmark.h>

#include <lua.hpp>

#include <atomic>
#include <chrono>
#include <ctime>
#include <cstdlib>
#include <memory>
#include <new>
#include <thread>
#include <vector>

#include "bench/AllocationCounting.h"
#include "bench/BareStepState.h"
#include "engine_objects/Creator.h"
#include "level/Systems/Creator.h"
#include "simulation/Scripting/Lua/ScriptFactory.h"
#include "simulation/Scripting/Lua/ScriptSystem.h"
#include "tests/simulation/support/ScriptObjects.h"

namespace {

using namespace TambleEngine;
using namespace ScriptLevelTest;
using LuaSystem = Play::Systems::Lua::ScriptSystem;
using SteadyClock = std::chrono::steady_clock;

constexpr const char* update = BenchLua::kStepUpdate;

double Microseconds(SteadyClock::duration duration) {
  return std::chrono::duration<double, std::micro>(duration).count();
}

// The calling thread's processor time: what the main thread spent, whether
// or not a loaded machine kept it waiting.
double ThreadCpuMicroseconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e6 + static_cast<double>(now.tv_nsec) / 1e3;
}

// The bare loop's mean time per pass, by object count, for the ratios.
double& BareLoopMicroseconds(int objects) {
  static double byCount[3] = {0, 0, 0};
  return byCount[objects <= 50 ? 0 : objects <= 200 ? 1 : 2];
}

void BM_ReferenceBareLoop(benchmark::State& state) {
  const int objects = static_cast<int>(state.range(0));
  std::vector<lua_State*> states;
  for (int i = 0; i < objects; ++i) {
    bool ok = false;
    lua_State* L = BenchLua::NewBareStepState(ok);
    if (!ok) state.SkipWithError("set-up failed");
    states.push_back(L);
  }
  const auto pass = [&states, &state] {
    const auto start = SteadyClock::now();
    for (lua_State* L : states) {
      lua_getglobal(L, "Update");
      if (lua_pcall(L, 0, 0, 0) != LUA_OK) {
        state.SkipWithError("call failed");
        lua_pop(L, 1);
      }
    }
    return SteadyClock::now() - start;
  };
  for (int i = 0; i < 20; ++i) pass();  // warm
  double total = 0;
  for (auto _ : state) {
    const auto took = pass();
    total += Microseconds(took);
    state.SetIterationTime(std::chrono::duration<double>(took).count());
  }
  BareLoopMicroseconds(objects) = total / static_cast<double>(state.iterations());
  for (lua_State* L : states) lua_close(L);
}

BENCHMARK(BM_ReferenceBareLoop)
    ->Arg(50)
    ->Arg(200)
    ->Arg(1000)
    ->ArgName("objects")
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

void BM_ScriptStep(benchmark::State& state) {
  const int objects = static_cast<int>(state.range(0));
  const int workerCount = static_cast<int>(state.range(1));
  TestSupport::FakeFactories factories;
  DataType::Scripting::Lua::ScriptFactory::Register();
  Play::Systems::Creator::Factories systems;
  systems.script = [workerCount](Play::Project& p) { return std::make_unique<LuaSystem>(p, LuaSystem::Options{workerCount, false}); };
  Play::Systems::Creator::Install(std::move(systems));
  {
    LevelProject project;
    Play::Scene& scene = project.Create<Play::Scene>();
    project.AddActiveScene(scene);
    auto& system = dynamic_cast<LuaSystem&>(*project.GetScriptSystem());
    std::vector<std::unique_ptr<TestInstance>> instances;
    for (int i = 0; i < objects; ++i) {
      instances.push_back(MakeScripted(scene, static_cast<std::uint32_t>(i + 1), {update}));
      system.OnRegisterInstance(*instances.back());
    }
    // One step: launch it, then let the early result pass find it done.
    double mainThread = 0;
    double mainThreadCpu = 0;
    double launch = 0;
    const auto step = [&system, &mainThread, &mainThreadCpu, &launch] {
      const auto start = SteadyClock::now();
      const double startCpu = ThreadCpuMicroseconds();
      system.Update(LuaSystem::stepTime);
      const double launched = Microseconds(SteadyClock::now() - start);
      launch += launched;
      mainThread += launched;
      mainThreadCpu += ThreadCpuMicroseconds() - startCpu;
      while (!system.WorkResolved()) {
        const auto before = SteadyClock::now();
        const double beforeCpu = ThreadCpuMicroseconds();
        system.EarlyResolveWork();
        if (system.WorkResolved()) {
          mainThread += Microseconds(SteadyClock::now() - before);
          mainThreadCpu += ThreadCpuMicroseconds() - beforeCpu;
        } else {
          std::this_thread::yield();  // leave the cores to the workers
        }
      }
      return SteadyClock::now() - start;
    };
    for (int i = 0; i < 20; ++i) step();  // warm
    mainThread = 0;
    mainThreadCpu = 0;
    launch = 0;
    const long long allocationsBefore = BenchAllocations::cpp.load();
    const long long cAllocationsBefore = BenchAllocations::c.load();
    double wall = 0;
    for (auto _ : state) {
      const auto took = step();
      wall += Microseconds(took);
      state.SetIterationTime(std::chrono::duration<double>(took).count());
    }
    const double steps = static_cast<double>(state.iterations());
    if (const double bare = BareLoopMicroseconds(objects); bare > 0) {
      state.counters["vsBareLoop"] = wall / steps / bare;
      state.counters["mainThreadVsBareLoop"] = mainThread / steps / bare;
    }
    state.counters["mainThreadUs"] = mainThread / steps;
    // Of it: the snapshot and the release (the rest is the merge and the actions).
    state.counters["launchUs"] = launch / steps;
    state.counters["mainThreadCpuUs"] = mainThreadCpu / steps;
    state.counters["allocsPerStep"] = static_cast<double>(BenchAllocations::cpp.load() - allocationsBefore) / steps;
    state.counters["cAllocsPerStep"] = static_cast<double>(BenchAllocations::c.load() - cAllocationsBefore) / steps;
    state.counters["workers"] = system.GetWorkerCount();
    project.Destroy();
  }
  Play::Systems::Creator::Install({});
  DataType::Creator::RegisterScripts({});
}

BENCHMARK(BM_ScriptStep)
    ->ArgsProduct({{50, 200, 1000}, {0, 7}})
    ->ArgNames({"objects", "workers"})
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
