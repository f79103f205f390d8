// Cost of the sandboxed interpreter: making one with its modules, and one
// entry call with the work budget armed; each beside the bare Lua library
// doing the same, for the ratio.
#include <benchmark/benchmark.h>

#include <lua.hpp>

#include "platform/engine/Application.h"
#include "platform/lua/HostClass.h"
#include "platform/lua/Interpreter.h"
#include "platform/lua/ModuleLibrary.h"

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

constexpr const char* kUpdate = "function Update() obj.xPos = obj.xPos + 1 end";

void BM_EntryCall(benchmark::State& state) {
  Interpreter lua(Limits(), Modules());
  Record record;
  lua.SetGlobal("obj", Value::Object(RecordType().Ref(record)));
  lua.RunChunk(kUpdate, "update");
  for (auto _ : state) {
    if (!lua.CallFunction("Update")) state.SkipWithError("call failed");
  }
  benchmark::DoNotOptimize(record.xPos);
}
BENCHMARK(BM_EntryCall);

void BM_EntryCallEmpty(benchmark::State& state) {
  Interpreter lua(Limits(), Modules());
  lua.RunChunk("function Update() end", "update");
  for (auto _ : state) {
    if (!lua.CallFunction("Update")) state.SkipWithError("call failed");
  }
}
BENCHMARK(BM_EntryCallEmpty);

// The bare library: a global function called with lua_pcall, no hook, no
// host object (a global number stands in for the record field).
void BM_ReferenceStockCall(benchmark::State& state) {
  lua_State* L = luaL_newstate();
  luaL_openlibs(L);
  luaL_dostring(L, "x = 0 function Update() x = x + 1 end");
  for (auto _ : state) {
    lua_getglobal(L, "Update");
    if (lua_pcall(L, 0, 0, 0) != LUA_OK) state.SkipWithError("call failed");
  }
  lua_close(L);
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

}  // namespace

BENCHMARK_MAIN();
