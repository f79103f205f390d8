// The script module set and the hostile scripts it must refuse or stop.
#include <gtest/gtest.h>

#include <lua.hpp>

#include <string>
#include <vector>

#include "platform/engine/Clock.h"
#include "platform/lua/HostClass.h"
#include "platform/lua/support/LuaFixture.h"
#include "support/LuaBinaryChunk.h"

namespace {

using namespace Platform::Lua;
using LuaTest::MakeInterpreter;
using LuaTest::RunOk;
using LuaTest::Text;

TEST(Sandbox, GlobalsAreExactlyTheScriptModuleSet) {
  auto lua = MakeInterpreter();
  RunOk(*lua, R"(
    local function keys(t)
      local list = {}
      for k in pairs(t) do list[#list + 1] = k end
      table.sort(list)
      return table.concat(list, " ")
    end
    globals = keys(_G)
    strings = keys(string)
  )");
  EXPECT_EQ(Text(*lua, "globals"),
            "_G _VERSION assert bit32 error getmetatable ipairs math next pairs pcall print rawequal rawget rawlen "
            "rawset require select setmetatable string table tonumber tostring type xpcall");
  EXPECT_EQ(Text(*lua, "strings"), "byte char find format gmatch gsub len lower match rep reverse sub upper");
}

struct HostileCase {
  const char* name;
  std::string code;
  Status status;
  const char* message;  // part of the result's message
};

std::vector<HostileCase> HostileCases() {
  return {
      {"io", "io.open('/etc/passwd')", Status::RuntimeError, "global 'io' (a nil value)"},
      {"os", "os.execute('true')", Status::RuntimeError, "global 'os' (a nil value)"},
      {"debug", "debug.sethook()", Status::RuntimeError, "global 'debug' (a nil value)"},
      {"package", "package.loadlib('x', 'y')", Status::RuntimeError, "global 'package' (a nil value)"},
      {"coroutine", "coroutine.wrap(print)", Status::RuntimeError, "global 'coroutine' (a nil value)"},
      {"load", "load('hacked = true')()", Status::RuntimeError, "global 'load' (a nil value)"},
      {"loadstring", "loadstring('hacked = true')()", Status::RuntimeError, "global 'loadstring' (a nil value)"},
      {"dofile", "dofile('/etc/passwd')", Status::RuntimeError, "global 'dofile' (a nil value)"},
      {"loadfile", "loadfile('/etc/passwd')", Status::RuntimeError, "global 'loadfile' (a nil value)"},
      {"string.dump", "string.dump(print)", Status::RuntimeError, "field 'dump' (a nil value)"},
      {"collectgarbage", "collectgarbage('stop')", Status::RuntimeError, "global 'collectgarbage' (a nil value)"},
      {"binary chunk", TestSupport::LuaBinaryChunk("hacked = true"), Status::SyntaxError, "attempt to load a binary chunk"},
      {"require path", "require('../x')", Status::RuntimeError, "module name '../x' is not valid"},
      {"require absolute path", "require('/etc/passwd')", Status::RuntimeError, "is not valid"},
      {"require os", "require('os')", Status::RuntimeError, "module 'os' not found"},
      {"require io", "require 'io'", Status::RuntimeError, "module 'io' not found"},
      {"finalizer", "setmetatable({}, {__gc = function() while true do end end})", Status::RuntimeError,
       "__gc metamethods are not available"},
      {"endless loop", "while true do end", Status::BudgetExceeded, "work budget"},
      {"endless loop in pcall", "for i = 1, 10 do pcall(function() while true do end end) end hacked = true",
       Status::BudgetExceeded, "work budget"},
      {"stop caught by nested pcall and xpcall",
       "pcall(function() xpcall(function() while true do end end, function() while true do end end) end) "
       "hacked = true",
       Status::BudgetExceeded, "work budget"},
      {"endless recursion", "local function f() return f() end f()", Status::BudgetExceeded, "work budget"},
      {"memory bomb", "local s = 'x' while true do s = s .. s end", Status::OutOfMemory, "out of memory"},
      {"memory bomb in pcall", "while true do pcall(function() local s = 'x' while true do s = s .. s end end) end",
       Status::OutOfMemory, "out of memory"},
      {"string.rep huge", "local s = string.rep('x', 1e9)", Status::OutOfMemory, "out of memory"},
      {"string.rep huge with separator", "local s = ('x'):rep(2^40, ',')", Status::OutOfMemory, "out of memory"},
      {"table growth", "local t = {} for i = 1, 1e9 do t[i] = {} end", Status::OutOfMemory, "out of memory"},
      {"copying storm", "local s = string.rep('x', 1e6) for i = 1, 1e9 do local c = s .. i end",
       Status::BudgetExceeded, "work budget"},
      {"backtracking pattern", "string.find(string.rep('a', 3000), string.rep('a*', 20) .. 'b')",
       Status::BudgetExceeded, "work budget"},
      {"backtracking gsub", "string.gsub(string.rep('a', 3000), '.-.-.-b', '')", Status::BudgetExceeded,
       "work budget"},
      {"error text with new lines", "error('line one\\n[ERROR] forged line')", Status::RuntimeError,
       "line one [ERROR] forged line"},
      {"error object", "error({})", Status::RuntimeError, "(error object is a table value)"},
  };
}

TEST(Sandbox, HostileScriptsAreRefusedOrStoppedAndTheNextScriptRuns) {
  for (const HostileCase& hostile : HostileCases()) {
    SCOPED_TRACE(hostile.name);
    auto lua = MakeInterpreter();
    const Result result = lua->RunChunk(hostile.code, "hostile");
    EXPECT_EQ(result.status, hostile.status) << result.message;
    EXPECT_NE(result.message.find(hostile.message), std::string::npos) << result.message;
    EXPECT_EQ(result.message.find('\n'), std::string::npos);

    Value hacked;
    ASSERT_TRUE(lua->GetGlobal("hacked", hacked).Ok());
    EXPECT_TRUE(hacked.IsNil());

    // The same interpreter runs the next script with its full budget ...
    RunOk(*lua, "local n = 0 for i = 1, 100000 do n = n + i end total = n");
    EXPECT_EQ(LuaTest::Number(*lua, "total"), 5000050000.0);
    // ... and so does a fresh one.
    auto fresh = MakeInterpreter();
    RunOk(*fresh, "total = 1 + 1");
    EXPECT_EQ(LuaTest::Number(*fresh, "total"), 2.0);
  }
}

TEST(Sandbox, EmptyStringRepeatedBillionsOfTimesIsEmptyAtOnce) {
  auto lua = MakeInterpreter();
  RunOk(*lua, "a = string.rep('', 2^31 - 1) b = ('x'):rep(3, '-') c = ('x'):rep(0)");
  EXPECT_EQ(Text(*lua, "a"), "");
  EXPECT_EQ(Text(*lua, "b"), "x-x-x");
  EXPECT_EQ(Text(*lua, "c"), "");
  EXPECT_LT(lua->WorkOfLastCall(), 1000u);
}

TEST(Sandbox, MemoryStaysWithinTheLimitAndIsGivenBackAfterAStop) {
  Limits limits;
  limits.memoryBytes = 2 * 1024 * 1024;
  auto lua = MakeInterpreter(limits);
  const std::size_t before = lua->MemoryInUse();
  EXPECT_EQ(lua->RunChunk("local bomb = {} for i = 1, 1e9 do bomb[i] = i end", "bomb").status,
            Status::OutOfMemory);
  // What the stopped call left behind is collected at once.
  EXPECT_LT(lua->MemoryInUse(), before + 64 * 1024);
  EXPECT_EQ(lua->RunChunk("x = 1", "after").status, Status::Ok);

  // A script that keeps all its memory stays at the limit; the host can still read and close it.
  EXPECT_EQ(lua->RunChunk("kept = {} for i = 1, 1e9 do kept[i] = i end", "keeper").status, Status::OutOfMemory);
  EXPECT_LE(lua->MemoryInUse(), limits.memoryBytes + 64 * 1024);
  Value kept;
  EXPECT_TRUE(lua->GetGlobal("kept", kept).Ok());
}

struct Stopwatch {
  void Advance() { Platform::Engine::Clock::AdvanceManual(1.0); }
};

TEST(Sandbox, TimeLimitStopsACallWhoseInstructionsAreSlow) {
  static HostType<Stopwatch> type = [] {
    HostType<Stopwatch> t("Stopwatch");
    t.Method("Advance", [](Stopwatch& self, Call&) { self.Advance(); });
    return t;
  }();
  Limits limits;
  limits.workBudget = 1'000'000'000;
  limits.timeLimitSeconds = 0.5;
  auto lua = MakeInterpreter(limits);
  Stopwatch stopwatch;
  ASSERT_TRUE(lua->SetGlobal("Stopwatch", Value::Object(type.Ref(stopwatch))).Ok());
  const Result result = lua->RunChunk("while true do Stopwatch.Advance() end", "slow");
  EXPECT_EQ(result.status, Status::BudgetExceeded);
  EXPECT_NE(result.message.find("time limit of 0.5 s"), std::string::npos) << result.message;
  RunOk(*lua, "x = 1");
}

TEST(Sandbox, CallsOfMissingFunctionsAreErrorsAndArgumentsArrive) {
  auto lua = MakeInterpreter();
  RunOk(*lua, "function Sum(a, b, c) total = a + b + (c or 0) end");
  const Value arguments[] = {Value::Number(2), Value::Number(3)};
  EXPECT_TRUE(lua->CallFunction("Sum", arguments).Ok());
  EXPECT_EQ(LuaTest::Number(*lua, "total"), 5.0);
  const Result missing = lua->CallFunction("Update");
  EXPECT_EQ(missing.status, Status::RuntimeError);
  EXPECT_EQ(missing.message, "attempt to call global 'Update' (a nil value)");
  EXPECT_TRUE(lua->IsFunction("Sum"));
  EXPECT_FALSE(lua->IsFunction("Update"));
}

TEST(Sandbox, GlobalsAreReadAndWrittenWithoutRunningScriptMetamethods) {
  auto lua = MakeInterpreter();
  RunOk(*lua, "setmetatable(_G, {__index = function() while true do end end, __newindex = function() error('x') end})");
  EXPECT_TRUE(lua->SetGlobal("speed", Value::Number(4)).Ok());
  Value value;
  EXPECT_TRUE(lua->GetGlobal("missing", value).Ok());
  EXPECT_TRUE(value.IsNil());
  EXPECT_EQ(LuaTest::Number(*lua, "speed"), 4.0);
  EXPECT_FALSE(lua->IsFunction("Update"));
}

TEST(Sandbox, PrintGoesToTheHandler) {
  auto lua = MakeInterpreter();
  std::vector<std::string> lines;
  lua->SetPrintHandler([&lines](std::string_view line) { lines.emplace_back(line); });
  RunOk(*lua, "print(1, 'two', nil, true, 2.5) print()");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "1\ttwo\tnil\ttrue\t2.5");
  EXPECT_EQ(lines[1], "");
}

TEST(Sandbox, SyntaxErrorsAreReportedWithTheChunkName) {
  auto lua = MakeInterpreter();
  const Result result = lua->RunChunk("function Update(", "Mover\nforged");
  EXPECT_EQ(result.status, Status::SyntaxError);
  EXPECT_EQ(result.message.rfind("Mover forged:1:", 0), 0u) << result.message;
}

TEST(Sandbox, ArraysAndTablesKeptByTheHost) {
  auto lua = MakeInterpreter();
  const TableRef messages = lua->CreateTable();
  ASSERT_TRUE(messages.Valid());
  RunOk(*lua, "function ReadMessages(m, n) seen = table.concat(m, ',') .. '/' .. n m.extra = 1 end");
  const Value first[] = {Value::String("a"), Value::String("b")};
  ASSERT_TRUE(lua->SetArray(messages, first).Ok());
  const Value arguments[] = {Value::Table(messages), Value::Number(2)};
  ASSERT_TRUE(lua->CallFunction("ReadMessages", arguments).Ok());
  EXPECT_EQ(Text(*lua, "seen"), "a,b/2");
  const Value second[] = {Value::String("c")};
  ASSERT_TRUE(lua->SetArray(messages, second).Ok());
  RunOk(*lua, "function Count(m) count = 0 for _ in pairs(m) do count = count + 1 end end");
  const Value table[] = {Value::Table(messages)};
  ASSERT_TRUE(lua->CallFunction("Count", table).Ok());
  EXPECT_EQ(LuaTest::Number(*lua, "count"), 1.0);
  lua->ReleaseTable(messages);

  RunOk(*lua, "list = {1, 'two', true, {x = 1, y = 2}}");
  std::vector<Value> list;
  ASSERT_TRUE(lua->GetGlobalArray("list", list).Ok());
  ASSERT_EQ(list.size(), 4u);
  EXPECT_EQ(list[1].AsString(), "two");
  EXPECT_EQ(list[3].GetType(), Value::Type::Vector);
  ASSERT_TRUE(lua->GetGlobalArray("nothing", list).Ok());
  EXPECT_TRUE(list.empty());
}

}  // namespace
