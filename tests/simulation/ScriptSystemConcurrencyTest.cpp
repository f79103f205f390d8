// The script system on all its workers, with instances leaving and joining
// play while steps run; meant to run under ThreadSanitizer too.
#include <gtest/gtest.h>

#include "support/ScriptLevel.h"

namespace ScriptLevelTest {
namespace {

constexpr const char* mover = R"(
seen = 0
function Update() obj.xPos = obj.xPos + 1; Probe.Queue('') end
function ReadMessages(m, v, c, s, n) seen = seen + n end
)";
constexpr const char* talker = "function Update() obj.xPos = obj.xPos + 1; Probe.Broadcast('hi', 1, 0) end";

TEST(ScriptSystemConcurrency, TwoHundredObjectsOnAllWorkersWhileInstancesComeAndGo) {
  ScriptLevel level(LuaSystem::Options{});
  ASSERT_GE(level.system->GetWorkerCount(), 1);
  std::vector<TestInstance*> lasting;
  std::vector<TestInstance*> passing;
  std::uint32_t guid = 1;
  for (int i = 0; i < 200; ++i) {
    TestInstance& instance = level.Spawn(guid++, {i % 40 == 0 ? talker : mover});
    (i < 150 ? lasting : passing).push_back(&instance);
  }
  constexpr int ticks = 500;
  for (int tick = 0; tick < ticks; ++tick) {
    level.system->Update(0.02f);
    // Every fifth tick that launched a step: three leave and three join
    // while the workers run.
    if (tick % 10 == 1 && passing.size() >= 3) {
      for (int k = 0; k < 3; ++k) {
        level.Remove(*passing.front());
        passing.erase(passing.begin());
      }
      for (int k = 0; k < 3; ++k) passing.push_back(&level.Spawn(guid++, {mover}));
    }
    level.system->EarlyResolveWork();
  }
  level.system->Update(0.04f);  // resolves the last step, launches one more
  level.system->Clear();        // and drops that one
  for (TestInstance* instance : lasting) EXPECT_FLOAT_EQ(instance->Object().x, ticks / 2);
  EXPECT_EQ(level.system->GetScriptsCount(), 200);
  EXPECT_FALSE(level.probe.ran.empty());
}

}  // namespace
}  // namespace ScriptLevelTest
