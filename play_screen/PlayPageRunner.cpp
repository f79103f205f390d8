/*
 * Plays levels through the real play page and turns each result into a JSON line. Run waits for
 * the main menu, loads the project, hands it to the page and lets PlayLevel step frames until the
 * play ends; NextQueuedLevel then moves the same page on for each queued name. Time advances only
 * through the step function, so the waits are bounded by frame counts rather than by a wall clock.
 * Run owns the first project while the page holds a plain pointer to it, so the page has to let go
 * before Run returns. Failures come back as error lines, which Main turns into the exit code.
 */
#include "play_screen/PlayPageRunner.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <nlohmann/json.hpp>

#include "foundation/SafeText.h"
#include "level/GameSession.h"
#include "level/Project.h"
#include "level/Scene.h"
#include "play_screen/FinishLevelScreenBase.h"
#include "foundation/ErrorExceptionInterface.h"
#include "play_screen/NextLevelManager.h"
#include "play_screen/NextLevelStoredServices.h"
#include "play_screen/OnScreenPlayInput.h"
#include "play_screen/PlayManager.h"
#include "play_screen/PlayPageServices.h"
#include "play_screen/SignalProjectManager.h"
#include "shell/pages/UIHandler.h"
#include "shell/scenes/GraphicalInterfaceManager.h"
#include "shell/scenes/SceneHandler.h"
#include "shell/scenes/Section.h"
#include "shell/utility/UtilityTemplates.h"
#include "simulation/Runner/InputScript.h"

namespace TambleEngine::GraphicalInterface {
namespace {

// Upper bound for the finish sequence: at 1/60 s a frame, about 900 frames.
constexpr double finishScreenSeconds = 15.0;
constexpr double settleSeconds = 0.6;

// The play page must exist as well, because Run uses the PlayManager it finds without testing it
// again.
bool MainMenuReady() {
  const Section* section = GraphicalInterfaceManager::CurrentSection();
  return SceneHandler::CurrentSceneIndex() == SceneHandler::SceneIndex::MAINMENU && section && section->IsInit() &&
         UIHandler::IsInit() && Utility::GetObjectInScene<PlayManager>() != nullptr;
}

// "RegisterPlayOrWin abc play highscore" counts, "RegisterPlayOrWin abc win" does not. The whole
// journal is read, so the line of a queued level includes the plays before it. Services other than
// the recording ones give 0.
int CountPlays() {
  const auto* recording = dynamic_cast<const RecordingPlayPageServices*>(&PlayPageServices::Current());
  if (!recording) return 0;
  int plays = 0;
  for (const std::string& line : recording->journal) {
    if (line.starts_with("RegisterPlayOrWin") && line.find(" play") != std::string::npos) ++plays;
  }
  return plays;
}

std::string ErrorLine(const std::string& error) {
  // The replace handler swaps invalid UTF-8 for a substitute character where dump would otherwise
  // throw, which matters because Run calls this from its catch blocks.
  return nlohmann::json{{"outcome", "error"}, {"error", TambleEngine::Utility::SafeText(error)}}.dump(
      -1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// Runs frames until the open finish screen has shown its whole sequence,
// and its last effects have settled, so that a screenshot shows its end.
template <class Step>
void ShowFinishScreen(const Step& step, double frameSeconds) {
  bool finished = false;
  FinishLevelScreenBase::SetOnFinishedAnimating([&finished] { finished = true; });
  // The floor of 1e-3 keeps a zero or tiny frame time from dividing to a huge count: a step of 0
  // gives about 15000 frames.
  const int limit = static_cast<int>(finishScreenSeconds / std::max(frameSeconds, 1e-3));
  for (int i = 0; i < limit && !finished; ++i) step(frameSeconds);
  // The callback refers to the local flag, so it has to be removed before this function returns.
  FinishLevelScreenBase::SetOnFinishedAnimating({});
  const int settle = static_cast<int>(settleSeconds / std::max(frameSeconds, 1e-3));
  for (int i = 0; i < settle; ++i) step(frameSeconds);
}

}  // namespace

std::string PlayPageRunner::PlayLevel(PlayManager& page, Play::Project& project, const Options& options) {
  // Only a scripted input drives the buttons with fingers and turns the mouse off: without one
  // the person at the window plays with the mouse and the keys.
  std::optional<OnScreenPlayInput> input;
  if (options.input) input.emplace(Play::Simulation::InputScript::Load(*options.input));
  const Play::Player::GameSession* session = project.GetGameSession();
  bool won = false;
  int played = 0;
  int afterVictory = 0;
  // The frame cap ends the loop even if the session's time stands still, as it may while paused;
  // at 1/60 s it is about 27 minutes. Without a session no frame is played and the outcome is
  // "running".
  while (session && session->GetTime() < options.seconds && afterVictory < finishFrames && played < 100000) {
    if (input) input->Apply(page, *session);
    step(frameSeconds);
    ++played;
    // Once set, the win stays, even if the session stops reporting it. From then on the finish
    // screen has finishFrames frames, 10 seconds, to open.
    if (session->IsVictoryGameOver()) won = true;
    if (won) ++afterVictory;
    if (!page.OpenedFinishScreen().empty()) break;
  }
  // Lifts the scripted fingers first, so that no touch is still held while the finish screen
  // plays.
  if (input) input->ReleaseAll();
  if (!page.OpenedFinishScreen().empty()) ShowFinishScreen(step, frameSeconds);
  nlohmann::json line;
  const int deaths = session ? session->GetGameOverCount() : 0;
  // A win counts over earlier defeats: two deaths and then a victory report "victory" with deaths
  // 2.
  line["outcome"] = won ? "victory" : deaths > 0 ? "defeat" : "running";
  // Rounded to four decimals, so 12.34567 is reported as about 12.3457.
  line["gameTime"] = session ? std::round(session->GetTime() / 1e-4) * 1e-4 : 0.0;
  line["frames"] = played;
  line["collectables"] = session ? session->GetCollectedValue() : 0;
  const Play::Scene* scene = project.GetResource<Play::Scene>(0);
  line["maxCollectables"] = scene ? scene->GetMaximumNumberOfCollectables() : 0;
  line["deaths"] = deaths;
  line["plays"] = CountPlays();
  const std::shared_ptr<PlayManager::FinishData>& finished = PlayManager::LastSessionFinishData();
  line["stars"] = finished ? finished->GetNrStarsThisRun() : 0;
  line["finishScreen"] = page.OpenedFinishScreen();
  // Queued levels are named by their reference names.
  if (!queued.empty()) line["level"] = project.GetReferenceName();
  return line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// With the recording services the request reaches the queue only if forwardNextLevel is set;
// otherwise it is just noted and the wait below runs out.
Play::Project* PlayPageRunner::NextQueuedLevel(const Play::Project* previous) {
  // The next action of the finish screen, as the player would press it.
  PlayPageServices::Current().PlayNextLevel(false);
  for (int frames = 0; frames < startUpFrames; ++frames) {
    Play::Project* next = NextLevelManager::CurrentProject().get();
    // Right after the request the queue may still hold the old project, hence the comparison with
    // previous. The page must also have taken the new one and be running it before PlayLevel can
    // read its session.
    if (next && next != previous && PlayManager::CurrentProject() == next && PlayManager::IsGameRunning()) return next;
    // Ends the wait at once instead of stepping through the remaining start-up frames.
    if (ErrorHandler::ErrorExceptionInterface::FatalExceptionOccurred()) return nullptr;
    // The level's screen waits, once the level is there, for the player to go on.
    OnScreenPlayInput::GoOnFromLevelScreen();
    step(frameSeconds);
  }
  return nullptr;
}

std::string PlayPageRunner::Run(const Options& options) {
  try {
    int frames = 0;
    while (!MainMenuReady() && frames < startUpFrames) {
      step(frameSeconds);
      ++frames;
    }
    // Asked again because the loop also ends when its frames run out, after 3000 frames or 50
    // seconds of game time.
    if (!MainMenuReady()) return ErrorLine("The main menu with its play page did not start.");
    std::string error;
    std::unique_ptr<Play::Project> project = loader.Load(options.level, error);
    if (!project) return ErrorLine(error);
    PlayManager* page = Utility::GetObjectInScene<PlayManager>();
    std::shared_ptr<BaseMetaData> record = NextLevelStoredServices::Record(project->GetReferenceName());
    record->type = PlayManager::LevelProjectType(*project) == Play::ProjectType::CLASSIC ? "CLASSIC" : "ADVANCED";
    PlayManager::SetLevelHandlingState(PlayManager::ALL);
    page->Set(project.get(), true, false, false, nullptr, record);
    auto callback = std::make_shared<ReportCallback>();
    if (!queued.empty()) {
      // The queue is filled before the page opens, and shares its report callback with the page.
      NextLevelServices::LevelList list;
      for (const std::string& name : queued) list.push_back(NextLevelStoredServices::Record(name));
      NextLevelManager::Set(list, callback, {});
    }
    page->GoTo(callback, nullptr);

    std::string lines = PlayLevel(*page, *project, options);
    Play::Project* playing = project.get();
    for (std::size_t i = 0; i < queued.size(); ++i) {
      playing = NextQueuedLevel(playing);
      if (!playing) {
        // The lines of levels already played are kept. The remaining names are dropped, as there
        // is no running level to go on from.
        lines += "\n" + ErrorLine("The queued level " + queued[i] + " did not start.");
        break;
      }
      lines += "\n" + PlayLevel(*page, *playing, options);
    }
    if (lastFrame) lastFrame();
    // The instant variant is used because ReportBack finishes in a delayed call, and no further
    // frames are stepped here.
    page->QuitGameInstant(true);
    // Destroyed here, not recycled: the page then only forgets it.
    SignalProjectManager::Forget(*project);
    if (project->IsAlive()) project->Destroy();
    NextLevelManager::QuitCurrentLevel();
    // Clears the page's pointer before the project is freed on return.
    page->Set(nullptr, false, false, false, nullptr, nullptr);
    return lines;
  } catch (const std::exception& e) {
    return ErrorLine(e.what());
  } catch (...) {
    return ErrorLine("Unknown exception.");
  }
}

int PlayPageRunner::Main(const Options& options) {
  const std::string line = Run(options);
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);
  // Searches all lines, so one failed level among several gives 1. The text has no spaces because
  // dump writes compact JSON.
  return line.find("\"outcome\":\"error\"") != std::string::npos ? 1 : 0;
}

}  // namespace TambleEngine::GraphicalInterface
