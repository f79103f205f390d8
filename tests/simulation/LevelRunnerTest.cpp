/*
 * Runs small levels through LevelRunner and checks the report that comes back and the JSON it is
 * written as. Levels are either built in memory with ScriptLevel and given to the static Play, or
 * written as file pairs to a temporary folder and opened by Run through a loader callback. Those
 * tests share a manual clock, so the number of ticks and script steps is exact. The input script
 * parser and the JSON of a report are also tested alone, without a level.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <zlib.h>

#include "level/LevelLimits.h"
#include "level/Systems/Creator.h"
#include "platform/engine/Clock.h"
#include "simulation/Runner/LevelRunner.h"
#include "support/ScriptLevel.h"

namespace ScriptLevelTest {
namespace {

using Play::Simulation::InputScript;
using Play::Simulation::LevelRunner;

class LevelRunnerTest : public ::testing::Test {
protected:
  // The clock mode is a static switch, not part of a level, so the destructor has to turn it off
  // again or later tests in the same process would stay on the manual clock.
  LevelRunnerTest() { Platform::Engine::Clock::UseManualClock(true); }
  ~LevelRunnerTest() override { Platform::Engine::Clock::UseManualClock(false); }
};

TEST_F(LevelRunnerTest, PlaysTheLevelForItsTimeUnderTheFixedTick) {
  ScriptLevel level;
  // The script moves its object by 1 per step, so x counts the steps: 1.0 s is 50 ticks of 0.02 s,
  // a step comes on every second tick, and x ends at 25.
  TestInstance& mover = level.Spawn(1, {"function Update() obj.xPos = obj.xPos + 1 end"});
  const LevelRunner::Report report = LevelRunner::Play(*level.project, 1.0f, {});
  EXPECT_EQ(report.outcome, "running");
  EXPECT_EQ(report.ticks, 50);
  EXPECT_EQ(report.scriptSteps, 25);
  EXPECT_NEAR(report.gameTime, 1.0f, 1e-4f);
  EXPECT_EQ(report.deaths, 0);
  EXPECT_FLOAT_EQ(mover.Object().x, 25);
  EXPECT_GE(report.tick.max, report.tick.mean);
  EXPECT_GE(report.tick.max, report.script.max);
}

TEST_F(LevelRunnerTest, AVictoryStopsTheRunAtOnce) {
  ScriptLevel level;
  // The tenth step falls on tick 19, counted from 0, so 20 ticks have run when the victory ends a
  // run that was allowed 5 s, or 250 ticks.
  level.Spawn(1, {"steps = 0\nfunction Update() steps = steps + 1; if steps == 10 then Probe.Win() end end"});
  const LevelRunner::Report report = LevelRunner::Play(*level.project, 5.0f, {});
  EXPECT_EQ(report.outcome, "victory");
  EXPECT_EQ(report.ticks, 20);
  EXPECT_EQ(report.scriptSteps, 10);
}

TEST_F(LevelRunnerTest, ScriptedInputIsHeldFromItsPressToItsRelease) {
  ScriptLevel level;
  TestInstance& reader =
      level.Spawn(1, {"held = 0\njumped = false\nfunction Update() if Input.right then held = held + 1 end;"
                      " jumped = jumped or Input.up end"});
  // The events are deliberately out of time order: 13 held steps come out only if the press at 0.5
  // s takes effect before the release at 1.0 s, although it is listed after it.
  InputScript input = InputScript::Parse(
      R"({"events": [{"time": 1.0, "release": "right"}, {"time": 0.5, "press": "right"}, {"time": 0.1, "press": "up"}]})");
  LevelRunner::Play(*level.project, 1.2f, std::move(input));
  // Steps run on the odd ticks; right is held on ticks 25 to 49.
  EXPECT_EQ(ScriptLevel::Number(level.ScriptOf(reader), "held"), 13);
  EXPECT_EQ(level.ScriptOf(reader).GetVariable<bool>("jumped"), true);
  // Input stays in the level's system after the run. The release of right has been applied, while
  // up was pressed and never released, so it is still held.
  EXPECT_FALSE(level.system->input.right);
  EXPECT_TRUE(level.system->input.up);
}

TEST(InputScriptTest, RefusesWhatIsNotAnInputScript) {
  // Besides the wrong outer shapes, an event is refused when its time is missing or negative, when
  // it has both or neither of press and release, and when the key is unknown or not a text.
  const char* bad[] = {
      "not json",
      "[]",
      R"({"events": {}})",
      R"({"events": [3]})",
      R"({"events": [{"press": "left"}]})",
      R"({"events": [{"time": -1, "press": "left"}]})",
      R"({"events": [{"time": 1, "press": "left", "release": "left"}]})",
      R"({"events": [{"time": 1}]})",
      R"({"events": [{"time": 1, "press": "down"}]})",
      R"({"events": [{"time": 1, "press": 4}]})",
  };
  for (const char* text : bad) EXPECT_THROW(InputScript::Parse(text), std::invalid_argument) << text;
  // A file that cannot be opened is a runtime_error, which keeps it apart from the
  // invalid_argument thrown for bad content.
  EXPECT_THROW(InputScript::Load("/nonexistent/input.json"), std::runtime_error);
}

// --- Stored levels from files ---

std::vector<std::uint8_t> Gzip(const std::vector<std::uint8_t>& bytes) {
  // Compresses in one call, which works because the output buffer is sized for the worst case
  // beforehand.
  z_stream stream{};
  // Adding 16 to the window bits of 15 makes zlib write a gzip header and trailer instead of its
  // own.
  EXPECT_EQ(deflateInit2(&stream, 6, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY), Z_OK);
  std::vector<std::uint8_t> out(deflateBound(&stream, bytes.size()) + 32);
  stream.next_in = const_cast<Bytef*>(bytes.data());
  stream.avail_in = static_cast<uInt>(bytes.size());
  stream.next_out = out.data();
  stream.avail_out = static_cast<uInt>(out.size());
  // Z_STREAM_END says that all input was consumed and the trailer written; any other result would
  // mean a cut stream.
  EXPECT_EQ(deflate(&stream, Z_FINISH), Z_STREAM_END);
  // The buffer was sized by an upper bound, so it is cut down to the bytes really written.
  out.resize(stream.total_out);
  deflateEnd(&stream);
  return out;
}

void Write(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream file(path, std::ios::binary);
  file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

class StoredLevelTest : public LevelRunnerTest {
protected:
  // Splits one sample into the two files a stored level consists of, with the blobs gzipped on the
  // way.
  StoredLevelTest() {
    DataType::Scripting::Lua::ScriptFactory::Register();
    // The process id keeps test processes that run side by side out of each other's folder.
    folder = std::filesystem::temp_directory_path() / ("tamble_runner_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    // The sample of the level loader's corpus: a length, the document, the blobs.
    std::ifstream sample(std::string(TAMBLE_SOURCE_DIR) + "/tests/fuzz/corpus/LevelLoader/sample_level", std::ios::binary);
    const std::vector<std::uint8_t> all((std::istreambuf_iterator<char>(sample)), std::istreambuf_iterator<char>());
    std::uint32_t length = 0;
    // The length is copied in the machine's own byte order. With a length of 10, bytes 4 to 13 are
    // the document and everything from byte 14 on is the blobs.
    std::memcpy(&length, all.data(), 4);
    Write(folder / "sample_json.txt", {all.begin() + 4, all.begin() + 4 + length});
    Write(folder / "sample_binary.txt", Gzip({all.begin() + 4 + length, all.end()}));
  }
  // Runs before the base destructor, so the clock is still manual while the folder and the script
  // registration are cleared.
  ~StoredLevelTest() override {
    std::filesystem::remove_all(folder);
    DataType::Creator::RegisterScripts({});
  }

  // The callback must not let an exception out: a level that fails to load is told by a null
  // project with the reason in error.
  LevelRunner Runner() {
    return LevelRunner([](std::string_view json, std::span<const std::uint8_t> bytes, std::string& error) {
      try {
        return std::unique_ptr<Play::Project>(std::make_unique<LevelProject>(json, bytes));
      } catch (const std::exception& e) {
        error = e.what();
        // Both returns name the same pointer type because the lambda's return type is deduced and
        // has to agree.
        return std::unique_ptr<Play::Project>();
      }
    });
  }

  // As a member it is built before the constructor body registers the scripts and destroyed after
  // the destructor body has cleared them.
  TestSupport::FakeFactories factories;
  std::filesystem::path folder;
};

TEST_F(StoredLevelTest, AStoredLevelIsFoundByItsBaseOrEitherFileName) {
  for (const char* name : {"sample", "sample_json.txt", "sample_binary.txt"}) {
    const LevelRunner::Report report = Runner().Run({(folder / name).string(), 0.5f, std::nullopt});
    EXPECT_EQ(report.outcome, "running") << name << ": " << report.error;
    EXPECT_EQ(report.ticks, 25) << name;
  }
}

TEST_F(StoredLevelTest, WhatCannotBeReadIsReportedAsAnError) {
  Write(folder / "broken_json.txt", {'{', 'x'});
  Write(folder / "input.json", {'[', ']'});
  // The first level has no files, the second has a document that is not JSON, and the third is a
  // good level whose input is an array where an object is expected.
  const struct {
    std::string level;
    std::optional<std::string> input;
  } cases[] = {
      {(folder / "missing").string(), std::nullopt},
      {(folder / "broken").string(), std::nullopt},
      {(folder / "sample").string(), (folder / "input.json").string()},
  };
  for (const auto& c : cases) {
    const LevelRunner::Report report = Runner().Run({c.level, 1.0f, c.input});
    EXPECT_EQ(report.outcome, "error") << c.level;
    EXPECT_FALSE(report.error.empty());
    EXPECT_EQ(Json::parse(report.ToJson())["outcome"], "error");
  }
}

// A file larger than any level is refused before it is read into memory
// (sparse, so the test writes next to nothing).
TEST_F(StoredLevelTest, AFileTooLargeForALevelIsRefusedUnread) {
  Write(folder / "huge_json.txt", {'{', '}'});
  // One byte over the limit is the smallest size that must be refused. The message below spells
  // out the limit as a number, so a change of maxDocumentBytes has to be repeated there.
  std::filesystem::resize_file(folder / "huge_json.txt", Play::LevelLimits::maxDocumentBytes + 1);
  const LevelRunner::Report report = Runner().Run({(folder / "huge").string(), 1.0f, std::nullopt});
  EXPECT_EQ(report.outcome, "error");
  EXPECT_NE(report.error.find("more than the 67108864 a level may have"), std::string::npos) << report.error;
}

// A play system whose step does not end in its wait (as a script step that
// runs out of the workers' wait does), and whose first release fails too.
class StuckPhysics : public Play::Systems::PhysicsSystem {
public:
  using PhysicsSystem::PhysicsSystem;
  void Simulate(float) override { throw std::runtime_error("WorkerPool.Wait: Timeout!"); }
  void Destroy() override {
    // Only the first call throws. A second one goes through, so the level can be released only by
    // a caller that tries again.
    if (++destroyed == 1) throw std::runtime_error("WorkerPool.Wait: Timeout!");
  }
  int destroyed = 0;
};

TEST_F(StoredLevelTest, AStepThatDoesNotEndEndsTheRunWithItsErrorAndTheLevelIsStillReleased) {
  Play::Systems::Creator::Factories stuck;
  stuck.physics = [](Play::Project& p) { return std::make_unique<StuckPhysics>(p); };
  Play::Systems::Creator::Install(std::move(stuck));
  const LevelRunner::Report report = Runner().Run({(folder / "sample").string(), 1.0f, std::nullopt});
  // Installed factories outlive the run, so the stuck physics is taken out before another level
  // can be made with it.
  Play::Systems::Creator::Install({});
  EXPECT_EQ(report.outcome, "error");
  EXPECT_EQ(report.error, "WorkerPool.Wait: Timeout!");
  EXPECT_EQ(Json::parse(report.ToJson())["outcome"], "error");
  EXPECT_EQ(Play::Project::ProjectCounter(), 0u) << "released once the second release went through";
}

// An error that quotes bytes that are not UTF-8 is still one line of JSON.
TEST(LevelRunnerReport, AnErrorQuotingBrokenTextIsStillJson) {
  LevelRunner::Report report;
  report.outcome = "error";
  report.error = "bad \xFF\xFE bytes";
  const Json json = Json::parse(report.ToJson());
  // Each of the two invalid bytes turns into its own replacement character, U+FFFD, which is EF BF
  // BD in UTF-8.
  EXPECT_EQ(json["error"], "bad \xEF\xBF\xBD\xEF\xBF\xBD bytes");
}

TEST(LevelRunnerReport, IsOneLineOfJsonWithEveryField) {
  LevelRunner::Report report;
  report.outcome = "defeat";
  report.ticks = 3;
  report.deaths = 1;
  const std::string text = report.ToJson();
  EXPECT_EQ(text.find('\n'), std::string::npos);
  const Json json = Json::parse(text);
  // Most of these fields were left at their defaults, and they still have to be written.
  for (const char* key : {"outcome", "gameTime", "ticks", "scriptSteps", "collectables", "maxCollectables", "deaths", "timings"}) {
    EXPECT_TRUE(json.contains(key)) << key;
  }
  EXPECT_EQ(json["timings"]["tickMs"].size(), 3u);
  EXPECT_EQ(json["deaths"], 1);
}

}  // namespace
}  // namespace ScriptLevelTest
