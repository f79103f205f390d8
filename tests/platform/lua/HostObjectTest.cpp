// Host objects seen by scripts: fields, nested objects and operations.
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/lua/HostClass.h"
#include "platform/lua/support/LuaFixture.h"

namespace {

using namespace Platform::Lua;
using LuaTest::MakeInterpreter;
using LuaTest::Number;
using LuaTest::RunOk;
using LuaTest::Text;

// Shaped like the state records and API objects the script system exposes.
struct Record {
  float xPos = 0;
  float yPos = 0;
  std::uint32_t guid = 0xFFFFFFFF;
  std::int32_t tag = 0x7FFFFFFF;
  bool destroyed = false;
};

struct Hit {
  Record instance;
  std::string identifier;
};

struct Api {
  std::atomic<bool> right{false};
  Record* playerData = nullptr;
  std::vector<std::string> log;
};

const HostType<Record>& RecordType() {
  static const HostType<Record> type = [] {
    HostType<Record> t("ObjectStateData");
    t.Field("xPos", &Record::xPos).Field("yPos", &Record::yPos);
    t.Field("guid", &Record::guid).Field("tag", &Record::tag).Field("destroyed", &Record::destroyed);
    return t;
  }();
  return type;
}

const HostType<Hit>& HitType() {
  static const HostType<Hit> type = [] {
    HostType<Hit> t("HitData");
    t.Object("instance", &Hit::instance, RecordType()).Field("identifier", &Hit::identifier);
    return t;
  }();
  return type;
}

const HostType<Api>& ApiType() {
  static const HostType<Api> type = [] {
    HostType<Api> t("Game");
    t.Field("right", &Api::right, Access::ReadOnly);
    t.Object("playerData", &Api::playerData, RecordType(), Access::ReadOnly);
    t.Method("Peek", [](Api&, Call& call) { call.ReturnNumber(call.ConstObject<Record>(0, RecordType()).xPos); });
    t.Method("Contains", [](Api&, Call& call) {
      call.ReturnBoolean((call.Int(0) & call.Int(1)) == call.Int(1));
    });
    t.Method("Log", [](Api& self, Call& call) { self.log.push_back(call.Describe(0)); });
    t.Method("Say", [](Api& self, Call& call) {
      self.log.push_back(std::string(call.String(1)) + "@" + std::to_string(call.UInt(0)));
    });
    t.Method("Move", [](Api&, Call& call) {
      Record& record = call.Object<Record>(0, RecordType());
      record.xPos += call.Float(1);
    });
    t.Method("Hide", [](Api& self, Call& call) {
      self.log.push_back(call.Count() == 3 ? "hide other" : "hide self");
    });
    t.Method("Pair", [](Api&, Call& call) {
      call.ReturnNumber(1);
      call.ReturnString("two");
      call.ReturnVector(3, 4);
    });
    t.Method("Refuse", [](Api&, Call&) { throw ScriptError("refused"); });
    t.Method("Break", [](Api&, Call&) { throw std::runtime_error("Instance is null."); });
    return t;
  }();
  return type;
}

struct ErrorCase {
  const char* code;
  Status status;
  const char* message;
};

class HostObjectTest : public ::testing::Test {
protected:
  void SetUp() override {
    lua = MakeInterpreter();
    ASSERT_TRUE(lua->SetGlobal("obj", Value::Object(RecordType().Ref(record))).Ok());
    ASSERT_TRUE(lua->SetGlobal("hitData", Value::Object(HitType().Ref(hit))).Ok());
    ASSERT_TRUE(lua->SetGlobal("Game", Value::Object(ApiType().Ref(api))).Ok());
  }

  Result Run(std::string_view code) { return lua->RunChunk(code, "script"); }

  void ExpectErrors(std::span<const ErrorCase> cases) {
    for (const ErrorCase& error : cases) {
      SCOPED_TRACE(error.code);
      const Result result = Run(error.code);
      EXPECT_EQ(result.status, error.status);
      EXPECT_NE(result.message.find(error.message), std::string::npos) << result.message;
    }
  }

  Record record;
  Hit hit;
  Api api;
  std::unique_ptr<Interpreter> lua;
};

TEST_F(HostObjectTest, ScriptsReadAndWriteFieldsByName) {
  RunOk(*lua, "function Update() obj.xPos = obj.xPos + 1 end");
  for (int i = 0; i < 25; ++i) ASSERT_TRUE(lua->CallFunction("Update").Ok());
  EXPECT_EQ(record.xPos, 25.0f);

  RunOk(*lua, "guid = obj.guid obj.guid = -1 tag = obj.tag obj.tag = -2147483648 obj.destroyed = true");
  EXPECT_EQ(Number(*lua, "guid"), 4294967295.0);
  EXPECT_EQ(record.guid, 0xFFFFFFFFu);
  EXPECT_EQ(Number(*lua, "tag"), 2147483647.0);
  EXPECT_EQ(record.tag, INT32_MIN);
  EXPECT_TRUE(record.destroyed);

  RunOk(*lua, "obj.xPos = 1e300 obj.yPos = 0/0");
  EXPECT_TRUE(std::isinf(record.xPos));
  EXPECT_TRUE(std::isnan(record.yPos));
}

TEST_F(HostObjectTest, NestedObjectsAreTheHostsOwnAndKeepTheirIdentity) {
  hit.identifier = "ray";
  RunOk(*lua, "same = hitData.instance == hitData.instance hitData.instance.yPos = 7 id = hitData.identifier");
  EXPECT_EQ(hit.instance.yPos, 7.0f);
  EXPECT_EQ(Text(*lua, "id"), "ray");
  Value same;
  ASSERT_TRUE(lua->GetGlobal("same", same).Ok());
  EXPECT_TRUE(same.AsBoolean());

  RunOk(*lua, "before = Game.playerData == nil");
  Record player;
  player.xPos = 3;
  api.playerData = &player;
  RunOk(*lua, "x = Game.playerData.xPos");
  EXPECT_EQ(Number(*lua, "x"), 3.0);
  Record other;
  other.xPos = 9;
  api.playerData = &other;  // the next step's record
  RunOk(*lua, "x = Game.playerData.xPos");
  EXPECT_EQ(Number(*lua, "x"), 9.0);
}

TEST_F(HostObjectTest, OperationsAreCalledWithDotOrColon) {
  RunOk(*lua, R"(
    a = Game.Contains(5, 4)
    b = Game:Contains(5, 6)
    Game.Move(obj, 2.5)
    Game:Move(obj, 1)
    Game.Hide(true, false)
    Game.Hide(7, true, false)
    Game.Say(4294967295, "hello")
    Game.Log(nil) Game.Log(2) Game.Log({x = 1, y = 2}) Game.Log(obj)
    n, s, v = Game.Pair()
    vx = v.x
    f = Game.Contains
    c = f(1, 0)
  )");
  EXPECT_TRUE(LuaTest::Number(*lua, "n") == 1.0);
  EXPECT_EQ(Text(*lua, "s"), "two");
  EXPECT_EQ(Number(*lua, "vx"), 3.0);
  EXPECT_EQ(record.xPos, 3.5f);
  Value a, b, c;
  ASSERT_TRUE(lua->GetGlobal("a", a).Ok());
  ASSERT_TRUE(lua->GetGlobal("b", b).Ok());
  ASSERT_TRUE(lua->GetGlobal("c", c).Ok());
  EXPECT_TRUE(a.AsBoolean());
  EXPECT_FALSE(b.AsBoolean());
  EXPECT_TRUE(c.AsBoolean());
  EXPECT_EQ(api.log,
            (std::vector<std::string>{"hide self", "hide other", "hello@4294967295", "nil", "2", "(1, 2)",
                                      "ObjectStateData"}));
}

TEST_F(HostObjectTest, MistakesAreClearErrorsAndHostFailuresCannotBeCaught) {
  const ErrorCase cases[] = {
      {"obj.xPos = 'far'", Status::RuntimeError,
       "script:1: cannot set 'xPos' of ObjectStateData: number expected, got string"},
      {"obj.zPos = 1", Status::RuntimeError, "'zPos' is not a member of ObjectStateData"},
      {"local x = obj.speed", Status::RuntimeError, "'speed' is not a member of ObjectStateData"},
      {"obj[1] = 2", Status::RuntimeError, "members of ObjectStateData are named by strings"},
      {"Game.right = true", Status::RuntimeError, "'right' of Game is read-only"},
      {"Game.Contains = nil", Status::RuntimeError, "'Contains' of Game is read-only"},
      {"hitData.instance = obj", Status::RuntimeError, "'instance' of HitData is read-only"},
      {"Game.Move(hitData, 1)", Status::RuntimeError,
       "bad argument #1 to 'Move' (ObjectStateData expected, got HitData)"},
      {"Game.Move(obj)", Status::RuntimeError, "bad argument #2 to 'Move' (number expected, got no value)"},
      {"Game.Move(obj, {})", Status::RuntimeError, "bad argument #2 to 'Move' (number expected, got table)"},
      {"Game.Refuse()", Status::RuntimeError, "script:1: refused"},
      {"Game.Break()", Status::HostError, "Instance is null."},
      {"pcall(Game.Break) caught = true", Status::HostError, "Instance is null."},
      {"setmetatable(obj, {})", Status::RuntimeError, "bad argument #1 to 'setmetatable' (table expected"},
  };
  ExpectErrors(cases);
  Value caught;
  ASSERT_TRUE(lua->GetGlobal("caught", caught).Ok());
  EXPECT_TRUE(caught.IsNil());
  // A script mistake is an ordinary error the script may handle.
  RunOk(*lua, "ok, message = pcall(Game.Refuse)");
  EXPECT_NE(Text(*lua, "message").find("refused"), std::string::npos);
}

TEST_F(HostObjectTest, SharedObjectsAreReadOnlyAllTheWayDown) {
  Record player;
  player.xPos = 3;
  api.playerData = &player;
  Hit sharedHit;
  ASSERT_TRUE(lua->SetGlobal("shared", Value::Object(HitType().Ref(sharedHit, Access::ReadOnly))).Ok());
  RunOk(*lua, "x = Game.playerData.xPos peeked = Game.Peek(Game.playerData) y = shared.instance.yPos");
  EXPECT_EQ(Number(*lua, "x"), 3.0);
  EXPECT_EQ(Number(*lua, "peeked"), 3.0);
  const ErrorCase cases[] = {
      {"Game.playerData.xPos = 1", Status::RuntimeError, "'xPos' of ObjectStateData is read-only"},
      {"Game.Move(Game.playerData, 1)", Status::RuntimeError,
       "bad argument #1 to 'Move' (ObjectStateData is read-only)"},
      {"shared.identifier = 'x'", Status::RuntimeError, "'identifier' of HitData is read-only"},
      {"shared.instance.xPos = 1", Status::RuntimeError, "'xPos' of ObjectStateData is read-only"},
  };
  ExpectErrors(cases);
  EXPECT_EQ(player.xPos, 3.0f);
  EXPECT_EQ(sharedHit.instance.xPos, 0.0f);
  // The script's own objects stay writable.
  RunOk(*lua, "hitData.instance.xPos = 2");
  EXPECT_EQ(hit.instance.xPos, 2.0f);
}

TEST_F(HostObjectTest, TheBindingIsHiddenFromScripts) {
  RunOk(*lua, "mt = getmetatable(obj) name = tostring(obj) kind = type(obj)");
  EXPECT_EQ(Text(*lua, "mt"), "ObjectStateData");
  EXPECT_EQ(Text(*lua, "name"), "ObjectStateData");
  EXPECT_EQ(Text(*lua, "kind"), "userdata");
  // Nothing a script can reach lets it hand the binding a foreign object.
  EXPECT_EQ(Run("rawset(obj, 'xPos', 1)").status, Status::RuntimeError);
  EXPECT_EQ(Run("local c = Game.Contains; c(obj, 1)").status, Status::RuntimeError);
}

// A class with many members, names built at run time and a name too long
// for the interpreter to intern: every member is still the one named.
struct Wide {
  std::array<double, 100> values{};
  float longField = 0;
};

constexpr const char* kLongName = "aFieldNameFarLongerThanTheInterpreterKeepsAsOneSharedString";

const HostType<Wide>& WideType() {
  static const HostType<Wide> type = [] {
    HostType<Wide> t("Wide");
    for (std::size_t i = 0; i < 100; ++i) {
      t.Property(
          "f" + std::to_string(i), [i](Wide& self, Value& out) { out.SetNumber(self.values[i]); },
          [i](Wide& self, const Value& in) { self.values[i] = in.AsNumber(); });
    }
    t.Field(kLongName, &Wide::longField);
    return t;
  }();
  return type;
}

TEST_F(HostObjectTest, EveryMemberIsFoundByItsNameHoweverManyAndLong) {
  Wide wide;
  for (std::size_t i = 0; i < wide.values.size(); ++i) wide.values[i] = static_cast<double>(i);
  ASSERT_TRUE(lua->SetGlobal("wide", Value::Object(WideType().Ref(wide))).Ok());
  RunOk(*lua, "sum = 0 for i = 0, 99 do sum = sum + wide['f' .. i] * (i + 1) wide['f' .. i] = -i end");
  EXPECT_EQ(Number(*lua, "sum"), 333300.0);
  for (std::size_t i = 0; i < wide.values.size(); ++i) EXPECT_EQ(wide.values[i], -static_cast<double>(i)) << i;

  RunOk(*lua, std::string("wide.") + kLongName + " = 2.5 long = wide." + kLongName + " * 2");
  EXPECT_EQ(wide.longField, 2.5f);
  EXPECT_EQ(Number(*lua, "long"), 5.0);
  const Result missing = Run(std::string("local x = wide.") + kLongName + "s");
  EXPECT_NE(missing.message.find(std::string("'") + kLongName + "s' is not a member of Wide"), std::string::npos)
      << missing.message;
}

// Float fields lie at offsets of their own among fields of other types;
// what a script writes and reads there is what the general Set and Get
// make of the same number.
struct Mixed {
  double before = 0;
  std::int32_t count = 0;
  float value = 0;
  Record inner;
};

const HostType<Mixed>& MixedType() {
  static const HostType<Mixed> type = [] {
    HostType<Mixed> t("Mixed");
    t.Field("before", &Mixed::before).Field("count", &Mixed::count).Field("value", &Mixed::value);
    t.Object("inner", &Mixed::inner, RecordType());
    return t;
  }();
  return type;
}

TEST_F(HostObjectTest, FloatFieldsHoldWhatTheGeneralWayStores) {
  Mixed mixed;
  ASSERT_TRUE(lua->SetGlobal("mixed", Value::Object(MixedType().Ref(mixed))).Ok());
  const Member* value = MixedType().Find("value");
  ASSERT_NE(value, nullptr);
  for (const char* number : {"1.5", "-0.0", "0.1", "1e39", "-1e39", "0/0", "2^-149", "2^-160", "3.4028235e38"}) {
    SCOPED_TRACE(number);
    mixed = Mixed{};
    RunOk(*lua, std::string("mixed.value = ") + number + " mixed.inner.yPos = " + number +
                    " back = mixed.value inner = mixed.inner.yPos mixed.before = 7 mixed.count = 9");
    Mixed expected;
    expected.before = 7;
    expected.count = 9;
    Value in;
    ASSERT_TRUE(lua->GetGlobal("back", in).Ok());
    Value general;
    value->Get(&mixed, general);
    EXPECT_EQ(std::bit_cast<std::uint64_t>(in.AsNumber()), std::bit_cast<std::uint64_t>(general.AsNumber()))
        << "read back";
    RunOk(*lua, std::string("n = ") + number);
    ASSERT_TRUE(lua->GetGlobal("n", in).Ok());
    value->Set(&expected, in);
    // Compared as bits: NaN and the zero's sign count.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(mixed.value), std::bit_cast<std::uint32_t>(expected.value));
    EXPECT_EQ(std::bit_cast<std::uint32_t>(mixed.inner.yPos), std::bit_cast<std::uint32_t>(expected.value));
    EXPECT_EQ(mixed.before, 7.0);
    EXPECT_EQ(mixed.count, 9);
    EXPECT_EQ(mixed.inner.xPos, 0.0f);
  }
}

TEST_F(HostObjectTest, FieldsAndArgumentsReadBackAsValues) {
  Value value;
  ASSERT_TRUE(lua->GetGlobal("obj", value).Ok());
  EXPECT_EQ(value.GetType(), Value::Type::Object);
  EXPECT_EQ(value.AsObject().object, &record);
  EXPECT_EQ(value.AsObject().cls, &RecordType());
}

}  // namespace
