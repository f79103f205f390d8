// require and the shipped "vector" module; vector tables seen from the host.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/lua/support/LuaFixture.h"

namespace {

using namespace Platform::Lua;
using LuaTest::MakeInterpreter;
using LuaTest::Number;
using LuaTest::RunOk;
using LuaTest::Text;

TEST(Module, VectorIsShippedAndRequiredOncePerInterpreter) {
  ASSERT_NE(LuaTest::ShippedModules()->Find("vector"), nullptr);
  ASSERT_NE(ModuleLibrary::Default()->Find("vector"), nullptr);
  auto lua = MakeInterpreter();
  RunOk(*lua, R"(
    vector = require 'vector'
    same = require('vector') == vector
    local p = vector.new(1, 2)
    local q = p + vector.new(3, 4) * 2
    text = tostring(q)
    length = vector.new(3, 4):length()
    dot = vector.dot(p, q)
    isvector = vector.isvector(q)
  )");
  EXPECT_EQ(Text(*lua, "text"), "(7, 10)");
  EXPECT_EQ(Number(*lua, "length"), 5.0);
  EXPECT_EQ(Number(*lua, "dot"), 27.0);
  Value same;
  ASSERT_TRUE(lua->GetGlobal("same", same).Ok());
  EXPECT_TRUE(same.AsBoolean());
}

TEST(Module, NamesAreValidatedAndNeverBecomePaths) {
  const struct {
    std::string name;
    bool valid;
  } names[] = {{"vector", true},       {"_private2", true}, {"", false},        {"../x", false},
               {"a/b", false},         {"a.b", false},      {"/etc/passwd", false}, {"x\n", false},
               {"9lives", false},      {"vector.lua", false}, {std::string(64, 'a'), true},
               {std::string(65, 'a'), false}};
  for (const auto& entry : names) {
    EXPECT_EQ(ModuleLibrary::IsValidName(entry.name), entry.valid) << entry.name;
  }
  ModuleLibrary library;
  EXPECT_FALSE(library.Add("../evil", "return 1"));
  EXPECT_EQ(library.Count(), 0u);
}

TEST(Module, ModulesAreTextAndRunUnderTheCallersLimits) {
  auto library = std::make_shared<ModuleLibrary>();
  library->Add("spin", "while true do end");
  library->Add("broken", "return {");
  library->Add("answer", "local name = ... return { name = name, value = 42 }");
  library->Add("nothing", "local x = 1");
  Interpreter lua(Limits(), library);
  EXPECT_EQ(lua.RunChunk("require 'spin'", "t").status, Status::BudgetExceeded);
  const Result broken = lua.RunChunk("require 'broken'", "t");
  EXPECT_EQ(broken.status, Status::RuntimeError);
  EXPECT_NE(broken.message.find("error loading module 'broken'"), std::string::npos) << broken.message;
  RunOk(lua, "local a = require 'answer' name = a.name value = a.value nothing = require 'nothing'");
  EXPECT_EQ(Text(lua, "name"), "answer");
  EXPECT_EQ(Number(lua, "value"), 42.0);
  Value nothing;
  ASSERT_TRUE(lua.GetGlobal("nothing", nothing).Ok());
  EXPECT_TRUE(nothing.AsBoolean());
}

TEST(Module, FolderHoldsOnlyValidlyNamedLuaFiles) {
  const auto folder = std::filesystem::temp_directory_path() / "tamble-lua-modules-test";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder / "sub");
  std::ofstream(folder / "good.lua") << "return 1";
  std::ofstream(folder / "bad name.lua") << "return 2";
  std::ofstream(folder / "notes.txt") << "return 3";
  std::ofstream(folder / "sub" / "deep.lua") << "return 4";
  const ModuleLibrary library = ModuleLibrary::FromFolder(folder);
  EXPECT_EQ(library.Count(), 1u);
  EXPECT_NE(library.Find("good"), nullptr);
  std::filesystem::remove_all(folder);
}

TEST(VectorTable, RecognisedByExactlyTheKeysXAndY) {
  auto lua = MakeInterpreter();
  RunOk(*lua, R"(
    plain = {x = 1, y = 2}
    more = {x = 1, y = 2, z = 3}
    list = {1, 2}
    empty = {}
    text = {x = 'a', y = 2}
    onlyx = {x = 1}
  )");
  const struct {
    const char* name;
    bool vector;
  } cases[] = {{"plain", true}, {"more", false}, {"list", false}, {"empty", false}, {"text", false}, {"onlyx", false}};
  for (const auto& entry : cases) {
    Value value;
    ASSERT_TRUE(lua->GetGlobal(entry.name, value).Ok());
    EXPECT_EQ(value.GetType() == Value::Type::Vector, entry.vector) << entry.name;
  }
  Value plain;
  ASSERT_TRUE(lua->GetGlobal("plain", plain).Ok());
  EXPECT_EQ(plain.X(), 1.0);
  EXPECT_EQ(plain.Y(), 2.0);
}

TEST(VectorTable, MadeByTheHostWithTheVectorModuleAsMetatable) {
  auto lua = MakeInterpreter();
  RunOk(*lua, "vector = require 'vector'");
  ASSERT_TRUE(lua->SetGlobal("point", Value::Vector(3, 4)).Ok());
  RunOk(*lua, "x, y = point.x, point.y ok = getmetatable(point) == vector length = point:length()");
  EXPECT_EQ(Number(*lua, "x"), 3.0);
  EXPECT_EQ(Number(*lua, "y"), 4.0);
  EXPECT_EQ(Number(*lua, "length"), 5.0);

  // Without the module the table is still a vector, without a metatable.
  auto bare = MakeInterpreter();
  ASSERT_TRUE(bare->SetGlobal("point", Value::Vector(1, 2)).Ok());
  RunOk(*bare, "none = getmetatable(point) == nil");
  Value none;
  ASSERT_TRUE(bare->GetGlobal("none", none).Ok());
  EXPECT_TRUE(none.AsBoolean());
}

}  // namespace
