// A level whose script uses every object of the script API plays through
// the level runner without an error line, and what it asked for happened.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

#include "level/Blueprint.h"
#include "platform/engine/Clock.h"
#include "simulation/Runner/LevelRunner.h"
#include "support/ScriptLevel.h"

namespace ScriptLevelTest {
namespace {

// Reads the whole file through its stream buffer. A file that cannot be opened gives an empty
// string here and no error, so a wrong name shows up only later, as failed expectations.
std::string Fixture(const std::string& name) {
  std::ifstream file(std::string(TAMBLE_SOURCE_DIR) + "/tests/simulation/levels/" + name);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

TEST(ApiLevelRunTest, EveryApiObjectPlaysWithoutAnErrorLine) {
  // The manual clock is a static switch, so it is turned back at the end. The inner block makes
  // the level go away before that.
  Platform::Engine::Clock::UseManualClock(true);
  {
    ScriptLevel level;
    auto& blueprint = level.project->Create<Play::Blueprint>();
    // The blueprint's resource number is known only at run time, so it is put in front of the
    // fixture as a Lua global.
    const std::string source =
        "blueprint = " + std::to_string(blueprint.GetResourceNumber()) + "\n" + Fixture("every_api.lua");
    TestInstance& actor = level.Spawn(1, {source});
    // Placed in the level's scene, as every instance of a real level is, so
    // that what it spawns goes there too.
    actor.SetScene(level.scene);
    // The signal is queued after the spawn in the same step.
    std::vector<std::pair<std::string, std::uint32_t>> signals;
    // Taken inside the listener, so it holds the scene's size when the signal arrived and not at
    // the end of the run.
    std::size_t placedAtSignal = 0;
    level.project->AddListener([&](const std::string& signal, std::uint32_t sender) {
      signals.emplace_back(signal, sender);
      placedAtSignal = level.scene->GetInstanceList().size();
    });

    Play::Simulation::InputScript input =
        Play::Simulation::InputScript::Parse(R"({"events": [{"time": 0.1, "press": "right"}]})");
    const auto report = Play::Simulation::LevelRunner::Play(*level.project, 2.0f, std::move(input));

    EXPECT_EQ(report.outcome, "victory") << report.error;
    EXPECT_EQ(level.log.Count(LogType::Error), 0u);
    EXPECT_EQ(level.log.Count(LogType::Exception), 0u);
    // The counts above tell only how many lines were wrong; this loop puts their text into the
    // test output.
    for (const auto& entry : level.log.Entries()) {
      EXPECT_TRUE(entry.type != LogType::Error && entry.type != LogType::Exception) << entry.message;
    }
    LuaScript& script = level.ScriptOf(actor);
    EXPECT_EQ(ScriptLevel::Number(script, "steps"), 20);
    EXPECT_EQ(ScriptLevel::Number(script, "heard"), 2);
    EXPECT_GT(ScriptLevel::Number(script, "held"), 0);
    EXPECT_NE(script.GetVariable<double>("particle"), script.GetVariable<double>("other"));
    EXPECT_TRUE(level.Logged(LogType::Log, {"awake 1"}));
    EXPECT_TRUE(level.Logged(LogType::Log, {"first step done"}));
    ASSERT_EQ(signals.size(), 1u);
    EXPECT_EQ(signals[0], std::make_pair(std::string("opened"), 1u));
    EXPECT_EQ(placedAtSignal, 1u);
    EXPECT_EQ(level.project->GetGameSession()->GetCollectedValue(), 1);
    // Takes the actor out of the scene again before the level is destroyed at the closing brace.
    actor.SetScene(nullptr);
  }
  Platform::Engine::Clock::UseManualClock(false);
}

TEST(ApiLevelRunTest, ParticleIdsAreUniqueAcrossWorkersUnderLoad) {
  ScriptLevel level(LuaSystem::Options{4, false});
  const std::string source =
      "ids = {}\nfunction Update() for i = 1, 50 do ids[#ids + 1] = Effect.PlayParticleEffect(obj.guid, 0, false, "
      "0, 0, 0, 0, 1, 1, 1) end end";
  std::vector<TestInstance*> actors;
  for (std::uint32_t guid = 1; guid <= 16; ++guid) actors.push_back(&level.Spawn(guid, {source}));
  // 20 ticks are expected to give 10 updates per script, so each of the 16 actors takes 50 * 10 =
  // 500 ids.
  level.Tick(20);
  level.system->Clear();
  std::set<std::uint32_t> unique;
  std::size_t taken = 0;
  for (TestInstance* actor : actors) {
    const std::vector<std::uint32_t> ids = level.ScriptOf(*actor).GetArrayVariable<std::uint32_t>("ids");
    taken += ids.size();
    unique.insert(ids.begin(), ids.end());
  }
  // Checked before uniqueness, because empty tables would pass that check too: 16 * 50 * 10 = 8000
  // ids.
  EXPECT_EQ(taken, 16u * 50u * 10u);
  EXPECT_EQ(unique.size(), taken);
  EXPECT_EQ(level.log.Count(LogType::Error), 0u);
}

}  // namespace
}  // namespace ScriptLevelTest
