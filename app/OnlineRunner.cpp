/*
 * Plays one published level from login to leaderboard without a person at the controls. Main is a
 * straight line of steps: callbacks store the cloud's answers in locals, and RunUntil turns the
 * game loop until the awaited one is there or the frame limit is reached. Results gather in one
 * JSON line, printed either by the fail helper or at the end. The order matters: the play is
 * registered before the run, and the run must be over before its win and score are sent.
 */
#include "app/OnlineRunner.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <thread>
#include <cstdio>
#include <memory>
#include <nlohmann/json.hpp>

#include "editing/Project.h"
#include "foundation/Debug.h"
#include "foundation/MD5.h"
#include "online/GetLevelManager.h"
#include "online/LeaderboardDataManager.h"
#include "online/LevelHandler.h"
#include "online/NetworkManager.h"
#include "online/OnlineSetup.h"
#include "online/UserManager.h"
#include "play_screen/FinishLevelManager.h"
#include "shell/services/OnlineFrontDoor.h"
#include "shell/services/ProgressionServices.h"
#include "shell/utility/Utility.h"
#include "shell/utility/UtilityCoroutine.h"
#include "simulation/Runner/InputScript.h"
#include "simulation/Runner/LevelRunner.h"

namespace TambleApp {

namespace {

using Json = nlohmann::ordered_json;
using TambleEngine::GraphicalInterface::FinishLevelManager;
using TambleEngine::GraphicalInterface::LevelHandler;
using TambleEngine::GraphicalInterface::Utility;
using TambleEngine::Network::GetLevelManager;
using TambleEngine::Network::LeaderboardDataManager;

// Runs frames, the embedded cloud answering before each, until done.
bool RunUntil(const OnlineRunner::FrameStep& frame, const std::function<bool()>& done) {
  // done is asked before a frame is run, so a condition already met costs no frame, and once more
  // after the loop, so an answer that comes with the last allowed frame still counts.
  for (int count = 0; count < OnlineRunner::maxFrames && !done(); ++count) {
    TambleEngine::Network::WaitForEmbeddedCloud();
    frame();
  }
  return done();
}

// Compares without regard to case, so "ab12" equals "AB12". Two empty sums do not match, which
// keeps a row without an md5 from counting as checked.
bool SameMd5(std::string a, std::string b) {
  for (auto* text : {&a, &b})
    for (char& c : *text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return !a.empty() && a == b;
}

// Merges the player's own score into the board's rows by placement. The rows point into board, so
// it must outlive them. The stable sort leaves the player's row, added last, behind others of the
// same placement.
Json BoardRows(const LeaderboardDataManager::LeaderboardData& board) {
  std::vector<std::pair<const LeaderboardDataManager::ScoreEntry*, bool>> rows;
  for (const auto& entry : board.scores) rows.emplace_back(&entry, false);
  if (board.playerScore) rows.emplace_back(&*board.playerScore, true);
  std::stable_sort(rows.begin(), rows.end(),
                   [](const auto& a, const auto& b) { return a.first->Placement < b.first->Placement; });
  Json list = Json::array();
  for (const auto& [entry, own] : rows)
    list.push_back({{"userID", entry->UserID},
                    {"username", entry->UserName},
                    {"score", entry->Score},
                    {"placement", entry->Placement},
                    {"own", own}});
  return list;
}

Platform::Engine::Routine StartUpIE() {
  // The catalog's routine is awaited to its end before the login one is started.
  co_await Utility::Coroutine::SafeStartCoroutine(
      TambleEngine::GraphicalInterface::ProgressionServices::Current().CatalogInitIE(), true);
  co_await Utility::Coroutine::SafeStartCoroutine(TambleEngine::GraphicalInterface::OnlineFrontDoor::Current().InitIE(),
                                                  true);
}

}  // namespace

int OnlineRunner::Main(const Options& options, const FrameStep& frame) {
  Json line{{"uuid", options.uuid}, {"md5Checked", false}};
  // Sends out whatever the line holds by then plus the reason, and gives the exit status to
  // return.
  const auto fail = [&line](const std::string& error) {
    line["error"] = error;
    std::printf("%s\n", line.dump().c_str());
    std::fflush(stdout);
    return 1;
  };

  // The game's start-up: the catalog, then the cloud login with the player's record.
  Utility::TryInitialize();
  Utility::Coroutine::SafeStartCoroutine(StartUpIE(), true);
  if (!RunUntil(frame, [] { return TambleEngine::Network::UserManager::HasLoggedIn(); }))
    return fail("the player could not log in");

  // The level's row, found as a shared link finds it.
  std::optional<GetLevelManager::LevelList> found;
  GetLevelManager::Search search;
  search.LevelInfo = std::make_shared<GetLevelManager::SharedLevel>(GetLevelManager::SharedLevel{options.uuid});
  GetLevelManager::GetLevelList(search, [&found](const GetLevelManager::LevelList& list) { found = list; });
  if (!RunUntil(frame, [&found] { return found.has_value(); })) return fail("the level list did not arrive");
  // The answer is searched for the exact uuid instead of taking its first row.
  const auto row =
      std::find_if(found->begin(), found->end(), [&](const auto& level) { return level->uuid == options.uuid; });
  if (row == found->end()) return fail("the level is not published");
  const std::string md5 = (*row)->md5;

  std::optional<LevelHandler::Bytes> bytes;
  std::string downloadError;
  LevelHandler::GetProject(
      {options.uuid, md5}, [&bytes](const LevelHandler::Bytes& given) { bytes = given; },
      [&downloadError](const std::exception& error) { downloadError = error.what(); });
  // Ends on either callback or at the frame limit; in the last case the reason after the colon is
  // empty.
  if (!RunUntil(frame, [&] { return bytes.has_value() || !downloadError.empty(); }) || !bytes)
    return fail("the download failed: " + downloadError);
  // A mismatch is reported here but does not stop the run.
  line["md5Checked"] = SameMd5(TambleEngine::Utility::FUtility::MD5::GenerateMD5Value(*bytes), md5);

  // Two layers: an empty optional means no answer yet, a null pointer inside it means the loader
  // answered without a project.
  std::optional<std::shared_ptr<TambleEngine::Edit::Project>> loaded;
  LevelHandler::LoadProject(*bytes,
                            [&loaded](std::shared_ptr<TambleEngine::Edit::Project> project) { loaded = project; });
  if (!RunUntil(frame, [&loaded] { return loaded.has_value(); }) || !*loaded) return fail("the level cannot be loaded");
  const auto project = *loaded;

  // Plays and wins are counted by the cloud for this tool as for the game.
  NetworkManager::countsPlays = true;
  NetworkManager::RegisterPlayOrWin(options.uuid, true, Json::object(), false);
  // The cloud registers the play's start; its clock then bounds the win.
  NetworkManager::StartPlaySession(options.uuid);
  TambleEngine::Network::WaitForEmbeddedCloud();
  frame();
  TambleEngine::Network::WaitForEmbeddedCloud();
  const auto started = std::chrono::steady_clock::now();
  const auto input = options.input ? TambleEngine::Play::Simulation::InputScript::Load(*options.input)
                                   : TambleEngine::Play::Simulation::InputScript();
  const auto report = TambleEngine::Play::Simulation::LevelRunner::Play(*project, options.seconds, input);
  const bool won = report.outcome == "victory";
  // The run is simulated faster than it is played: its report waits until
  // the clock has covered its game time, as a player's would have.
  const auto played = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
      std::chrono::duration<double>(std::max(0.0, static_cast<double>(report.gameTime))));
  // With a game time of 12.5 seconds simulated in half a second, a win is held back about 12
  // seconds more while frames go on; a run that was not won skips the wait.
  while (won && std::chrono::steady_clock::now() - started < played) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    frame();
  }
  if (won) NetworkManager::RegisterPlayOrWin(options.uuid, false, Json::object(), true);
  // The call toggles, so a level already liked must be left out or it would lose its like.
  if (options.like && !LevelHandler::IsLikingProject(options.uuid)) LevelHandler::ToggleLikeProject(options.uuid);

  const auto stars = FinishLevelManager::StarConditions(won, report.collectables, report.maxCollectables);
  LeaderboardDataManager::FinishRecord record;
  record.levelUUID = options.uuid;
  record.starsThisRun = static_cast<int>(std::count(stars.begin(), stars.end(), true));
  record.nrDeaths = report.deaths;
  record.nrCollectables = report.collectables;
  record.maxNrCollectables = report.maxCollectables;
  record.playTime = report.gameTime;
  // Truncated to a whole number: 5 of 5 gives 1, 3 of 5 gives 0, and a level without collectables
  // gives 0.
  const int collectableValue = report.maxCollectables >= 1 ? report.collectables / report.maxCollectables : 0;
  record.score =
      FinishLevelManager::CalculateScore(record.starsThisRun, record.nrDeaths, collectableValue, record.playTime);
  std::optional<std::shared_ptr<LeaderboardDataManager::LeaderboardData>> board;
  LeaderboardDataManager::SetPlayerScore(&record, [&board](auto given) { board = given; });
  bool answered = RunUntil(frame, [&board] { return board.has_value(); });
  if (answered && !*board) {
    // A refused run (one a moment ago) still shows the level's board.
    board.reset();
    // The null answer had to be cleared before asking again, or the wait below would end on it at
    // once.
    LeaderboardDataManager::GetLeaderboard(options.uuid, [&board](auto given) { board = given; });
    answered = RunUntil(frame, [&board] { return board.has_value(); });
  }
  // Whatever else was sent (the play, the win, the like) is served before the line.
  TambleEngine::Network::WaitForEmbeddedCloud();
  for (int settle = 0; settle < 3; ++settle) frame();
  TambleEngine::Network::WaitForEmbeddedCloud();

  line["outcome"] = report.outcome;
  if (!report.error.empty()) line["runError"] = report.error;
  line["gameTime"] = report.gameTime;
  line["collectables"] = report.collectables;
  line["maxCollectables"] = report.maxCollectables;
  line["deaths"] = report.deaths;
  line["stars"] = record.starsThisRun;
  line["score"] = record.score;
  line["board"] = answered && *board ? BoardRows(**board) : Json::array();
  // Destroyed before the last check, so both ways out below have done it.
  project->Destroy();
  if (!answered || !*board) return fail("the board did not arrive");
  std::printf("%s\n", line.dump().c_str());
  std::fflush(stdout);
  return 0;
}

}  // namespace TambleApp
