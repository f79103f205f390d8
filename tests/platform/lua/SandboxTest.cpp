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

// The keys are sorted before joining because pairs visits them in no fixed order. The helper keys
// is local and each list is built before it is assigned, so neither adds an entry to the names it
// reports.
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
  // An exact comparison, so a function added to or removed from the script environment fails here
  // until this list is changed in sort order. The underscore sorts before lowercase letters, which
  // puts _G and _VERSION first.
  EXPECT_EQ(Text(*lua, "globals"),
            "_G _VERSION assert bit32 error getmetatable ipairs math next pairs pcall print rawequal rawget rawlen "
            "rawset require select setmetatable string table tonumber tostring type xpcall");
  EXPECT_EQ(Text(*lua, "strings"), "byte char find format gmatch gsub len lower match rep reverse sub upper");
}

// One script with the outcome it must have. The code is a std::string because a binary chunk can
// hold zero bytes, where a C string would end early.
struct HostileCase {
  const char* name;
  std::string code;
  Status status;
  const char* message;  // part of the result's message
};

// Rows fall into four groups: names that must not exist, module names that require must refuse,
// scripts that must run into the work or memory limit, and error values whose text must come out
// tidy. Each row runs in an interpreter of its own, so the order of rows does not matter.
std::vector<HostileCase> HostileCases() {
  // Some rows depend on exact Lua behaviour. "return f()" is a tail call that needs no new stack
  // level, so that recursion ends by the budget and not by a stack overflow. The separator row
  // asks for 2^40 letters and 2^40 - 1 commas. The pattern rows look for a 'b' in a text of 'a'
  // only, so the matcher goes on trying other splits. The __len row claims 2^30 entries for an
  // empty table, so inserting at 1 would shift about a billion slots.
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
      {"binary chunk", TestSupport::LuaBinaryChunk("hacked = true"), Status::SyntaxError,
       "attempt to load a binary chunk"},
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
      {"copying storm", "local s = string.rep('x', 1e6) for i = 1, 1e9 do local c = s .. i end", Status::BudgetExceeded,
       "work budget"},
      {"backtracking pattern", "string.find(string.rep('a', 3000), string.rep('a*', 20) .. 'b')",
       Status::BudgetExceeded, "work budget"},
      {"backtracking gsub", "string.gsub(string.rep('a', 3000), '.-.-.-b', '')", Status::BudgetExceeded, "work budget"},
      // Library functions that loop in C are charged by size: no call of
      // them runs past the budget, however large the table.
      {"sorting a large table again and again",
       "local t = {} for i = 1, 200000 do t[i] = (i * 7919) % 200000 end while true do table.sort(t) end",
       Status::BudgetExceeded, "ran past its"},
      {"sorting with a comparator",
       "local t = {} for i = 1, 100000 do t[i] = -i end "
       "while true do table.sort(t, function(a, b) return a > b end) end",
       Status::BudgetExceeded, "ran past its"},
      {"inserting at the front of a large table",
       "local t = {} for i = 1, 100000 do t[i] = i end while true do table.insert(t, 1, 0) table.remove(t, 1) end",
       Status::BudgetExceeded, "ran past its"},
      {"a length metamethod that claims a huge table",
       "local t = setmetatable({}, {__len = function() return 2^30 end}) table.insert(t, 1, 0)", Status::BudgetExceeded,
       "ran past its"},
      {"concatenating empty strings",
       "local t = {} for i = 1, 200000 do t[i] = '' end while true do table.concat(t) end", Status::BudgetExceeded,
       "ran past its"},
      {"unpacking a large table", "local t = {} for i = 1, 100000 do t[i] = i end while true do table.unpack(t) end",
       Status::BudgetExceeded, "ran past its"},
      {"reading every byte", "local s = string.rep('x', 200000) while true do string.byte(s, 1, -1) end",
       Status::BudgetExceeded, "ran past its"},
      {"error text with new lines", "error('line one\\n[ERROR] forged line')", Status::RuntimeError,
       "line one [ERROR] forged line"},
      {"error object", "error({})", Status::RuntimeError, "(error object is a table value)"},
  };
}

// Every row goes through the same sequence: run the script, check status and message, check that
// no code ran behind the stop, then run harmless code in the same interpreter and in a new one.
// The last two steps matter because a stop that damages the interpreter would show only in later
// calls.
TEST(Sandbox, HostileScriptsAreRefusedOrStoppedAndTheNextScriptRuns) {
  for (const HostileCase& hostile : HostileCases()) {
    // All rows fail on the same source lines, so the trace puts the row's name into each failure
    // message.
    SCOPED_TRACE(hostile.name);
    auto lua = MakeInterpreter();
    const Result result = lua->RunChunk(hostile.code, "hostile");
    // The status tells a refused script from a stopped one: a caught-and-repeated endless loop
    // must still come back as BudgetExceeded and not as Ok or RuntimeError.
    EXPECT_EQ(result.status, hostile.status) << result.message;
    // Only a part is compared, which leaves the text around it, such as a chunk position, free to
    // change.
    EXPECT_NE(result.message.find(hostile.message), std::string::npos) << result.message;
    // Messages stay on one line whatever text a script raises, so a script cannot make its error
    // look like a separate log entry.
    EXPECT_EQ(result.message.find('\n'), std::string::npos);

    // Several rows set hacked after a pcall that wraps an endless loop. If pcall could swallow the
    // stop, "for i = 1, 10" would end after ten rounds and hacked would be true, so nil shows that
    // the stop passes through pcall and xpcall.
    Value hacked;
    ASSERT_TRUE(lua->GetGlobal("hacked", hacked).Ok());
    EXPECT_TRUE(hacked.IsNil());

    // The same interpreter runs the next script with its full budget ...
    RunOk(*lua, "local n = 0 for i = 1, 100000 do n = n + i end total = n");
    // 100000 * 100001 / 2 = 5000050000. The loop needs a good share of work, so it would be
    // stopped if the spent budget of the hostile call carried over.
    EXPECT_EQ(LuaTest::Number(*lua, "total"), 5000050000.0);
    // ... and so does a fresh one.
    auto fresh = MakeInterpreter();
    // The new interpreter shares the process and the module library with the stopped one, so
    // damage done to shared state would show here.
    RunOk(*fresh, "total = 1 + 1");
    EXPECT_EQ(LuaTest::Number(*fresh, "total"), 2.0);
  }
}

// The charged versions of the table and string functions must still behave like the standard ones.
// The script covers duplicates, a descending comparator, the __lt metamethod, empty and
// single-entry tables, and inserting or removing at both ends.
TEST(Sandbox, ChargedTableAndStringFunctionsGiveTheLibrarysResults) {
  auto lua = MakeInterpreter();
  // The edits of shifted go 1,2,3 to 0,1,2,3 to 0,1,2,3,9 to 0,1,x,2,3,9. Removing the first and
  // the last entry then gives "0 9" and leaves 1,x,2,3.
  RunOk(*lua, R"(
    local function join(t) return table.concat(t, ',') end
    local numbers = {5, 3, 9, 1, 7, 3, 2, 8}
    table.sort(numbers)
    local words = {'pear', 'apple', 'fig', 'banana'}
    table.sort(words, function(a, b) return a > b end)
    local Boxed = {__lt = function(a, b) return a.v < b.v end}
    local boxes = {}
    for _, v in ipairs({4, 1, 3}) do boxes[#boxes + 1] = setmetatable({v = v}, Boxed) end
    table.sort(boxes)
    local empty, one = {}, {1}
    table.sort(empty) table.sort(one)
    local shifted = {1, 2, 3}
    table.insert(shifted, 1, 0) table.insert(shifted, 9) table.insert(shifted, 3, 'x')
    local removed = table.remove(shifted, 1) .. ' ' .. table.remove(shifted)
    result = join(numbers) .. ' | ' .. join(words) .. ' | ' .. boxes[1].v .. boxes[2].v .. boxes[3].v .. ' | ' ..
             #empty .. one[1] .. ' | ' .. join(shifted) .. ' | ' .. removed .. ' | ' ..
             select('#', table.unpack({1, 2, 3}, 2)) .. ' ' .. table.concat({1, 2, 3, 4}, '-', 2, 3) .. ' | ' ..
             table.concat({string.byte('abc', -2, -1)}, ',')
    ok, message = pcall(table.sort, {3, 'a', 1})
  )");
  // The later parts check ranges: unpacking {1, 2, 3} from 2 gives two values, concat from 2 to 3
  // gives 2-3, and bytes -2 to -1 of 'abc' are 98 and 99. "01" is the length of the empty table
  // followed by the entry of the single one.
  EXPECT_EQ(Text(*lua, "result"), "1,2,3,3,5,7,8,9 | pear,fig,banana,apple | 134 | 01 | 1,x,2,3 | 0 9 | 2 2-3 | 98,99");
  // Sorting numbers with a string must raise the usual comparison error. If the sort succeeded,
  // pcall would return true alone, message would be nil and Text would fail.
  EXPECT_NE(Text(*lua, "message").find("attempt to compare"), std::string::npos);
}

// Random numbers must depend on the interpreter's own seed only, so that a script's results can be
// repeated whatever other scripts do.
TEST(Sandbox, EachInterpreterDrawsFromItsOwnGenerator) {
  // Takes one number of each form of math.random as a single text. Each call moves the generator
  // on, so two calls in a row read two successive parts of its sequence.
  const auto draws = [](Interpreter& lua) {
    RunOk(lua, "drawn = math.random() .. ' ' .. math.random(6) .. ' ' .. math.random(10, 20)");
    return Text(lua, "drawn");
  };
  auto reference = MakeInterpreter();
  // The reference runs undisturbed and supplies the two expected parts of the sequence for seed 5.
  reference->SeedRandom(5);
  const std::string first = draws(*reference);
  const std::string second = draws(*reference);
  // Without this check a generator that never moves on would pass the comparisons below.
  EXPECT_NE(first, second);

  // The same seed gives the same numbers, whatever another script seeds.
  auto lua = MakeInterpreter();
  // The meddler seeds and draws between the steps of lua. With a shared generator, its seed of 1
  // would replace the sequence that lua is in the middle of.
  auto meddler = MakeInterpreter();
  lua->SeedRandom(5);
  RunOk(*meddler, "math.randomseed(1) x = math.random()");
  EXPECT_EQ(draws(*lua), first);
  RunOk(*meddler, "math.randomseed(1)");
  EXPECT_EQ(draws(*lua), second);
  // A script's own seed is the host's seed of that number.
  auto seeded = MakeInterpreter();
  seeded->SeedRandom(1);
  // The lambda runs at once: it seeds through the script function and then draws. The two sides
  // use different interpreters, so the order in which the arguments are evaluated has no effect.
  EXPECT_EQ(draws(*seeded), [&] {
    RunOk(*meddler, "math.randomseed(1)");
    return draws(*meddler);
  }());

  // Both bounds of an integer draw are included, while the plain form stays below 1. A single
  // argument of 0 means the range 1 to 0 and is as empty as 5 to 4. select(2, ...) keeps the
  // message that pcall returns after false. The interpreter was seeded above, so the draws are the
  // same in each run.
  RunOk(*lua, R"(
    inRange = true
    for i = 1, 1000 do
      local a, b, c = math.random(), math.random(3), math.random(-2, 2)
      inRange = inRange and a >= 0 and a < 1 and b >= 1 and b <= 3 and b % 1 == 0 and c >= -2 and c <= 2
    end
    empty = select(2, pcall(math.random, 0))
    reversed = select(2, pcall(math.random, 5, 4))
    many = select(2, pcall(math.random, 1, 2, 3))
  )");
  Value inRange;
  ASSERT_TRUE(lua->GetGlobal("inRange", inRange).Ok());
  // Once a draw falls outside its range, inRange stays false for the rest of the loop, so one look
  // at the end covers all 1000 rounds.
  EXPECT_TRUE(inRange.AsBoolean());
  EXPECT_NE(Text(*lua, "empty").find("interval is empty"), std::string::npos);
  EXPECT_NE(Text(*lua, "reversed").find("interval is empty"), std::string::npos);
  EXPECT_NE(Text(*lua, "many").find("wrong number of arguments"), std::string::npos);
}

TEST(Sandbox, EmptyStringRepeatedBillionsOfTimesIsEmptyAtOnce) {
  auto lua = MakeInterpreter();
  // A loop over the count would take more than two billion rounds to build nothing. The other two
  // calls pin the neighbouring cases: three copies have two separators, and zero copies give an
  // empty string.
  RunOk(*lua, "a = string.rep('', 2^31 - 1) b = ('x'):rep(3, '-') c = ('x'):rep(0)");
  EXPECT_EQ(Text(*lua, "a"), "");
  EXPECT_EQ(Text(*lua, "b"), "x-x-x");
  EXPECT_EQ(Text(*lua, "c"), "");
  // The charge must follow the size of the result and not the count, which alone would exceed this
  // bound about two million times.
  EXPECT_LT(lua->WorkOfLastCall(), 1000u);
}

// The first script keeps its table in a local, so the memory can be freed after the stop; the
// second keeps it in a global, so it cannot. Both cases must leave the interpreter usable by the
// host.
TEST(Sandbox, MemoryStaysWithinTheLimitAndIsGivenBackAfterAStop) {
  Limits limits;
  limits.memoryBytes = 2 * 1024 * 1024;
  auto lua = MakeInterpreter(limits);
  // Taken once the interpreter is set up, so the comparison after the stop measures only what the
  // script left behind.
  const std::size_t before = lua->MemoryInUse();
  EXPECT_EQ(lua->RunChunk("local bomb = {} for i = 1, 1e9 do bomb[i] = i end", "bomb").status,
            Status::OutOfMemory);
  // What the stopped call left behind is collected at once.
  EXPECT_LT(lua->MemoryInUse(), before + 64 * 1024);
  EXPECT_EQ(lua->RunChunk("x = 1", "after").status, Status::Ok);

  // A script that keeps all its memory stays at the limit; the host can still read and close it.
  EXPECT_EQ(lua->RunChunk("kept = {} for i = 1, 1e9 do kept[i] = i end", "keeper").status, Status::OutOfMemory);
  // The table is still reachable through kept and cannot be collected. The check allows 64 KiB
  // above the limit.
  EXPECT_LE(lua->MemoryInUse(), limits.memoryBytes + 64 * 1024);
  Value kept;
  // Reading must succeed although the memory is used up. The interpreter is then closed in this
  // same state when the test ends.
  EXPECT_TRUE(lua->GetGlobal("kept", kept).Ok());
}

// Stands for a slow host function: each call moves the manual clock, which the fixture has
// switched on, so the test needs no real waiting.
struct Stopwatch {
  void Advance() { Platform::Engine::Clock::AdvanceManual(1.0); }
};

TEST(Sandbox, TimeLimitStopsACallWhoseInstructionsAreSlow) {
  // Static, so the type is set up once and outlives the interpreter and the reference made from it
  // below.
  static HostType<Stopwatch> type = [] {
    HostType<Stopwatch> t("Stopwatch");
    t.Method("Advance", [](Stopwatch& self, Call&) { self.Advance(); });
    return t;
  }();
  Limits limits;
  // Large enough that the time limit is reached first; a single Advance by 1.0 already passes the
  // 0.5 allowed.
  limits.workBudget = 1'000'000'000;
  limits.timeLimitSeconds = 0.5;
  auto lua = MakeInterpreter(limits);
  Stopwatch stopwatch;
  ASSERT_TRUE(lua->SetGlobal("Stopwatch", Value::Object(type.Ref(stopwatch))).Ok());
  const Result result = lua->RunChunk("while true do Stopwatch.Advance() end", "slow");
  EXPECT_EQ(result.status, Status::BudgetExceeded);
  // Both limits report BudgetExceeded, so only the message tells which of them stopped the call.
  EXPECT_NE(result.message.find("time limit of 0.5 s"), std::string::npos) << result.message;
  // The clock now stands beyond the limit, so this passes only if time is counted from the start
  // of each call.
  RunOk(*lua, "x = 1");
}

TEST(Sandbox, CallsOfMissingFunctionsAreErrorsAndArgumentsArrive) {
  auto lua = MakeInterpreter();
  // The host passes two arguments for three parameters. The third arrives as nil, and "c or 0"
  // makes the total 2 + 3 + 0 = 5.
  RunOk(*lua, "function Sum(a, b, c) total = a + b + (c or 0) end");
  const Value arguments[] = {Value::Number(2), Value::Number(3)};
  EXPECT_TRUE(lua->CallFunction("Sum", arguments).Ok());
  EXPECT_EQ(LuaTest::Number(*lua, "total"), 5.0);
  const Result missing = lua->CallFunction("Update");
  EXPECT_EQ(missing.status, Status::RuntimeError);
  // The whole text is compared here: a call made by the host has no script position in front.
  EXPECT_EQ(missing.message, "attempt to call global 'Update' (a nil value)");
  EXPECT_TRUE(lua->IsFunction("Sum"));
  EXPECT_FALSE(lua->IsFunction("Update"));
}

TEST(Sandbox, GlobalsAreReadAndWrittenWithoutRunningScriptMetamethods) {
  auto lua = MakeInterpreter();
  // Any ordinary lookup of an absent global would now loop, and any ordinary write of a new one
  // would raise an error.
  RunOk(*lua, "setmetatable(_G, {__index = function() while true do end end, __newindex = function() error('x') end})");
  // The name speed does not exist yet, so a write that honours metamethods would end in __newindex
  // and fail.
  EXPECT_TRUE(lua->SetGlobal("speed", Value::Number(4)).Ok());
  Value value;
  EXPECT_TRUE(lua->GetGlobal("missing", value).Ok());
  EXPECT_TRUE(value.IsNil());
  EXPECT_EQ(LuaTest::Number(*lua, "speed"), 4.0);
  // The same holds for the question whether a function exists: Update is absent, and asking must
  // not start the __index loop.
  EXPECT_FALSE(lua->IsFunction("Update"));
}

TEST(Sandbox, PrintGoesToTheHandler) {
  auto lua = MakeInterpreter();
  std::vector<std::string> lines;
  // The line arrives as a view and is copied, so the text is still there after the handler has
  // returned.
  lua->SetPrintHandler([&lines](std::string_view line) { lines.emplace_back(line); });
  RunOk(*lua, "print(1, 'two', nil, true, 2.5) print()");
  ASSERT_EQ(lines.size(), 2u);
  // Arguments are joined by tabs, and nil and booleans are written out. A print without arguments
  // still delivers one line, an empty one.
  EXPECT_EQ(lines[0], "1\ttwo\tnil\ttrue\t2.5");
  EXPECT_EQ(lines[1], "");
}

TEST(Sandbox, SyntaxErrorsAreReportedWithTheChunkName) {
  auto lua = MakeInterpreter();
  const Result result = lua->RunChunk("function Update(", "Mover\nforged");
  EXPECT_EQ(result.status, Status::SyntaxError);
  // Searching backwards from position 0 matches only at the start. The newline in the chunk name
  // has become a space, so the message remains one line.
  EXPECT_EQ(result.message.rfind("Mover forged:1:", 0), 0u) << result.message;
}

TEST(Sandbox, ArraysAndTablesKeptByTheHost) {
  auto lua = MakeInterpreter();
  const TableRef messages = lua->CreateTable();
  ASSERT_TRUE(messages.Valid());
  // The script adds a named field to the host's table, which the next SetArray has to remove.
  RunOk(*lua, "function ReadMessages(m, n) seen = table.concat(m, ',') .. '/' .. n m.extra = 1 end");
  const Value first[] = {Value::String("a"), Value::String("b")};
  ASSERT_TRUE(lua->SetArray(messages, first).Ok());
  const Value arguments[] = {Value::Table(messages), Value::Number(2)};
  ASSERT_TRUE(lua->CallFunction("ReadMessages", arguments).Ok());
  EXPECT_EQ(Text(*lua, "seen"), "a,b/2");
  const Value second[] = {Value::String("c")};
  // The new array is shorter than the old one. Left-over entries would make Count see three keys,
  // "c", "b" and extra, so the 1 below shows that the table is emptied before it is filled.
  ASSERT_TRUE(lua->SetArray(messages, second).Ok());
  RunOk(*lua, "function Count(m) count = 0 for _ in pairs(m) do count = count + 1 end end");
  const Value table[] = {Value::Table(messages)};
  ASSERT_TRUE(lua->CallFunction("Count", table).Ok());
  EXPECT_EQ(LuaTest::Number(*lua, "count"), 1.0);
  // The reference belongs to the host until it is released here.
  lua->ReleaseTable(messages);

  RunOk(*lua, "list = {1, 'two', true, {x = 1, y = 2}}");
  std::vector<Value> list;
  ASSERT_TRUE(lua->GetGlobalArray("list", list).Ok());
  ASSERT_EQ(list.size(), 4u);
  EXPECT_EQ(list[1].AsString(), "two");
  // A plain table with x and y reaches the host as a vector. Index 3 is the fourth Lua entry,
  // since the host's list starts at 0.
  EXPECT_EQ(list[3].GetType(), Value::Type::Vector);
  // The list still holds four values from the call before. An absent global counts as success and
  // must empty it.
  ASSERT_TRUE(lua->GetGlobalArray("nothing", list).Ok());
  EXPECT_TRUE(list.empty());
}

}  // namespace
