// The headless level runner: loads a stored level, plays it under the fixed
// play tick with scripted input for a given play time, and reports what
// happened as one line of JSON. Tests and benchmarks use it through the
// tamble program:
//
//   tamble --play LEVEL [--seconds S] [--input FILE]
//
// LEVEL is a stored level: the base path of its pair "<base>_json.txt" and
// "<base>_binary.txt" (either file's name works too), or a lone JSON
// document without blobs. The report:
//
//   {"outcome": "victory" | "defeat" | "running", "gameTime": s,
//    "ticks": n, "scriptSteps": n, "collectables": n, "maxCollectables": n,
//    "deaths": n, "timings": {"tickMs": {"mean", "p95", "max"},
//                             "scriptMs": {"mean", "p95", "max"}}}
//
// or {"outcome": "error", "error": text} when the level cannot be loaded or
// the play stopped with an exception (a script step that does not end in its
// wait among them).
//
// The scripted input is written, before every tick, into the held flags of
// the script system's input record (ScriptSystem::input: left, right, up),
// which is what the play screen writes from its buttons and what the
// control scheme and the scripts read. The tamble program installs the
// script system in its deterministic mode for these runs, so that a level
// plays the same way every time.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "simulation/Runner/InputScript.h"

namespace TambleEngine::Play {
class Project;
class Scene;
}

namespace TambleEngine::Play::Simulation {

class LevelRunner {
public:
  // Makes a project from the two halves of a stored level, resources
  // initialised; none, with the reason in error, when it cannot be read.
  using Loader = std::function<std::unique_ptr<Project>(std::string_view json, std::span<const std::uint8_t> bytes,
                                                        std::string& error)>;

  struct Options {
    std::string level;
    float seconds = 10;
    std::optional<std::string> input;
  };

  // Milliseconds per play tick.
  struct Timing {
    double mean = 0;
    double p95 = 0;
    double max = 0;
  };

  struct Report {
    std::string outcome = "running";
    std::string error;
    float gameTime = 0;
    int ticks = 0;
    int scriptSteps = 0;
    int collectables = 0;
    int maxCollectables = 0;
    int deaths = 0;
    // The whole tick, and the script system's part of it on the main thread.
    Timing tick;
    Timing script;

    std::string ToJson() const;
  };

  explicit LevelRunner(Loader initialLoader) : loader(std::move(initialLoader)) {}

  // Loads the level from its files and plays it.
  Report Run(const Options& options);
  // Reads and loads the stored level alone; none, with the reason in error,
  // when it cannot be read or loaded.
  std::unique_ptr<Project> Load(const std::string& level, std::string& error) const;
  // The document and blobs of a stored level (a base path, either file of
  // the pair, or a lone JSON document), within the level caps; throws when
  // they cannot be read.
  static void ReadStored(const std::string& level, std::string& json, std::vector<std::uint8_t>& bytes);
  // The same for a pair stored as "<name>.json" with its blobs uncompressed
  // in "<name>.binary" (the shipped campaign levels); a missing binary half
  // leaves no blobs.
  static void ReadPlainPair(const std::string& base, std::string& json, std::vector<std::uint8_t>& bytes);
  // Plays a loaded project from its first scene for the play time: every
  // tick one engine frame and one play tick, until the time is up or the
  // run is won or lost.
  static Report Play(Project& project, float seconds, InputScript input);

  // Run, printing the report to stdout; 0 once played, 1 on an error. No
  // exception leaves it: whatever stops the load or the play is the error.
  int Main(const Options& options);

private:
  static void Failed(Report& report, std::string_view what);
  static void Finish(Project& project, const Scene& scene, std::vector<double> tickMs, std::vector<double> scriptMs,
                     Report& report);
  static void Release(std::unique_ptr<Project> project, Report& report);

  Loader loader;
};

}  // namespace TambleEngine::Play::Simulation
