// Cost of the sandboxed interpreter: making one with its modules, and one
// entry call with the work budget armed; each beside the bare Lua library
// doing the same, for the ratio.
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <lua.hpp>

#include "bench/BareStepState.h"
#include "platform/engine/Application.h"
#include "platform/lua/HostClass.h"
#include "platform/lua/Interpreter.h"
#include "platform/lua/ModuleLibrary.h"
#include "simulation/Scripting/Lua/Script.h"

namespace {

using namespace Platform::Lua;

struct Record {
  float xPos = 0;
  float yPos = 0;
};

const HostType<Record>& RecordType() {
  static const HostType<Record> type = [] {
    HostType<Record> t("ObjectStateData");
    t.Field("xPos", &Record::xPos).Field("yPos", &Record::yPos);
    return t;
  }();
  return type;
}

std::shared_ptr<const ModuleLibrary> Modules() {
  static const auto modules = std::make_shared<const ModuleLibrary>(
      ModuleLibrary::FromFolder(Platform::Engine::Application::StreamingAssetsPath() / "lua"));
  return modules;
}

void BM_CreateInterpreter(benchmark::State& state) {
  const auto modules = Modules();
  for (auto _ : state) {
    Interpreter lua(Limits(), modules);
    benchmark::DoNotOptimize(lua.MemoryInUse());
  }
}
BENCHMARK(BM_CreateInterpreter);

// What a script gets before its first step: the interpreter, its record
// and the vector module.
void BM_CreateInterpreterWithModules(benchmark::State& state) {
  const auto modules = Modules();
  Record record;
  std::size_t memory = 0;
  for (auto _ : state) {
    Interpreter lua(Limits(), modules);
    lua.SetGlobal("obj", Value::Object(RecordType().Ref(record)));
    lua.RunChunk("vector = require 'vector'", "modules");
    memory = lua.MemoryInUse();
  }
  state.counters["bytes"] = static_cast<double>(memory);
}
BENCHMARK(BM_CreateInterpreterWithModules);

void BM_ReferenceStockState(benchmark::State& state) {
  for (auto _ : state) {
    lua_State* L = luaL_newstate();
    luaL_openlibs(L);
    lua_close(L);
  }
}
BENCHMARK(BM_ReferenceStockState);

// One entry call that reads and writes a host field, and the same source
// run in a stock state where obj is a plain table.
constexpr const char* kUpdate = "function Update() obj.xPos = obj.xPos + 0.01 end";

// A stock state (all standard libraries, no hook, no limits) holding the
// source; Call is the bare lua_pcall of one of its globals.
class StockState {
public:
  explicit StockState(const char* source) : L(luaL_newstate()) {
    luaL_openlibs(L);
    luaL_dostring(L, "obj = {xPos = 0} x = 0");
    luaL_dostring(L, source);
  }
  ~StockState() { lua_close(L); }
  StockState(const StockState&) = delete;
  StockState& operator=(const StockState&) = delete;

  bool Call(const char* name) {
    lua_getglobal(L, name);
    return lua_pcall(L, 0, 0, 0) == LUA_OK;
  }
  // Seconds for that many calls.
  double Time(const char* name, benchmark::IterationCount calls) {
    const auto start = std::chrono::steady_clock::now();
    for (benchmark::IterationCount i = 0; i < calls; ++i) Call(name);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }

private:
  lua_State* L;
};

// Runs the benchmark loop in batches, and after each batch (untimed) as
// many bare calls of the same source in a stock state; reports our time
// over theirs as "ratio". Interleaved, both see the same machine load.
template <class Body>
void MeasureAgainstStock(benchmark::State& state, const char* source, Body&& body) {
  constexpr benchmark::IterationCount kBatch = 1000;
  StockState reference(source);
  double ours = 0;
  double theirs = 0;
  while (state.KeepRunningBatch(kBatch)) {
    const auto start = std::chrono::steady_clock::now();
    for (benchmark::IterationCount i = 0; i < kBatch; ++i) body();
    ours += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.PauseTiming();
    theirs += reference.Time("Update", kBatch);
    state.ResumeTiming();
  }
  state.counters["ratio"] = theirs > 0 ? ours / theirs : 0;
}

void BM_EntryCall(benchmark::State& state) {
  Interpreter lua(Limits(), Modules());
  Record record;
  lua.SetGlobal("obj", Value::Object(RecordType().Ref(record)));
  lua.RunChunk(kUpdate, "update");
  MeasureAgainstStock(state, kUpdate, [&] {
    if (!lua.CallFunction("Update")) state.SkipWithError("call failed");
  });
  benchmark::DoNotOptimize(record.xPos);
}
BENCHMARK(BM_EntryCall);

// The same call the way the script system makes it: the running script's
// Update on its own record, which carries every field of the real one.
void BM_ScriptUpdate(benchmark::State& state) {
  TambleEngine::DataType::Scripting::Lua::Script script("Mover", nullptr,
                                                        std::make_unique<Interpreter>(Limits(), Modules()));
  script.LoadCode(kUpdate);
  MeasureAgainstStock(state, kUpdate, [&] { script.RunUpdateFunction(); });
  if (script.IsDisabled()) state.SkipWithError("the script failed");
}
BENCHMARK(BM_ScriptUpdate);

constexpr const char* kEmpty = "function Update() end";

void BM_EntryCallEmpty(benchmark::State& state) {
  Interpreter lua(Limits(), Modules());
  lua.RunChunk(kEmpty, "update");
  MeasureAgainstStock(state, kEmpty, [&] {
    if (!lua.CallFunction("Update")) state.SkipWithError("call failed");
  });
}
BENCHMARK(BM_EntryCallEmpty);

// The bare library alone: the same source with obj a plain table.
void BM_ReferenceStockCall(benchmark::State& state) {
  StockState reference(kUpdate);
  for (auto _ : state) {
    if (!reference.Call("Update")) state.SkipWithError("call failed");
  }
}
BENCHMARK(BM_ReferenceStockCall);

constexpr const char* kLoop = "function Update() local s = 0 for i = 1, 10000 do s = s + i * 2 end total = s end";

// Budget hook overhead on a longer call: 10000 loop iterations.
void BM_LoopCall(benchmark::State& state) {
  Interpreter lua(Limits(), Modules());
  lua.RunChunk(kLoop, "loop");
  for (auto _ : state) {
    if (!lua.CallFunction("Update")) state.SkipWithError("call failed");
  }
  state.counters["work"] = static_cast<double>(lua.WorkOfLastCall());
}
BENCHMARK(BM_LoopCall);

void BM_ReferenceStockLoopCall(benchmark::State& state) {
  lua_State* L = luaL_newstate();
  luaL_openlibs(L);
  luaL_dostring(L, kLoop);
  for (auto _ : state) {
    lua_getglobal(L, "Update");
    if (lua_pcall(L, 0, 0, 0) != LUA_OK) state.SkipWithError("call failed");
  }
  lua_close(L);
}
BENCHMARK(BM_ReferenceStockLoopCall);

// Many scripts, each in its own interpreter, run one after another on one
// thread, as one worker of the script step runs its share: each pass calls
// every script's Update once. Their interpreters together outgrow the
// caches, so this measures a script's call with its memory cold, apart
// from the step's own bookkeeping. The reference, interleaved pass by pass:
// as many bare states (base, string, table and math libraries, obj a plain
// table) holding the same source, each called with lua_pcall.
using BenchLua::kStepUpdate;

class BareStates {
public:
  explicit BareStates(int count) {
    for (int i = 0; i < count; ++i) {
      bool ok = false;
      states.push_back(BenchLua::NewBareStepState(ok));
      ready = ready && ok;
    }
  }
  ~BareStates() {
    for (lua_State* L : states) lua_close(L);
  }
  BareStates(const BareStates&) = delete;
  BareStates& operator=(const BareStates&) = delete;

  bool Ready() const { return ready; }

  // Seconds for one pass over every state.
  double Pass() {
    const auto start = std::chrono::steady_clock::now();
    for (lua_State* L : states) {
      lua_getglobal(L, "Update");
      if (lua_pcall(L, 0, 0, 0) != LUA_OK) lua_pop(L, 1);
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }

private:
  std::vector<lua_State*> states;
  bool ready = true;
};

void BM_ScriptsOneThread(benchmark::State& state) {
  using TambleEngine::DataType::Scripting::Lua::Script;
  const int count = static_cast<int>(state.range(0));
  std::vector<std::unique_ptr<Script>> scripts;
  for (int i = 0; i < count; ++i) {
    scripts.push_back(std::make_unique<Script>("Mover" + std::to_string(i), nullptr,
                                               std::make_unique<Interpreter>(Limits(), Modules())));
    scripts.back()->LoadCode(kStepUpdate);
  }
  BareStates reference(count);
  if (!reference.Ready()) state.SkipWithError("set-up failed");
  // With a second argument of 1, each script's memory is asked for while
  // the one before it runs (Script::PrefetchRun).
  const bool prefetch = state.range(1) != 0;
  const auto pass = [&scripts, prefetch] {
    const auto start = std::chrono::steady_clock::now();
    for (std::size_t i = 0; i < scripts.size(); ++i) {
      if (prefetch && i + 2 < scripts.size()) scripts[i + 2]->PrefetchFields();
      if (prefetch && i + 1 < scripts.size()) scripts[i + 1]->PrefetchRun();
      scripts[i]->RunUpdateFunction();
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  };
  for (int i = 0; i < 5; ++i) {
    pass();
    reference.Pass();
  }
  double ours = 0;
  double theirs = 0;
  for (auto _ : state) {
    const double took = pass();
    ours += took;
    state.SetIterationTime(took);
    theirs += reference.Pass();
  }
  for (const auto& script : scripts) {
    if (script->IsDisabled()) state.SkipWithError("a script failed");
  }
  state.counters["ratio"] = theirs > 0 ? ours / theirs : 0;
  state.counters["nsPerScript"] = ours / static_cast<double>(state.iterations()) / count * 1e9;
  state.counters["bareNsPerScript"] = theirs / static_cast<double>(state.iterations()) / count * 1e9;
}
BENCHMARK(BM_ScriptsOneThread)
    ->ArgsProduct({{200, 1000}, {0, 1}})
    ->ArgNames({"scripts", "prefetch"})
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
