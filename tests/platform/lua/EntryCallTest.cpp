// Entry calls: arguments of every kind arrive, every outcome leaves the
// interpreter's stack as it was, and the function is the global's current
// value, read raw, whatever the name.
#include <gtest/gtest.h>

#include <lua.hpp>

#include <string>
#include <vector>

#include "platform/lua/HostClass.h"
#include "platform/lua/detail/InterpreterState.h"
#include "platform/lua/support/LuaFixture.h"

namespace {

using namespace Platform::Lua;
using LuaTest::MakeInterpreter;
using LuaTest::Number;
using LuaTest::RunOk;
using LuaTest::Text;

struct Record {
  float xPos = 0;
};

const HostType<Record>& RecordType() {
  static const HostType<Record> type = [] {
    HostType<Record> t("Record");
    t.Field("xPos", &Record::xPos);
    return t;
  }();
  return type;
}

int Top(Interpreter& lua) { return lua_gettop(lua.State().L()); }

constexpr const char* kDescribe = R"(
function Describe(...)
  local parts = {}
  for i = 1, select('#', ...) do
    local v = select(i, ...)
    if type(v) == 'table' then
      parts[i] = v.x and ('v' .. v.x .. ',' .. v.y) or ('t' .. #v)
    else
      parts[i] = tostring(v)
    end
  end
  seen = table.concat(parts, ' ')
end)";

TEST(EntryCall, ArgumentsOfEveryKindArriveAndTheStackStaysAsItWas) {
  auto lua = MakeInterpreter();
  RunOk(*lua, kDescribe);
  const TableRef list = lua->CreateTable();
  const Value elements[] = {Value::Number(1), Value::Number(2)};
  ASSERT_TRUE(lua->SetArray(list, elements).Ok());
  Record record;
  const int top = Top(*lua);
  struct Case {
    std::vector<Value> arguments;
    const char* seen;
  } cases[] = {
      {{}, ""},
      {{Value::Number(2), Value::Boolean(true), Value::Nil()}, "2 true nil"},
      {{Value::Table(list)}, "t2"},
      {{Value::String("a"), Value::Number(1)}, "a 1"},
      {{Value::Vector(1, 2)}, "v1,2"},
      {{Value::Object(RecordType().Ref(record))}, "Record"},
      {{Value::Number(1), Value::Number(2), Value::Number(3), Value::Number(4), Value::Number(5), Value::Number(6),
        Value::Number(7), Value::Number(8), Value::Number(9)},
       "1 2 3 4 5 6 7 8 9"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seen);
    ASSERT_TRUE(lua->CallFunction("Describe", c.arguments).Ok());
    EXPECT_EQ(Text(*lua, "seen"), c.seen);
    EXPECT_EQ(Top(*lua), top);
  }
}

TEST(EntryCall, FailedAndStoppedCallsLeaveTheStackAsItWasAndTheNextCallRuns) {
  Limits limits;
  limits.workBudget = 100000;
  auto lua = MakeInterpreter(limits);
  RunOk(*lua,
        "count = 0 function Good() count = count + 1 end function Boom() error('boom') end "
        "function Spin() while true do end end NotAFunction = 3");
  const int top = Top(*lua);
  struct Case {
    const char* name;
    Status status;
    const char* message;
  } cases[] = {
      {"Boom", Status::RuntimeError, "boom"},
      {"Missing", Status::RuntimeError, "attempt to call global 'Missing' (a nil value)"},
      {"NotAFunction", Status::RuntimeError, "attempt to call global 'NotAFunction' (a number value)"},
      {"Spin", Status::BudgetExceeded, "work budget"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (int i = 0; i < 3; ++i) {
      const Result result = lua->CallFunction(c.name);
      EXPECT_EQ(result.status, c.status);
      EXPECT_NE(result.message.find(c.message), std::string::npos) << result.message;
      EXPECT_EQ(Top(*lua), top);
    }
    ASSERT_TRUE(lua->CallFunction("Good").Ok());
  }
  EXPECT_EQ(Number(*lua, "count"), 4.0);
}

TEST(EntryCall, TheFunctionIsTheGlobalsCurrentValueReadRaw) {
  auto lua = MakeInterpreter();
  RunOk(*lua, "function Update() function Update() step = 2 end step = 1 end");
  ASSERT_TRUE(lua->CallFunction("Update").Ok());
  EXPECT_EQ(Number(*lua, "step"), 1.0);
  ASSERT_TRUE(lua->CallFunction("Update").Ok());
  EXPECT_EQ(Number(*lua, "step"), 2.0);

  // A script's own lookup on the globals must not run when the host looks
  // for an entry function that is gone.
  RunOk(*lua, "Update = nil setmetatable(_G, {__index = function() while true do end end})");
  const Result gone = lua->CallFunction("Update");
  EXPECT_EQ(gone.status, Status::RuntimeError);
  EXPECT_EQ(gone.message, "attempt to call global 'Update' (a nil value)");
}

TEST(EntryCall, EveryNameCallsItsOwnFunctionHoweverManyThereAre) {
  auto lua = MakeInterpreter();
  std::string source = "hits = {}";
  std::vector<std::string> names;
  for (int i = 1; i <= 40; ++i) {
    names.push_back("Entry" + std::to_string(i));
    source += " function " + names.back() + "() hits[#hits + 1] = " + std::to_string(i) + " end";
  }
  RunOk(*lua, source);
  for (int round = 0; round < 2; ++round) {
    for (const std::string& name : names) ASSERT_TRUE(lua->CallFunction(name).Ok()) << name;
  }
  std::vector<Value> hits;
  ASSERT_TRUE(lua->GetGlobalArray("hits", hits).Ok());
  ASSERT_EQ(hits.size(), 80u);
  for (std::size_t i = 0; i < hits.size(); ++i) EXPECT_EQ(hits[i].AsNumber(), static_cast<double>(i % 40 + 1));
}

// Names too long to be kept take the general way, before and after the
// kept ones, and leave the stack as it was.
TEST(EntryCall, LongNamesAndKeptNamesCallTheirOwnFunctions) {
  auto lua = MakeInterpreter();
  RunOk(*lua,
        "trail = '' function Update() trail = trail .. 'u' end "
        "function AnEntryFunctionWithALongName(x) trail = trail .. 'L' .. tostring(x) end");
  const int top = Top(*lua);
  const Value two[] = {Value::Number(2)};
  for (int i = 0; i < 2; ++i) {
    ASSERT_TRUE(lua->CallFunction("AnEntryFunctionWithALongName", two).Ok());
    ASSERT_TRUE(lua->CallFunction("Update").Ok());
    EXPECT_EQ(Top(*lua), top);
  }
  EXPECT_EQ(Text(*lua, "trail"), "L2uL2u");
}

// A global function that adds its mark and a comma to the global trail.
std::string TrailEntry(const std::string& name, const std::string& mark) {
  return " function " + name + "() trail = trail .. '" + mark + ",' end";
}

// Kept names are compared as words: names of every keepable length that
// differ in a single byte, anywhere, still call their own functions.
TEST(EntryCall, KeptNamesThatDifferInOneByteCallTheirOwnFunctions) {
  auto lua = MakeInterpreter();
  // At most eight names are kept: these eight, in three kinds of compare.
  const std::vector<std::string> names = {"Upd",       "Upe",       "Updat1",          "Updat2",
                                          "Step_A_Go", "Step_B_Go", "Update_x_15_chr", "Update_x_15_chs"};
  std::string source = "trail = ''";
  for (std::size_t i = 0; i < names.size(); ++i) {
    source += TrailEntry(names[i], std::to_string(i));
  }
  RunOk(*lua, source);
  std::string expected;
  for (int round = 0; round < 3; ++round) {
    for (std::size_t i = 0; i < names.size(); ++i) {
      ASSERT_TRUE(lua->CallFunction(names[i]).Ok()) << names[i];
      expected += std::to_string(i) + ",";
    }
  }
  EXPECT_EQ(Text(*lua, "trail"), expected);
}

// A caller's kept slot is learnt at the first call of its name and then
// calls that name's current function; names the interpreter cannot keep
// (long ones, past the few it keeps) leave the slot 0 and still call theirs.
TEST(EntryCall, KeptSlotsCallTheirOwnNamesAndLearnTheirPlaceOnce) {
  auto lua = MakeInterpreter();
  std::string source = "trail = '' function AnEntryFunctionWithALongName() trail = trail .. 'L' end";
  std::vector<std::string> names;
  for (int i = 1; i <= 10; ++i) {
    names.push_back("E" + std::to_string(i));
    source += TrailEntry(names.back(), std::to_string(i));
  }
  RunOk(*lua, source);
  names.push_back("AnEntryFunctionWithALongName");
  std::vector<int> slots(names.size(), 0);
  const int top = Top(*lua);
  std::string expected;
  for (int round = 0; round < 2; ++round) {
    for (std::size_t i = 0; i < names.size(); ++i) {
      ASSERT_TRUE(lua->CallFunction(names[i], {}, slots[i]).Ok()) << names[i];
      EXPECT_EQ(Top(*lua), top);
      expected += i + 1 < names.size() ? std::to_string(i + 1) + "," : "L";
    }
  }
  EXPECT_EQ(Text(*lua, "trail"), expected);
  EXPECT_NE(slots.front(), 0);
  EXPECT_EQ(slots.back(), 0);
  // Distinct names never share a place.
  for (std::size_t i = 0; i < slots.size(); ++i) {
    for (std::size_t j = i + 1; j < slots.size(); ++j) {
      if (slots[i] != 0) {
        EXPECT_NE(slots[i], slots[j]) << names[i] << " " << names[j];
      }
    }
  }

  // The kept slot holds the name, not the function: a redefined or removed
  // global is what the next call finds.
  RunOk(*lua, "function E1() trail = 'again' end");
  ASSERT_TRUE(lua->CallFunction("E1", {}, slots[0]).Ok());
  EXPECT_EQ(Text(*lua, "trail"), "again");
  RunOk(*lua, "E1 = nil");
  const Result gone = lua->CallFunction("E1", {}, slots[0]);
  EXPECT_EQ(gone.status, Status::RuntimeError);
  EXPECT_EQ(gone.message, "attempt to call global 'E1' (a nil value)");
  EXPECT_EQ(Top(*lua), top);
}

}  // namespace
