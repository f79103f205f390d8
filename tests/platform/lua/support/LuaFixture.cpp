/*
 * Sets up the interpreters for the Lua tests and reads results back from them. Linking this file
 * in also registers a test environment that switches to the manual clock before the first test
 * runs. Interpreters get their own limits but share one module library, and the helpers report
 * failures through GoogleTest.
 */
#include "platform/lua/support/LuaFixture.h"

#include "platform/engine/Application.h"
#include "platform/engine/Clock.h"

namespace LuaTest {
namespace {

// Calls stop by their work budget, never by how fast this machine is: real
// time stands still unless a test moves it.
class ManualClock : public ::testing::Environment {
public:
  void SetUp() override { Platform::Engine::Clock::UseManualClock(true); }
};

// GoogleTest owns and deletes registered environments.
const auto* const kManualClock = ::testing::AddGlobalTestEnvironment(new ManualClock);

}  // namespace

using namespace Platform::Lua;

std::shared_ptr<const ModuleLibrary> ShippedModules() {
  // Built at the first call and kept to the end of the process, so the folder is read once.
  static const std::shared_ptr<const ModuleLibrary> modules = std::make_shared<const ModuleLibrary>(
      ModuleLibrary::FromFolder(Platform::Engine::Application::StreamingAssetsPath() / "lua"));
  return modules;
}

std::unique_ptr<Interpreter> MakeInterpreter(const Limits& limits) {
  return std::make_unique<Interpreter>(limits, ShippedModules());
}

void RunOk(Interpreter& interpreter, std::string_view code) {
  const Result result = interpreter.RunChunk(code, "test");
  // The assertion leaves only this helper; the calling test goes on after a failure.
  ASSERT_TRUE(result.Ok()) << StatusName(result.status) << ": " << result.message;
}

double Number(Interpreter& interpreter, std::string_view global) {
  Value value;
  EXPECT_TRUE(interpreter.GetGlobal(global, value).Ok());
  // A wrong type is recorded as a failure, and the value is still read and returned.
  EXPECT_EQ(value.GetType(), Value::Type::Number) << global << " is a " << value.TypeName();
  return value.AsNumber();
}

std::string Text(Interpreter& interpreter, std::string_view global) {
  Value value;
  EXPECT_TRUE(interpreter.GetGlobal(global, value).Ok());
  EXPECT_EQ(value.GetType(), Value::Type::String) << global << " is a " << value.TypeName();
  return value.AsString();
}

}  // namespace LuaTest
