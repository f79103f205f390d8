// Reading and restoring the chunk locals a script's functions capture.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/lua/StateCapture.h"
#include "platform/lua/support/LuaFixture.h"

namespace {

using namespace Platform::Lua;
using Json = nlohmann::ordered_json;
using LuaTest::MakeInterpreter;
using LuaTest::Number;
using LuaTest::RunOk;
using LuaTest::Text;

// The order in which a function first uses the chunk locals decides their indices, so moving lines
// inside these functions changes the expected state. Remember stores the position table itself in
// a global, which lets Report tell whether it was replaced.
constexpr const char* kScript = R"(
  vector = require 'vector'
  local speed = 5
  local name = "bob"
  local alive = true
  local position = vector.new(1, 2)
  local memory = {}
  local function helper() return "" end

  function Update()
    speed = speed + 1
    position.x = position.x + 10
    name = name .. "!"
    alive = not alive
    memory[#memory + 1] = speed
  end

  function Awake()
    local _ = speed .. helper()
  end

  function Report()
    reported = speed .. " " .. name .. " " .. tostring(alive) .. " " .. position.x .. "," .. position.y
    samePosition = position == remembered
  end

  function Remember() remembered = position end
)";

// The order matters, since a local is listed under the first function that captures it. The last
// three names match no function of the script and must be passed over without an error.
const std::vector<std::string> kFunctions = {"Update", "Awake", "Report", "obj.tick", "", "Missing"};

TEST(StateCapture, CapturesEachChunkLocalOnceWithItsFirstFunction) {
  auto lua = MakeInterpreter();
  RunOk(*lua, kScript);
  const CapturedState state = StateCapture::Capture(*lua, kFunctions);
  // The index counts a function's captured variables from 0 in order of first use. Awake uses
  // speed at 0 and helper at 1, but speed is already listed under Update, so only helper appears.
  // Report writes a global first, which puts _ENV at 0; its other captures are known by then.
  // Tables that are no vectors, functions and _ENV are listed as unsupported with an empty value.
  const Json expected = Json::parse(R"([
    {"index": 0, "type": "number", "value": 5.0, "functionName": "Update", "name": "speed"},
    {"index": 1, "type": "vector", "value": [1.0, 2.0], "functionName": "Update", "name": "position"},
    {"index": 2, "type": "string", "value": "bob", "functionName": "Update", "name": "name"},
    {"index": 3, "type": "bool", "value": true, "functionName": "Update", "name": "alive"},
    {"index": 4, "type": "unsupported", "value": "", "functionName": "Update", "name": "memory"},
    {"index": 1, "type": "unsupported", "value": "", "functionName": "Awake", "name": "helper"},
    {"index": 0, "type": "unsupported", "value": "", "functionName": "Report", "name": "_ENV"}
  ])");
  EXPECT_EQ(state.values, expected) << state.values.dump(2);
  // A captured local function is the commonest Lua idiom, not an error.
  EXPECT_TRUE(state.errors.empty());
}

TEST(StateCapture, RestoreBringsBackLocalsIncludingAVectorTableInPlace) {
  auto lua = MakeInterpreter();
  RunOk(*lua, kScript);
  const CapturedState start = StateCapture::Capture(*lua, kFunctions);
  // Must run before the updates and the restore, so that remembered refers to the original table.
  ASSERT_TRUE(lua->CallFunction("Remember").Ok());
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(lua->CallFunction("Update").Ok());
  ASSERT_TRUE(lua->CallFunction("Report").Ok());
  // Three updates take speed from 5 to 8 and x from 1 to 31, and an odd number of flips leaves
  // alive false.
  EXPECT_EQ(Text(*lua, "reported"), "8 bob!!! false 31,2");

  // Through text, as checkpoints store it.
  const Json stored = Json::parse(start.values.dump());
  EXPECT_EQ(stored, start.values);
  // The unsupported entries for memory, helper and _ENV are part of this state and must not
  // produce errors.
  EXPECT_TRUE(StateCapture::Restore(*lua, stored).empty());
  ASSERT_TRUE(lua->CallFunction("Report").Ok());
  EXPECT_EQ(Text(*lua, "reported"), "5 bob true 1,2");
  Value same;
  ASSERT_TRUE(lua->GetGlobal("samePosition", same).Ok());
  // With a new table in position, remembered would still hold 31,2 and the comparison in Report
  // would be false.
  EXPECT_TRUE(same.AsBoolean()) << "the vector table is updated, not replaced";
}

TEST(StateCapture, RestoreIntoAFreshInterpreterOfTheSameScript) {
  auto first = MakeInterpreter();
  RunOk(*first, kScript);
  // Two updates give speed 7 and x 21, and alive is flipped back to true.
  for (int i = 0; i < 2; ++i) ASSERT_TRUE(first->CallFunction("Update").Ok());
  const CapturedState saved = StateCapture::Capture(*first, kFunctions);

  auto second = MakeInterpreter();
  // The script has to run first: Restore finds the variables through the script's functions, which
  // do not exist before.
  RunOk(*second, kScript);
  EXPECT_TRUE(StateCapture::Restore(*second, saved.values).empty());
  ASSERT_TRUE(second->CallFunction("Report").Ok());
  EXPECT_EQ(Text(*second, "reported"), "7 bob!! true 21,2");
}

TEST(StateCapture, MismatchesAreReportedAndLeaveVariablesAlone) {
  auto lua = MakeInterpreter();
  // Update uses a before b, so a has index 0 and b index 1 although b is declared first.
  RunOk(*lua, R"(
    vector = require 'vector'
    local b, a = 1, 2
    local word = "w"
    local count = 3
    local spot = {}
    function Update() return a + b, word, count, spot end
    function Report() reported = a .. b .. word .. type(count) end
  )");
  // In order: a name that does not fit its index, a correct entry, a vector for a string, a vector
  // for a number, a vector for a table without x and y, an index beyond the captures, and a
  // function that does not exist.
  const Json saved = Json::parse(R"([
    {"index": 0, "type": "number", "value": 10, "functionName": "Update", "name": "b"},
    {"index": 1, "type": "number", "value": 20, "functionName": "Update", "name": "b"},
    {"index": 2, "type": "vector", "value": [1, 1], "functionName": "Update", "name": "word"},
    {"index": 3, "type": "vector", "value": [5, 6], "functionName": "Update", "name": "count"},
    {"index": 4, "type": "vector", "value": [7, 8], "functionName": "Update", "name": "spot"},
    {"index": 9, "type": "number", "value": 1, "functionName": "Update", "name": "far"},
    {"index": 0, "type": "number", "value": 1, "functionName": "Missing", "name": "a"}
  ])");
  const std::vector<std::string> errors = StateCapture::Restore(*lua, saved);
  // Only the wrong name and the string are reported. The other entries that cannot be applied are
  // skipped silently, and the number takes the vector without complaint.
  EXPECT_EQ(errors, (std::vector<std::string>{"Trying to assign b to a", "Type mismatch (string vs Vector)"}));
  ASSERT_TRUE(lua->CallFunction("Report").Ok());
  // a kept 2, b took 20, word kept, count became a vector table (and spot, a plain table, stayed).
  EXPECT_EQ(Text(*lua, "reported"), "220wtable");
  // Update returns its captures, which gives access to the locals: count now has x = 5, and spot
  // must have gained no fields.
  RunOk(*lua, "local _, _, c, s = Update() cx = c.x isempty = next(s) == nil");
  EXPECT_EQ(Number(*lua, "cx"), 5.0);
  Value isEmpty;
  ASSERT_TRUE(lua->GetGlobal("isempty", isEmpty).Ok());
  EXPECT_TRUE(isEmpty.AsBoolean());
}

TEST(StateCapture, HostileStatesCannotReachTheHostsOwnFunctions) {
  auto lua = MakeInterpreter();
  // Update is now the host's own require under a script name, while Tick is a real script
  // function. Restoring into require could overwrite what it needs to load modules.
  RunOk(*lua, "Update = require local count = 0 function Tick() count = count + 1 return count end");
  // The first two entries aim at host functions, whose captures have an empty name in Lua. The
  // next six are malformed: no object, a negative and a fractional index, a text for a number, a
  // vector with one part, and no value at all. Only the last entry is valid.
  const Json hostile = Json::parse(R"([
    {"index": 0, "type": "number", "value": 1, "functionName": "Update", "name": ""},
    {"index": 0, "type": "string", "value": "x", "functionName": "print", "name": ""},
    "not an object",
    {"index": -1, "type": "number", "value": 1, "functionName": "Tick", "name": "count"},
    {"index": 0.5, "type": "number", "value": 1, "functionName": "Tick", "name": "count"},
    {"index": 0, "type": "number", "value": "text", "functionName": "Tick", "name": "count"},
    {"index": 0, "type": "vector", "value": [1], "functionName": "Tick", "name": "count"},
    {"index": 0, "type": "number", "functionName": "Tick", "name": "count"},
    {"index": 0, "type": "number", "value": 41, "functionName": "Tick", "name": "count"}
  ])");
  EXPECT_TRUE(StateCapture::Restore(*lua, hostile).empty());
  // A state that is no array at all is also accepted and changes nothing.
  EXPECT_TRUE(StateCapture::Restore(*lua, Json("")).empty());
  RunOk(*lua, "loaded = Update('vector') ~= nil n = Tick()");
  // The valid entry set count to 41 and Tick adds one, so bad entries neither stop the restore nor
  // leave traces.
  EXPECT_EQ(Number(*lua, "n"), 42.0);
  // Capture leaves host functions out as well, so their internals never enter a saved state.
  EXPECT_TRUE(StateCapture::Capture(*lua, std::vector<std::string>{"Update", "print"}).values.empty());
}

}  // namespace
