// Hostile scripts in a playing level, on the real clock: each is stopped
// within its budgets with a log line, the work of a whole step is bounded,
// no script steers another's random numbers, and a step that does run out
// of its wait ends the level with its error instead of the program.
//
// The budgets are a few tens of milliseconds; the bounds checked here are
// whole seconds, the margin a loaded machine needs.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "platform/engine/Clock.h"
#include "simulation/Runner/LevelRunner.h"
#include "support/ScriptLevel.h"

namespace ScriptLevelTest {
namespace {

using Clock = std::chrono::steady_clock;

// Far below the script system's 5 s wait, far above the budgets.
constexpr double kStepBound = 2.0;
// About what a run of 4000 additions in a loop takes.
constexpr double kSteadyRunSeconds = 20e-6;

// The interpreters' time limits read the engine's clock: these tests need
// it to run.
class ScriptBudget : public ::testing::Test {
protected:
  ScriptBudget() : wasManual(Platform::Engine::Clock::IsManual()) { Platform::Engine::Clock::UseManualClock(false); }
  ~ScriptBudget() override { Platform::Engine::Clock::UseManualClock(wasManual); }
  const bool wasManual;
};

double Seconds(Clock::duration duration) { return std::chrono::duration<double>(duration).count(); }

// Ticks until every script of the level is disabled (or the tick count
// runs out); the longest single tick in seconds.
double TickUntilAllStopped(ScriptLevel& level, int maxTicks) {
  double longest = 0;
  for (int i = 0; i < maxTicks; ++i) {
    const auto start = Clock::now();
    level.Tick();
    longest = std::max(longest, Seconds(Clock::now() - start));
    // The scripts are the workers' while a step is in flight.
    if (!level.system->WorkResolved()) continue;
    bool running = false;
    for (const auto& instance : level.instances) running = running || !level.ScriptOf(*instance).IsDisabled();
    if (!running && level.system->WorkResolved()) break;
  }
  return longest;
}

int LinesWith(const ScriptLevel& level, std::string_view part) {
  int count = 0;
  for (const auto& entry : level.log.Entries()) count += entry.message.find(part) != std::string::npos ? 1 : 0;
  return count;
}

struct HostileLevel {
  const char* name;
  int objects;
  std::string source;
};

TEST_F(ScriptBudget, HostileScriptsAreStoppedWithinTheirBudgetsInEveryMode) {
  const std::vector<HostileLevel> cases = {
      {"sorting a large table again and again", 4,
       "local t = {} for i = 1, 150000 do t[i] = (i * 7919) % 150000 end\n"
       "function Update() while true do table.sort(t) end end"},
      {"inserting at the front of a large table", 4,
       "local t = {} for i = 1, 100000 do t[i] = i end\n"
       "function Update() while true do table.insert(t, 1, 0) end end"},
      {"200 objects each burning its budget", 200, "function Update() while true do end end"},
  };
  for (const LuaSystem::Options options : {LuaSystem::Deterministic(), LuaSystem::Options{4, false}}) {
    for (const HostileLevel& hostile : cases) {
      SCOPED_TRACE(std::string(hostile.name) + (options.deterministic ? ", one worker" : ", four workers"));
      ScriptLevel level(options);
      for (int i = 0; i < hostile.objects; ++i) level.Spawn(static_cast<std::uint32_t>(i + 1), {hostile.source});
      const double longest = TickUntilAllStopped(level, 2000);
      EXPECT_LT(longest, kStepBound);
      level.system->Clear();
      int disabled = 0;
      for (const auto& instance : level.instances) disabled += level.ScriptOf(*instance).IsDisabled() ? 1 : 0;
      EXPECT_EQ(disabled, hostile.objects);
      // One line each, whichever budget stopped it.
      EXPECT_EQ(LinesWith(level, "was disabled"), hostile.objects);
    }
  }
}

TEST_F(ScriptBudget, TheStepBudgetDisablesTheCostliestScriptsFirstAndTheLevelGoesOn) {
  ScriptLevel level;
  // Each heavy script stays within its own call budget, but together they
  // take far more than a step may.
  constexpr int kHeavy = 30;
  for (int i = 0; i < kHeavy; ++i) {
    level.Spawn(static_cast<std::uint32_t>(i + 1),
                {"function Update() local n = 0 for i = 1, 150000 do n = n + i end obj.xPos = obj.xPos + 1 end"});
  }
  TestInstance& light = level.Spawn(100, {"function Update() obj.xPos = obj.xPos + 1 end"});
  const auto play = [&level](int ticks) {
    for (int i = 0; i < ticks; ++i) {
      const auto start = Clock::now();
      level.Tick();
      EXPECT_LT(Seconds(Clock::now() - start), kStepBound);
    }
  };
  // A step over its share may leave the scripts queued last for the next
  // one; once the costliest are disabled the rest run in every step.
  play(60);
  const float settled = light.Object().x;
  play(40);
  const int disabled = LinesWith(level, "ms that the scripts may use in");
  EXPECT_GT(disabled, 0);
  EXPECT_LE(disabled, kHeavy);
  // The cheap script runs on in every step.
  EXPECT_FALSE(level.ScriptOf(light).IsDisabled());
  EXPECT_EQ(light.Object().x, settled + 20);
  for (const auto& entry : level.log.Entries()) {
    if (entry.message.find("ms that the scripts may use") == std::string::npos) continue;
    EXPECT_EQ(entry.type, LogType::Warning);
    EXPECT_EQ(entry.message.find("Object100"), std::string::npos) << entry.message;
  }
}

// Light and heavy objects take turns in the queue; light ones leave and
// join play in the middle of the budget windows, so that every script after
// the first moves to its neighbour's queue place: the time of each script
// stays its own, and only heavy ones are disabled.
TEST_F(ScriptBudget, AScriptsTimeStaysItsOwnWhenOthersLeaveAndJoinPlay) {
  ScriptLevel level;
  std::vector<TestInstance*> light;
  const std::string lightSource = "function Update() obj.xPos = obj.xPos + 1 end";
  for (std::uint32_t guid = 10; guid < 40; ++guid) {
    light.push_back(&level.Spawn(guid + 100, {lightSource}));
    level.Spawn(guid, {"function Update() local n = 0 for i = 1, 150000 do n = n + i end end"});
  }
  std::uint32_t next = 200;
  for (int tick = 1; tick <= 100; ++tick) {
    level.Tick();
    // Three steps into each window of five (a step every second tick).
    if (tick % 10 != 6) continue;
    level.Remove(*light.front());
    light.erase(light.begin());
    light.push_back(&level.Spawn(next++, {lightSource}));
  }
  EXPECT_GT(LinesWith(level, "ms that the scripts may use in"), 0);
  for (TestInstance* instance : light) EXPECT_FALSE(level.ScriptOf(*instance).IsDisabled());
  for (const auto& entry : level.log.Entries()) {
    if (entry.message.find("ms that the scripts may use") == std::string::npos) continue;
    EXPECT_NE(entry.message.find("on Object", 0), std::string::npos);
    for (std::uint32_t guid = 1; guid < next; ++guid) {
      if (guid >= 10 && guid < 40) continue;
      EXPECT_EQ(entry.message.find("on Object" + std::to_string(guid) + " "), std::string::npos) << entry.message;
    }
  }
}

// When a window runs over, each script counts with its runs of that window
// alone: neither the windows before it, which stayed within the budget,
// nor steps dropped unresolved add to its share. A steady script runs
// a little in every step; a late one, heavy only after a thousand runs,
// is the one that goes, though the steady one ran far longer in all.
TEST_F(ScriptBudget, AWindowThatRunsOverChargesEachScriptItsRunsInThatWindowAlone) {
  for (const bool dropSteps : {false, true}) {
    SCOPED_TRACE(dropSteps ? "after steps dropped unresolved" : "after windows within the budget");
    LuaSystem::Options options{4, false};
    // A window may use fifty times the steady script's five runs, so that a
    // loaded machine's pauses stay within it, and about a quarter of the
    // late one's five (each near the work budget of a call).
    options.stepBudgetSeconds = kSteadyRunSeconds * 12.5;
    ScriptLevel level(options);
    level.Spawn(1, {"function Update() local n = 0 for i = 1, 4000 do n = n + i end end"});
    level.Spawn(2, {"runs = 0\n"
                    "function Update() runs = runs + 1\n"
                    "  if runs > 1000 then local n = 0 for i = 1, 800000 do n = n + i end end\n"
                    "end"});
    for (int step = 0; step < 1000; ++step) {
      if (!dropSteps) {
        level.Tick(2);
        continue;
      }
      level.system->Update(LuaSystem::stepTime);
      level.system->Clear();
    }
    EXPECT_EQ(LinesWith(level, "was disabled"), 0);
    for (int tick = 0; tick < 200 && LinesWith(level, "was disabled") == 0; ++tick) level.Tick();
    level.system->Clear();
    EXPECT_EQ(LinesWith(level, "on Object2 was disabled"), 1);
    EXPECT_EQ(LinesWith(level, "on Object1 was disabled"), 0);
  }
}

TEST_F(ScriptBudget, ACollisionScriptTouchedByManyObjectsStaysWithinTheStep) {
  ScriptLevel level;
  // Each call stays within its own budget; two thousand of them in one
  // step would take seconds.
  TestInstance& pad = level.Spawn(1, {"function OnCollision() local n = 0 for i = 1, 300000 do n = n + 1 end end"});
  std::vector<GameObject*> touching;
  for (std::uint32_t guid = 2; guid < 2002; ++guid) touching.push_back(&level.Spawn(guid, {}).Object());
  level.physics->touching[&pad.Object()] = touching;
  double longest = 0;
  for (int i = 0; i < 10; ++i) {
    const auto start = Clock::now();
    level.Tick();
    longest = std::max(longest, Seconds(Clock::now() - start));
  }
  EXPECT_LT(longest, kStepBound);
  EXPECT_EQ(LinesWith(level, "ms that the scripts may use in"), 1);
}

// Every draw of the level's drawing script, in order, as text.
std::string Draws(LuaSystem::Options options, bool withSeeder) {
  ScriptLevel level(options);
  level.Spawn(1, {"draws = ''\nfunction Update() draws = draws .. ' ' .. math.random(1000) end"});
  level.Spawn(2, {"function Update() end"});
  if (withSeeder) level.Spawn(3, {"function Update() math.randomseed(42) end"});
  level.Tick(20);
  level.system->Clear();
  return level.ScriptOf(*level.instances.front()).GetVariable<std::string>("draws").value_or("");
}

TEST_F(ScriptBudget, NoScriptSteersAnothersRandomNumbersOnAnyNumberOfWorkers) {
  const std::string alone = Draws(LuaSystem::Deterministic(), false);
  EXPECT_EQ(std::count(alone.begin(), alone.end(), ' '), 10);
  EXPECT_EQ(Draws(LuaSystem::Deterministic(), true), alone);
  EXPECT_EQ(Draws(LuaSystem::Options{4, false}, true), alone);
  EXPECT_EQ(Draws(LuaSystem::Options{4, false}, false), alone);
  // Another level seed gives other numbers.
  LuaSystem::Options reseeded = LuaSystem::Deterministic();
  reseeded.randomSeed = 7;
  EXPECT_NE(Draws(reseeded, false), alone);
}

TEST_F(ScriptBudget, ChunksDrawNumbersOfTheirObjectsOwnTheSameInEveryRun) {
  const auto chunkDraws = [] {
    ScriptLevel level;
    level.Spawn(1, {"first = math.random()"});
    level.Spawn(2, {"first = math.random()"});
    return std::make_pair(ScriptLevel::Number(level.ScriptOf(*level.instances[0]), "first"),
                          ScriptLevel::Number(level.ScriptOf(*level.instances[1]), "first"));
  };
  const auto [one, two] = chunkDraws();
  EXPECT_NE(one, two);
  EXPECT_EQ(chunkDraws(), std::make_pair(one, two));
}

// A host object whose call blocks the worker until the test opens it.
struct Gate {
  std::mutex lock;
  std::condition_variable changed;
  bool open = false;
  bool entered = false;
  void Block() {
    std::unique_lock hold(lock);
    entered = true;
    changed.notify_all();
    changed.wait_for(hold, std::chrono::seconds(30), [this] { return open; });
  }
  void Open() {
    const std::lock_guard hold(lock);
    open = true;
    changed.notify_all();
  }
};

const Platform::Lua::HostType<Gate>& GateType() {
  static const Platform::Lua::HostType<Gate> type = [] {
    Platform::Lua::HostType<Gate> t("Gate");
    t.Method("Block", [](Gate& gate, Platform::Lua::Call&) { gate.Block(); });
    return t;
  }();
  return type;
}

TEST_F(ScriptBudget, AStepThatOutlastsItsWaitEndsTheLevelWithItsErrorNotTheProgram) {
  LuaSystem::Options options = LuaSystem::Deterministic();
  options.waitSeconds = 0.05f;
  Gate gate;
  {
    ScriptLevel level(options);
    level.system->AddGlobalObject("Gate", GateType().Ref(gate));
    level.Spawn(1, {"function Update() Gate.Block() end"});
    TestInstance& after = level.Spawn(2, {"runs = 0\nfunction Update() runs = runs + 1 end"});
    const Play::Simulation::LevelRunner::Report report = Play::Simulation::LevelRunner::Play(*level.project, 1, {});
    EXPECT_EQ(report.outcome, "error");
    EXPECT_NE(report.error.find("WorkerPool.Wait: Timeout!"), std::string::npos) << report.error;
    gate.Open();
    // The failed step started nothing more; tearing the level down waits
    // for the script that was running and throws nothing.
    EXPECT_NO_THROW(level.system->Clear());
    EXPECT_EQ(ScriptLevel::Number(level.ScriptOf(after), "runs"), 0);
    EXPECT_NO_THROW(level.system->Destroy());
  }
}

}  // namespace
}  // namespace ScriptLevelTest
