// Running scripts for the tests: the real factory (sandboxed Lua scripts
// and state holders) on a game object without an engine behind it, and
// the log of what happened.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

#include "engine_objects/Creator.h"
#include "engine_objects/support/Fakes.h"
#include "foundation/support/LogCapture.h"
#include "ScriptChecks.h"
#include "level/Scripting/ScriptState.h"
#include "simulation/Scripting/Lua/Script.h"
#include "simulation/Scripting/Lua/ScriptFactory.h"

namespace ScriptingTest {

using namespace TambleEngine;
using namespace TambleEngine::DataType;
using namespace TambleEngine::DataType::Scripting;
using LuaScript = TambleEngine::DataType::Scripting::Lua::Script;
using LogType = TambleEngine::Debug::LogType;

class ScriptingFixture : public ::testing::Test {
protected:
  ScriptingFixture() {
    Lua::ScriptFactory::Register();
    object.SetName("Crate");
  }
  ~ScriptingFixture() override { Creator::RegisterScripts({}); }

  // A script made by the factory for the object, with the source loaded and
  // its start state recorded, as compiling a script resource does.
  std::unique_ptr<LuaScript> Compile(const std::string& source, const std::string& name = "Mover",
                                     GameObject* owner = nullptr) {
    std::unique_ptr<LuaScript> script = Make(name, owner);
    script->LoadCode(source);
    script->SetStartState();
    return script;
  }

  std::unique_ptr<LuaScript> Make(const std::string& name = "Mover", GameObject* owner = nullptr) {
    std::unique_ptr<ObjectScript> made = Creator::Script(name, owner != nullptr ? *owner : object);
    auto* script = dynamic_cast<LuaScript*>(made.get());
    EXPECT_NE(script, nullptr);
    made.release();
    return std::unique_ptr<LuaScript>(script);
  }

  static double Number(LuaScript& script, std::string_view global) { return ScriptingTest::NumberOf(script, global); }

  bool Logged(LogType type, std::initializer_list<std::string_view> parts) const {
    return ScriptingTest::LoggedLine(log, type, parts);
  }

  TestSupport::FakeGameObject object{7};
  TestSupport::LogCapture log;
};

}  // namespace ScriptingTest
