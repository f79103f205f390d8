// The end of a play on the play page: victory with its record and finish
// screen, defeat with the restart from the checkpoint, pausing, and leaving
// with the report to the caller.
#include "foundation/Debug.h"
#include "foundation/Device.h"
#include "level/GameSession.h"
#include "level/Project.h"
#include "level/Scene.h"
#include "platform/engine/SceneObject.h"
#include "platform/render/CameraComponent.h"
#include "play_screen/AudioManager.h"
#include "play_screen/FinishDailyLevelScreen.h"
#include "play_screen/FinishLevelPublishScreen.h"
#include "play_screen/FinishLevelScreenStory.h"
#include "play_screen/HealthManager.h"
#include "play_screen/PlayManager.h"
#include "play_screen/PlayPageServices.h"
#include "play_screen/PlayPauseMenu.h"
#include "shell/input/CanvasEventCaller.h"
#include "shell/loading/LoadingScreenManager.h"
#include "shell/pages/UIHandler.h"
#include "shell/scenes/GraphicalInterfaceManager.h"
#include "shell/utility/UtilityCoroutine.h"
#include "widgets/ScreenPokeManager.h"

namespace TambleEngine::GraphicalInterface {
namespace {

using Loading = LoadingScreenManager;
using PlayType = PlayPageServices::PlayType;

// Quit asks this so that leaving a play inside the editor section skips the memory clean-up.
bool InEditor() {
  return GraphicalInterfaceManager::CurrentSectionType() == GraphicalInterfaceManager::SectionType::EDITOR;
}

}  // namespace

// Gives none without a project or without a session, so callers test the result before using it.
// The failure count goes in as it stands at the call, which is why Victory resets nrFailedRuns
// only afterwards.
std::shared_ptr<PlayManager::FinishData> PlayManager::MakeFinishData(bool withReward) const {
  const Play::Project* project = CurrentProject();
  const Play::Player::GameSession* session = project ? project->GetGameSession() : nullptr;
  if (!session) return nullptr;
  return std::make_shared<FinishData>(*session, sessionType, metaData, withReward ? levelReward : nullptr,
                                      currentProjectName, didMovePlayerToGoal, nrFailedRuns);
}

// --- Victory ---

void PlayManager::Victory() {
  ToggleButtons(false);
  if (!onLevelCompleted.empty()) {
    // The list is emptied before the first action runs: each action fires once, and an action that
    // registers another one does not change the vector being walked.
    const std::vector<Action> actions = std::exchange(onLevelCompleted, {});
    for (const Action& action : actions) {
      if (action) action();
    }
  }
  // Taken before nrFailedRuns is reset: after three defeats and a win the record is built with 3,
  // and the next play counts from 0 again.
  const std::shared_ptr<FinishData> record = MakeFinishData(true);
  // Without a session the completion actions have still run and the buttons are off, but no record
  // is stored and no finish screen opens.
  if (!record) return;
  SetLastSessionFinishData(record);
  FinishLevelManager::Set(record);
  nrFailedRuns = 0;
  if (AudioManager* audio = AudioManager::Instance()) {
    audio->Play("Level_Won", AudioManager::AudioType::Gameplay, -1.0f, false);
  }
  if (PlayPauseMenu* menu = playPauseMenu.Get()) menu->Show(false, &currentProjectName);
  ScreenPokeManager::ClearAll(false);
  OpenFinishScreen(record);
}

// The session type decides first, then the play type. An editor play returns early and so sends no
// "game_end"; the other plays send it even when their screen is not there.
void PlayManager::OpenFinishScreen(const std::shared_ptr<FinishData>& record) {
  PlayPageServices& services = PlayPageServices::Current();
  if (sessionType == SessionType::EDITOR) {
    if (PublishMode()) {
      if (FinishLevelPublishScreen* screen = finishLevelPublishScreen.Get()) screen->Show(CurrentProject(), record);
    } else if (FinishLevelScreen* screen = finishLevelScreenEditor.Get()) {
      screen->Show(record, false, {});
    }
    return;
  }
  const bool like = sessionType == SessionType::USERLEVEL;
  const PlayType playType = services.CurrentPlayType();
  // Both conditions must hold. A daily play whose record is not daily also fails the story test
  // and lands in the last branch.
  if (playType == PlayType::DAILY && record->isDailyLevel) {
    if (FinishLevelScreen* screen = finishDailyLevelScreen.Get()) {
      screen->Show(record, like, [] {
        // The services are looked up again when the callback runs, since Install may have replaced
        // them while the screen was open. Whether the daily group is completed is likewise asked
        // then, not when the screen opens.
        PlayPageServices& current = PlayPageServices::Current();
        current.PlayNextLevel(current.IsDailyGroupCompleted());
      });
    }
  } else if (playType == PlayType::STORY) {
    // The callback can outlive the page, so it holds a handle that is tested before use instead of
    // a bare this.
    const SelfHandle self(this);
    if (FinishLevelScreen* screen = finishLevelScreenStory.Get()) {
      screen->Show(record, false, [self] {
        if (PlayManager* page = self.Get()) page->ReportBack(true);
      });
    }
  } else {
    // A daily play whose level left the daily group during the play (the
    // group rolled over) is finished as a standard play, never a fatal error.
    if (playType == PlayType::DAILY) {
      Debug::LogWarning(std::string(className) +
                        ".Victory: Playing daily levels but the level wasn't a daily level; finishing it as a "
                        "standard level.");
    }
    if (FinishLevelScreen* screen = finishLevelScreen.Get()) {
      screen->Show(record, like, [] { PlayPageServices::Current().PlayNextLevel(false); });
    }
  }
  record->SendAnalytics("game_end", CurrentProject());
}

// --- Defeat and the checkpoint ---

void PlayManager::Defeat() {
  // Two counts are kept apart: the label shows the session's own game-over count, while
  // nrFailedRuns belongs to the page and goes into the finish data.
  const Play::Project* project = CurrentProject();
  if (!project || !project->GetGameSession()) return;
  if (Platform::UI::Label* text = CurrentDeathsText()) {
    text->SetText(std::to_string(project->GetGameSession()->GetGameOverCount()));
  }
  ++nrFailedRuns;
  Restart();
}

void PlayManager::Restart() {
  Play::Project* project = CurrentProject();
  // A defeat that arrives when the game is not running is therefore counted by Defeat but restarts
  // nothing.
  if (!project || !IsGameRunning()) return;
  Unpause();
  project->RestartGame(false);
  PrepareForPlay();
  ResetCamera();
  ToggleButtons(true);
}

// --- Pausing ---

void PlayManager::TryDisplayPauseMenu(bool pause) {
  PlayPauseMenu* menu = playPauseMenu.Get();
  // Hiding the menu does not resume the game; that takes a separate Unpause, as in Restart.
  if (!pause) {
    if (menu) menu->Show(false, &currentProjectName);
    return;
  }
  const Play::Project* project = CurrentProject();
  const Play::Player::GameSession* session = project ? project->GetGameSession() : nullptr;
  // The menu opens only over a live play on the page now in front. A second pause request, or one
  // after a victory or defeat, falls out here and leaves the state as it was.
  if (CurrentUIObject() != this || !session || !IsGameRunning() || session->IsPaused() || session->IsDefeatGameOver() ||
      session->IsVictoryGameOver()) {
    return;
  }
  if (menu) menu->Show(true, &currentProjectName);
  // Pauses even when there is no menu object to show.
  Pause();
}

void PlayManager::OnApplicationPauseChanged(bool pause) {
  UIObject::OnApplicationPauseChanged(pause);
  if (!pause) return;
  if (sessionType != SessionType::EDITOR && CurrentProject()) {
    // Built without the reward, as the level is not won at this point. The report is sent before
    // the checks in TryDisplayPauseMenu, so it goes out even if the menu then stays closed.
    if (const std::shared_ptr<FinishData> record = MakeFinishData(false)) {
      record->SendAnalytics("game_pause", CurrentProject());
    }
  }
  TryDisplayPauseMenu(true);
}

// --- Leaving ---

void PlayManager::ReportBack(State state) {
  // Leaving takes two steps: the loading screen comes up now, and the play is torn down by the
  // delayed call below. quitLoadingKey ties this start to the matching EndLoading.
  Loading::BeginLoading("", Loading::LoadingType::POPUPSCREEN, false, 0.0f, true, {}, {}, std::string(quitLoadingKey));
  // A repeated request replaces the waiting one, so the page quits once, with the state asked for
  // last.
  Utility::Coroutine::StopCoroutine(reportBackCo, false);
  // Registered before the quit is scheduled, so that the hook is in place when the move to the
  // next page finishes.
  UIHandler::AddOnFinishedMovingToNext([] {
    Utility::Coroutine::Invoke(
        [] { Loading::EndLoading(Loading::EndLoadingType::ALLOWOVERRIDE, std::string(quitLoadingKey)); }, 3);
  });
  const SelfHandle self(this);
  // The caller hears the state it asked for: the quit button's FAILED stays FAILED.
  reportBackCo = Utility::Coroutine::Invoke(
      [self, state] {
        // Passes false because the hook above takes the loading screen down; ending it here would
        // uncover the page change.
        if (PlayManager* page = self.Get()) page->QuitGameInstant(false, state);
      },
      1);
}

void PlayManager::QuitGameInstant(bool endLoadingScreen) { QuitGameInstant(endLoadingScreen, State::SUCCESS); }

void PlayManager::QuitGameInstant(bool endLoadingScreen, State state) {
  // Drops a delayed quit from ReportBack that may still be waiting when this is called directly.
  Utility::Coroutine::StopCoroutine(reportBackCo, false);
  reportBackCo = {};
  Quit();
  if (Camera* world = UICameraManager::WorldCamera()) world->GetSceneObject().SetActive(true);
  // The base version is named on purpose: the page's own ReportBack would schedule this method
  // again. It comes after Quit, so the caller hears the result once the play is down.
  UIObject::ReportBack(state);
  if (endLoadingScreen) Loading::EndLoading(Loading::EndLoadingType::ALLOWOVERRIDE, std::string(quitLoadingKey));
}

void PlayManager::Quit() {
  CanvasEventCaller::SetSafeClickActive(false);
  Play::Project* project = CurrentProject();
  // QuitGameInstant, OnLeave and OnClear all come through here, often one after the other.
  // hasPreparedPlay lets the teardown run for the first of them, and later calls skip the block.
  if (hasPreparedPlay && project) {
    TogglePlayCamera(false);
    ToggleButtons(false);
    if (project->GetGameSession() && (project->GetGameSession()->Running() || project->GetGameSession()->WarmingUp())) {
      project->EndGame();
    }
    if (loadStateOnQuit) {
      // The stored state is loaded back before it is cleared; the other way round there would be
      // nothing left to restore.
      project->LoadStateOfActiveScenes(true);
      project->ClearStateOfActiveScenes(true);
      if (Play::Scene* scene = project->GetResource<Play::Scene>(0)) scene->SetActive(false);
    }
    if (Camera* camera = CurrentPlayCamera()) camera->SetEnabled(false);
    ForgetPlayCamera();
    if (Platform::Engine::SceneObject* root = PageRoot()) root->SetActive(false);
    // Read once before the actions run, so that each of them gets the same answer.
    const bool beaten = LastSessionBeaten();
    const std::vector<LeaveAction> actions = std::exchange(onLevelLeave, {});
    for (const LeaveAction& action : actions) {
      if (action) action(beaten);
    }
    // Completion actions left over from a play that was not won must not fire at the next level's
    // victory.
    onLevelCompleted.clear();
    hasPreparedPlay = false;
    if (!InEditor()) TambleEngine::Utility::Device::ClearUnusedMemory();
  }
  SetGameRunning(false);
}

void PlayManager::OnLeave(UIObject* nextUIObject) {
  UIObject::OnLeave(nextUIObject);
  CanvasEventCaller::SetSafeClickActive(true);
  PlayPageServices::Current().SetCurrencyVisible(currencyManagerLastVisible, true, true);
  HealthManager::ClearCallbacks();
  SetPublishMode(false);
  Quit();
  // A start still waiting to run would otherwise begin the game on a page that has been left.
  Utility::Coroutine::StopCoroutine(beginGameCo, false);
  beginGameCo = {};
}

void PlayManager::OnClear() {
  UIObject::OnClear();
  Quit();
}

void PlayManager::OnUnload() { UIObject::OnUnload(); }

}  // namespace TambleEngine::GraphicalInterface
