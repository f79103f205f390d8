/*
 * Reads a stored level, plays it tick by tick under scripted input and turns the result into one
 * line of JSON. Main calls Run, which parses the input script, reads the level's bytes, has the
 * loader build a project from them and hands it to Play. Play drives the frames and gathers
 * timings, Finish copies the session's figures into the Report, and Release destroys the project
 * afterwards, even when the play failed. Exceptions from loading or playing end up in the report
 * through Failed.
 */
#include "simulation/Runner/LevelRunner.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "foundation/Debug.h"
#include "foundation/IOCompression.h"
#include "foundation/ISerializable.h"
#include "foundation/MemoryStream.h"
#include "foundation/SafeText.h"
#include "level/GameSession.h"
#include "level/LevelLimits.h"
#include "level/Project.h"
#include "level/Scene.h"
#include "platform/engine/FrameDriver.h"
#include "simulation/Scripting/Lua/ScriptSystem.h"

namespace TambleEngine::Play::Simulation {
namespace {

using SteadyClock = std::chrono::steady_clock;
constexpr float tickSeconds = Project::Settings::fixedDeltaTime;
// Frames the run may spend outside the tick (warm-up) beyond its ticks.
constexpr int spareFrames = 100;

// The size test must come first: for a shorter text the subtraction would wrap around and substr
// would throw.
bool EndsWith(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

// A file past the limit is refused before it is read into memory.
std::vector<std::uint8_t> ReadFile(const std::string& path, std::uintmax_t limit) {
  std::error_code error;
  // The error_code form does not throw for a missing file, so that case falls through to the open
  // below and gets its message. A file of exactly the limit passes.
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  if (!error && size > limit) {
    throw std::runtime_error("The file " + path + " has " + std::to_string(size) + " bytes, more than the " +
                             std::to_string(limit) + " a level may have.");
  }
  std::ifstream file(path, std::ios::binary);
  if (!file) throw std::runtime_error("The file " + path + " cannot be read.");
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// The document and blobs of a stored level (see the header for the names).
void ReadLevel(const std::string& path, std::string& json, std::vector<std::uint8_t>& bytes) {
  std::string base = path;
  // Either file of the pair leads to the same base: "a_json.txt" and "a_binary.txt" both become
  // "a", and a plain "a" stays as it is.
  for (const std::string_view suffix : {std::string_view("_json.txt"), std::string_view("_binary.txt")}) {
    if (EndsWith(base, suffix)) base.resize(base.size() - suffix.size());
  }
  // Without a document at the base, the path is taken as a lone document and read exactly as
  // given, not with its suffix cut off.
  if (!std::filesystem::exists(base + "_json.txt")) {
    const std::vector<std::uint8_t> text = ReadFile(path, LevelLimits::maxDocumentBytes);
    json.assign(text.begin(), text.end());
    bytes.clear();
    return;
  }
  const std::vector<std::uint8_t> text = ReadFile(base + "_json.txt", LevelLimits::maxDocumentBytes);
  json.assign(text.begin(), text.end());
  bytes.clear();
  if (!std::filesystem::exists(base + "_binary.txt")) return;
  Utility::MemoryStream packed(ReadFile(base + "_binary.txt", LevelLimits::maxBinaryBytes));
  Utility::MemoryStream unpacked;
  // The limit on the file bounds the packed size alone. A small file can unpack to a very large
  // one, so the unpacked size has its own bound.
  Utility::IOCompression::Decompress(packed, unpacked, LevelLimits::Current().inflatedBytes);
  bytes = unpacked.Bytes();
}

double Milliseconds(SteadyClock::duration duration) {
  return std::chrono::duration<double, std::milli>(duration).count();
}

// Takes the samples by value because it sorts them. No samples leave all three figures at zero.
LevelRunner::Timing Summarise(std::vector<double> samples) {
  LevelRunner::Timing timing;
  if (samples.empty()) return timing;
  double sum = 0;
  for (const double sample : samples) sum += sample;
  timing.mean = sum / static_cast<double>(samples.size());
  std::sort(samples.begin(), samples.end());
  timing.max = samples.back();
  // The index is cut down to a whole number: 100 samples give 0.95 * 99 = 94.05, so index 94, the
  // 95th smallest. One sample gives index 0.
  timing.p95 = samples[static_cast<std::size_t>(0.95 * static_cast<double>(samples.size() - 1))];
  return timing;
}

// Rounds to the nearest multiple of the unit: 1.23456 with 1e-4 becomes 12345.6, then 12346, then
// about 1.2346.
double Rounded(double value, double unit) { return std::round(value / unit) * unit; }

Json TimingJson(const LevelRunner::Timing& timing) {
  return Json{{"mean", Rounded(timing.mean, 1e-4)}, {"p95", Rounded(timing.p95, 1e-4)}, {"max", Rounded(timing.max, 1e-4)}};
}

}  // namespace

std::string LevelRunner::Report::ToJson() const {
  Json json;
  json["outcome"] = outcome;
  // The error may quote the level's own bytes; invalid UTF-8 is replaced, never thrown over.
  constexpr auto replace = Json::error_handler_t::replace;
  // An error report carries nothing but its reason, even if some ticks were played. The indent of
  // -1 keeps the output on one line, and line breaks inside the text are escaped.
  if (outcome == "error") {
    json["error"] = error;
    return json.dump(-1, ' ', false, replace);
  }
  json["gameTime"] = Rounded(gameTime, 1e-4);
  json["ticks"] = ticks;
  json["scriptSteps"] = scriptSteps;
  json["collectables"] = collectables;
  json["maxCollectables"] = maxCollectables;
  json["deaths"] = deaths;
  json["timings"] = Json{{"tickMs", TimingJson(tick)}, {"scriptMs", TimingJson(script)}};
  return json.dump(-1, ' ', false, replace);
}

LevelRunner::Report LevelRunner::Run(const Options& options) {
  Report report;
  // Declared outside the try block so that the project is still owned here, and can be released,
  // after an exception.
  std::unique_ptr<Project> project;
  try {
    // The input script comes first, so a faulty one ends the run before the level is read.
    InputScript input = options.input ? InputScript::Load(*options.input) : InputScript();
    std::string json;
    std::vector<std::uint8_t> bytes;
    ReadLevel(options.level, json, bytes);
    std::string error;
    project = loader(json, bytes, error);
    if (!project) {
      report.outcome = "error";
      report.error = "The level cannot be loaded: " + error;
      return report;
    }
    report = Play(*project, options.seconds, std::move(input));
  } catch (const std::exception& e) {
    Failed(report, e.what());
  } catch (...) {
    Failed(report, "Unknown exception.");
  }
  // Releasing can itself turn a finished play into an error, so it has to happen before the report
  // is returned.
  if (project) Release(std::move(project), report);
  return report;
}

void LevelRunner::ReadStored(const std::string& level, std::string& json, std::vector<std::uint8_t>& bytes) {
  ReadLevel(level, json, bytes);
}

// Unlike ReadLevel, this takes the blobs as they are stored, with no decompression and no cutting
// of suffixes from the name.
void LevelRunner::ReadPlainPair(const std::string& base, std::string& json, std::vector<std::uint8_t>& bytes) {
  const std::vector<std::uint8_t> text = ReadFile(base + ".json", LevelLimits::maxDocumentBytes);
  json.assign(text.begin(), text.end());
  bytes.clear();
  if (std::filesystem::exists(base + ".binary")) bytes = ReadFile(base + ".binary", LevelLimits::maxBinaryBytes);
}

// On success the error text is left untouched, so callers should test the returned pointer rather
// than the text.
std::unique_ptr<Project> LevelRunner::Load(const std::string& level, std::string& error) const {
  try {
    std::string json;
    std::vector<std::uint8_t> bytes;
    ReadLevel(level, json, bytes);
    std::string reason;
    std::unique_ptr<Project> project = loader(json, bytes, reason);
    if (!project) error = "The level cannot be loaded: " + reason;
    return project;
  } catch (const std::exception& e) {
    error = Utility::SafeText(e.what());
  }
  return nullptr;
}

void LevelRunner::Failed(Report& report, std::string_view what) {
  report.outcome = "error";
  report.error = Utility::SafeText(what);
}

// Takes over the project. When Destroy succeeds, returning also deletes it.
void LevelRunner::Release(std::unique_ptr<Project> project, Report& report) {
  // A second try gives a script step that ran out of its wait the time of
  // another wait to end.
  for (int attempt = 0; attempt < 2; ++attempt) {
    try {
      project->Destroy();
      return;
    } catch (const std::exception& e) {
      // The first reason is kept: neither a failed play nor a failed first attempt is overwritten.
      // A first attempt that throws leaves the outcome as an error even if the second succeeds.
      if (report.outcome != "error") Failed(report, e.what());
    } catch (...) {
      if (report.outcome != "error") Failed(report, "Unknown exception.");
    }
  }
  // The step may still be running on the workers, over the project's
  // records: the project is left alive for the rest of the run rather than
  // released under them.
  Debug::LogError("TambleEngine.Play.Simulation.LevelRunner.Run: The level could not be released: " + report.error);
  (void)project.release();
}

LevelRunner::Report LevelRunner::Play(Project& project, float seconds, InputScript input) {
  Report report;
  Scene* scene = project.GetResource<Scene>(0);
  Player::GameSession* session = project.GetGameSession();
  if (scene == nullptr || session == nullptr) {
    report.outcome = "error";
    report.error = "The level has no scene to play.";
    return report;
  }
  // Rounding rather than truncating keeps a quotient such as 74.9999 at 75 ticks. A negative play
  // time gives 0, so the game is started and finished without a tick.
  const int wanted = std::max(0, static_cast<int>(std::lround(seconds / tickSeconds)));
  std::vector<double> tickMs;
  std::vector<double> scriptMs;
  tickMs.reserve(static_cast<std::size_t>(wanted));
  scriptMs.reserve(static_cast<std::size_t>(wanted));
  try {
    scene->SetActive(true);
    project.StartGame(true);
    Systems::ScriptSystem* scripts = project.GetScriptSystem();
    // Frames count passes of the loop, ticks count completed play ticks. Warm-up and paused frames
    // advance the first alone, so the frame bound ends a run whose session never gets going: 500
    // wanted ticks allow at most 600 frames. The script's time is computed from the tick count
    // instead of being summed up, so rounding does not build up.
    for (int frame = 0; report.ticks < wanted && frame < wanted + spareFrames; ++frame) {
      // Due at the start of the tick; the small margin absorbs rounding.
      if (scripts != nullptr) input.Apply(static_cast<float>(report.ticks * static_cast<double>(tickSeconds) + 1e-6), scripts->input);
      Platform::Engine::FrameDriver::RunFrame(tickSeconds);
      project.Simulate(tickSeconds, false);
      // The frame itself may have ended the game; then no tick is run or counted for it.
      if (session->IsVictoryGameOver() || session->IsDefeatGameOver()) break;
      if (!project.SessionRunning() || project.SessionPaused()) continue;
      // The clock starts after the engine frame and Simulate, so their cost is not part of the
      // tick's time.
      const auto start = SteadyClock::now();
      project.UpdateTimer(tickSeconds);
      project.UpdateControllerSystem(tickSeconds);
      const auto scriptStart = SteadyClock::now();
      project.UpdateScriptSystem(tickSeconds);
      const auto scriptEnd = SteadyClock::now();
      project.SimulatePhysicsSystem(tickSeconds);
      const auto resolveStart = SteadyClock::now();
      project.EarlyResolveScriptWork();
      const auto end = SteadyClock::now();
      tickMs.push_back(Milliseconds(end - start));
      // Script time is the update plus the resolve, without the physics between them. With 0.2 ms
      // for timer and controller, 0.5 for scripts, 1.0 for physics and 0.3 for the resolve, the
      // tick is 2.0 and the script part 0.8.
      scriptMs.push_back(Milliseconds(scriptEnd - scriptStart) + Milliseconds(end - resolveStart));
      // Counted before the check below, so the tick that wins or loses the game is included.
      ++report.ticks;
      if (session->IsVictoryGameOver() || session->IsDefeatGameOver()) break;
    }
    Finish(project, *scene, std::move(tickMs), std::move(scriptMs), report);
  } catch (const std::exception& e) {
    Failed(report, e.what());
  } catch (...) {
    Failed(report, "Unknown exception.");
  }
  return report;
}

// Relies on Play having checked that the session exists. If the game is neither won nor lost, the
// outcome keeps its default, "running".
void LevelRunner::Finish(Project& project, const Scene& scene, std::vector<double> tickMs, std::vector<double> scriptMs,
                         Report& report) {
  Player::GameSession* session = project.GetGameSession();
  if (session->IsVictoryGameOver()) {
    report.outcome = "victory";
  } else if (session->IsDefeatGameOver()) {
    report.outcome = "defeat";
  }
  report.gameTime = session->GetTime();
  report.collectables = session->GetCollectedValue();
  report.maxCollectables = scene.GetMaximumNumberOfCollectables();
  report.deaths = session->GetGameOverCount();
  // The cast also yields null when there is no script system. The Lua system's steps follow from
  // its total time; otherwise one step per two ticks is assumed, so 7 ticks give 3.
  if (const auto* lua = dynamic_cast<const Systems::Lua::ScriptSystem*>(project.GetScriptSystem())) {
    report.scriptSteps = static_cast<int>(std::lround(lua->GetTotalTime() / Systems::Lua::ScriptSystem::stepTime));
  } else {
    report.scriptSteps = report.ticks / 2;
  }
  report.tick = Summarise(std::move(tickMs));
  report.script = Summarise(std::move(scriptMs));
  // Ends a game that the time limit cut short, once its figures have been read.
  if (session->Running() || session->WarmingUp()) project.EndGame();
}

int LevelRunner::Main(const Options& options) {
  std::string line;
  // Starts as true so that an exception before the report is complete gives exit code 1. The
  // fallback line is a fixed text that needs no serialising.
  bool failed = true;
  try {
    const Report report = Run(options);
    line = report.ToJson();
    failed = report.outcome == "error";
  } catch (...) {
    line = R"({"outcome":"error","error":"The report could not be written."})";
  }
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);
  return failed ? 1 : 0;
}

}  // namespace TambleEngine::Play::Simulation
