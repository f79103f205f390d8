// Level scripts come from other players: every hostile one is refused or
// stopped with one clear log line, is disabled, and the next script runs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/LuaBinaryChunk.h"
#include "support/ScriptingFixture.h"

namespace {

using namespace ScriptingTest;

// One script and how it should fail. The compiles flag decides which operation the log line must
// name.
struct HostileCase {
  const char* name;
  std::string source;
  bool compiles;        // the chunk itself runs; the harm is in Update
  const char* reason;   // part of the log line
};

std::vector<HostileCase> HostileCases() {
  // Wraps the body in Update, so that the chunk loads without harm and the failure comes only when
  // Update runs.
  auto inUpdate = [](const std::string& body) { return "function Update()\n  " + body + "\nend"; };
  return {
      {"io", inUpdate("io.open('/etc/passwd')"), true, "global 'io' (a nil value)"},
      {"os", inUpdate("os.execute('true')"), true, "global 'os' (a nil value)"},
      {"debug", inUpdate("debug.sethook()"), true, "global 'debug' (a nil value)"},
      {"load", inUpdate("load('obj.xPos = 99')()"), true, "global 'load' (a nil value)"},
      {"loadstring", inUpdate("loadstring('obj.xPos = 99')()"), true, "global 'loadstring' (a nil value)"},
      {"dofile", inUpdate("dofile('/etc/passwd')"), true, "global 'dofile' (a nil value)"},
      {"loadfile at the top level", "loadfile('/etc/passwd')", false, "global 'loadfile' (a nil value)"},
      {"string.dump", inUpdate("string.dump(Update)"), true, "field 'dump' (a nil value)"},
      {"binary chunk", TestSupport::LuaBinaryChunk("function Update() obj.xPos = 99 end"), false, "syntax error: attempt to load a binary chunk"},
      {"syntax error", "function Update( obj.xPos = 1 end", false, "syntax error"},
      {"require path", inUpdate("require('../x')"), true, "module name '../x' is not valid"},
      {"require os", inUpdate("require('os')"), true, "module 'os' not found"},
      {"endless loop", inUpdate("while true do end"), true, "budget exceeded: ran past its work budget"},
      {"endless loop in pcall", inUpdate("for i = 1, 10 do pcall(function() while true do end end) end obj.xPos = 99"),
       true, "budget exceeded"},
      {"endless loop at the top level", "while true do end function Update() end", false, "budget exceeded"},
      {"memory bomb", inUpdate("local s = 'x' while true do s = s .. s end"), true, "out of memory"},
      {"memory bomb in pcall", inUpdate("while true do pcall(function() local s = 'x' while true do s = s .. s end end) end"),
       true, "out of memory"},
      {"string.rep huge", inUpdate("local s = string.rep('x', 1e10)"), true, "out of memory"},
  };
}

class HostileScripts : public ScriptingFixture {};

TEST_F(HostileScripts, AreLoggedAndDisabledAndTheNextScriptStillRuns) {
  for (const HostileCase& hostile : HostileCases()) {
    SCOPED_TRACE(hostile.name);
    // All cases share one log, so each compares with the count from before its own script was
    // compiled.
    const std::size_t logged = log.Entries().size();
    auto script = Compile(hostile.source, "Hostile");
    // Also called when compiling has already failed. That call must stay silent, or the count
    // below would be two lines more instead of one.
    script->RunUpdateFunction();

    EXPECT_TRUE(script->IsDisabled());
    EXPECT_FALSE(script->HasFunction(Script::Function::UPDATE));
    // Stops here if no line was added, since the checks below read the last entry.
    ASSERT_EQ(log.Entries().size(), logged + 1);
    const auto& line = log.Entries().back();
    EXPECT_EQ(line.type, LogType::Warning);
    const std::string operation = hostile.compiles ? ".RunUpdateFunction: " : ".LoadCode: ";
    // Searching with rfind from position 0 can match only at the start, so this tests the prefix.
    // It names the operation, the script and its object.
    EXPECT_EQ(line.message.rfind("TambleEngine.DataType.Scripting.Lua.Script" + operation +
                                     "Script \"Hostile\" of object 7 \"Crate\" was disabled, ",
                                 0),
              0u)
        << line.message;
    EXPECT_NE(line.message.find(hostile.reason), std::string::npos) << line.message;
    EXPECT_EQ(line.message.find('\n'), std::string::npos);
    // Several sources try to set xPos to 99, some after a stop or through loaded code; none of
    // them may get that far.
    EXPECT_NE(script->GetObjectState().xPos, 99.0f);

    // A disabled script does nothing more, and says nothing more.
    script->RunUpdateFunction();
    script->RunAwakeFunction();
    EXPECT_EQ(log.Entries().size(), logged + 1);

    // The next script of the level runs with a full budget.
    auto next = Compile("function Update() local n = 0 for i = 1, 100000 do n = n + 1 end obj.xPos = n end", "Next");
    next->RunUpdateFunction();
    EXPECT_FALSE(next->IsDisabled());
    // The loop counts to 100000, which a float holds exactly, so an update cut short would show.
    EXPECT_EQ(next->GetObjectState().xPos, 100000.0f);
  }
}

// Copying must not bring a broken script back to life on another object.
TEST_F(HostileScripts, ACopyOfAScriptThatDidNotCompileIsDisabledToo) {
  auto broken = Compile("function Update( end", "Broken");
  ASSERT_TRUE(broken->IsDisabled());
  TestSupport::FakeGameObject other(8);
  auto copy = broken->Copy(other);
  // Copy returns a more general type, so the cast is checked before the script is used.
  auto* script = dynamic_cast<Script*>(copy.get());
  ASSERT_NE(script, nullptr);
  EXPECT_TRUE(script->IsDisabled());
  EXPECT_FALSE(script->HasFunction(Script::Function::UPDATE));
}

TEST_F(HostileScripts, AStopCaughtInsideTheScriptStillEndsTheCall) {
  // The budget is re-armed after a caught stop: pcall cannot swallow it.
  auto script = Compile(R"(
    function Update()
      while true do
        pcall(function() while true do end end)
        obj.yPos = obj.yPos + 1
      end
    end)");
  script->RunUpdateFunction();
  EXPECT_TRUE(script->IsDisabled());
  // After pcall has caught the first stop, the line behind it may run once at most before the call
  // is ended.
  EXPECT_LE(script->GetObjectState().yPos, 1.0f);
}

TEST_F(HostileScripts, NamesFromTheLevelFileCannotForgeLogLines) {
  // Line breaks come in by three ways here: the object's name, the script's name and the error
  // text, where the doubled backslash leaves the escape for Lua to read.
  object.SetName("Crate\n[Error] forged");
  auto script = Compile("function Update() error('boom\\n[Error] forged too') end", "Evil\nName");
  script->RunUpdateFunction();
  ASSERT_FALSE(log.Entries().empty());
  EXPECT_EQ(log.Entries().back().message.find('\n'), std::string::npos);
  // A line break in a name is written as a question mark, so both names stay readable within the
  // one line.
  EXPECT_TRUE(Logged(LogType::Warning, {"Script \"Evil?Name\" of object 7 \"Crate?[Error] forged\"", "boom"}));
}

}  // namespace
