// What the script layer adds around the interpreter: compiling a script
// resource into a running script (interpreter, records, vector module,
// chunk, variables, start state), one Update step through the script, and
// handing a step's broadcasts to a script as its own four tables; each
// beside the bare interpreter call it wraps.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/BinaryCollectionArray.h"
#include "level/ScriptDataContent.h"
#include "platform/lua/Interpreter.h"
#include "simulation/Scripting/Lua/Script.h"
#include "simulation/Scripting/Lua/ScriptFactory.h"
#include "tests/engine_objects/support/Fakes.h"

namespace {

using namespace TambleEngine;
using namespace TambleEngine::DataType;
using LuaScript = Scripting::Lua::Script;

const char* kResource = R"({
  "code": "local steps = 0\nlocal at = vector.new(0, 0)\nfunction Update()\n  steps = steps + 1\n  obj.xPos = obj.xPos + speed * 0.04\nend\nfunction ReadMessages(m, v, c, s, n)\n  for i = 1, n do if m[i] == 'go' then steps = steps + v[i] end end\nend",
  "variableDict": {"numbervariable": [{"name": "speed", "value": 5}], "textvariable": [{"name": "say", "value": "hi"}]}
})";

struct Setup {
  Setup() {
    Scripting::Lua::ScriptFactory::Register();
    BinaryCollectionArray collection;
    resource.ReadContent(Json::parse(kResource), collection);
  }
  Play::ScriptDataContent resource;
  TestSupport::FakeGameObject object{1};
};

Setup& Shared() {
  static Setup setup;
  return setup;
}

void BM_CompileScript(benchmark::State& state) {
  Setup& setup = Shared();
  for (auto _ : state) {
    auto script = setup.resource.Compile("Walker", setup.object);
    benchmark::DoNotOptimize(script.get());
  }
}
BENCHMARK(BM_CompileScript);

void BM_ScriptUpdate(benchmark::State& state) {
  Setup& setup = Shared();
  auto script = setup.resource.Compile("Walker", setup.object);
  for (auto _ : state) script->RunUpdateFunction();
  if (script->IsDisabled()) state.SkipWithError("script disabled");
}
BENCHMARK(BM_ScriptUpdate);

// The same Update called on the interpreter directly.
void BM_ReferenceInterpreterUpdate(benchmark::State& state) {
  Setup& setup = Shared();
  auto script = setup.resource.Compile("Walker", setup.object);
  auto& lua = dynamic_cast<LuaScript&>(*script).GetScript();
  for (auto _ : state) {
    if (!lua.CallFunction("Update")) state.SkipWithError("call failed");
  }
}
BENCHMARK(BM_ReferenceInterpreterUpdate);

// A step's broadcasts (state.range(0) of them) refilled into the script's
// own tables, then ReadMessages.
void BM_ReadMessages(benchmark::State& state) {
  Setup& setup = Shared();
  auto script = setup.resource.Compile("Walker", setup.object);
  const auto count = static_cast<std::size_t>(state.range(0));
  const std::vector<std::string> messages(count, "go");
  const std::vector<float> values(count, 1);
  const std::vector<std::int32_t> channels(count, 0);
  const std::vector<std::uint32_t> senders(count, 7);
  const Scripting::Script::Messages step{messages, values, channels, senders, static_cast<int>(count)};
  for (auto _ : state) script->RunReadMessagesFunction(step);
  if (script->IsDisabled()) state.SkipWithError("script disabled");
}
BENCHMARK(BM_ReadMessages)->Arg(1)->Arg(8)->Arg(64);

}  // namespace

BENCHMARK_MAIN();
