// The play page's session control: setting a level, the begin routine with
// the intro, the start action, preparing for play, the camera reset, the
// frame work with the victory and defeat sequences, and publish mode.
#include "play_screen/PlayManager.h"

#include <cmath>

#include "engine_objects/Native/GameObject.h"
#include "foundation/Debug.h"
#include "foundation/Diagnostics.h"
#include "foundation/OnlineServices.h"
#include "level/GameSession.h"
#include "level/Instance.h"
#include "level/Project.h"
#include "level/Scene.h"
#include "level/Systems/ControllerSystem.h"
#include "platform/engine/Clock.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/World.h"
#include "platform/ui/Input.h"
#include "platform/render/CameraComponent.h"
#include "play_screen/AudioManager.h"
#include "play_screen/FinishDailyLevelScreen.h"
#include "play_screen/FinishLevelPublishScreen.h"
#include "play_screen/FinishLevelScreenStory.h"
#include "play_screen/OfficialLevels/StoryPresentation.h"
#include "play_screen/PlayPageServices.h"
#include "play_screen/PlayPauseMenu.h"
#include "play_screen/SignalProjectManager.h"
#include "play_screen/ThemeManager.h"
#include "shell/input/CanvasEventCaller.h"
#include "shell/loading/LoadingScreenManager.h"
#include "shell/pages/SafeAreaManager.h"
#include "shell/scenes/GraphicalInterfaceManager.h"
#include "shell/utility/UtilityCoroutine.h"
#include "simulation/Camera/CameraSystem.h"
#include "simulation/Scripting/Lua/ScriptSystem.h"
#include "widgets/CountDownObject.h"
#include "widgets/MaskManager.h"

namespace TambleEngine::GraphicalInterface {
namespace {

using Platform::Engine::Vec3;
using Loading = LoadingScreenManager;

// The class-wide fields: one copy for the program, read by other layers.
struct ClassState {
  std::shared_ptr<PlayManager::FinishData> lastSessionFinishData;
  Play::Project* currentProject = nullptr;
  // A handle, so it reads as null once the camera is destroyed with its level.
  Platform::Engine::Handle<PlayManager::Camera> playCamera;
  UICameraManager::CameraValues lastPlayCameraValues;
  std::uint16_t levelHandlingState = PlayManager::ALL;
  // Runs once: it is moved out of this field as it is called.
  PlayManager::Action onNextPlayStarted;
  bool gameRunning = false;
  bool publishMode = false;
};

// Built on the first call, so it is ready for callers whatever order other static objects are
// constructed in.
ClassState& Shared() {
  static ClassState state;
  return state;
}

bool InEditor() {
  return GraphicalInterfaceManager::CurrentSectionType() == GraphicalInterfaceManager::SectionType::EDITOR;
}

// Null both for no project and for a camera system of another kind, so callers need a single test.
Play::Systems::Native::CameraSystem* CameraSystemOf(Play::Project* project) {
  return project ? dynamic_cast<Play::Systems::Native::CameraSystem*>(project->GetCameraSystem()) : nullptr;
}

// Follows the play instance to its native game object, then to the engine object, and looks for a
// camera there or below. A break anywhere in that chain gives null.
PlayManager::Camera* EngineCameraOf(const Play::Instance* instance) {
  if (!instance) return nullptr;
  const auto* native = dynamic_cast<const DataType::Native::GameObject*>(instance->GetGameObject());
  Platform::Engine::SceneObject* object = native ? native->GetGameObject() : nullptr;
  return object ? object->GetComponentInChildren<PlayManager::Camera>(true) : nullptr;
}

// The first instance named "Player"; a level whose player is named otherwise
// (levels come from other players) gets its controlled player instead.
Play::Instance* FindPlayer(const Play::Project& project) {
  if (Play::Instance* named = project.FindInstance(std::string("Player"))) return named;
  const Play::Systems::ControllerSystem* controllers = project.GetControllerSystem();
  return controllers ? controllers->GetPlayerInstance() : nullptr;
}

float StartSize() { return Play::Systems::Native::CameraSystem::StartOrthographicSize(); }

}  // namespace

// --- Class-wide state ---

Play::Project* PlayManager::CurrentProject() { return Shared().currentProject; }
PlayManager::Camera* PlayManager::CurrentPlayCamera() { return Shared().playCamera.Get(); }
const UICameraManager::CameraValues& PlayManager::LastPlayCameraValues() { return Shared().lastPlayCameraValues; }
bool PlayManager::IsGameRunning() { return Shared().gameRunning; }
bool PlayManager::LastSessionBeaten() {
  return Shared().lastSessionFinishData && Shared().lastSessionFinishData->isBeaten;
}
// LastSessionBeaten also tests that a record exists, so it has to stand before the dereference.
bool PlayManager::IsPublishable() { return LastSessionBeaten() && Shared().lastSessionFinishData->canBePublished; }
const std::shared_ptr<PlayManager::FinishData>& PlayManager::LastSessionFinishData() {
  return Shared().lastSessionFinishData;
}
const PlayManager::Action& PlayManager::OnNextPlayStarted() { return Shared().onNextPlayStarted; }
// When a game is already running, the action runs at once instead of waiting for the next start.
// exchange empties the field before the call, so the action can set a new one without it being
// wiped afterwards.
void PlayManager::SetOnNextPlayStarted(Action action) {
  Shared().onNextPlayStarted = std::move(action);
  if (Shared().gameRunning && Shared().onNextPlayStarted) std::exchange(Shared().onNextPlayStarted, Action())();
}
std::uint16_t PlayManager::GetLevelHandlingState() { return Shared().levelHandlingState; }
void PlayManager::SetLevelHandlingState(std::uint16_t state) { Shared().levelHandlingState = state; }
bool PlayManager::PublishMode() { return Shared().publishMode; }
void PlayManager::SetLastSessionFinishData(std::shared_ptr<FinishData> record) {
  Shared().lastSessionFinishData = std::move(record);
}
// Clears the handle and the source through which UICameraManager reaches the play camera together,
// so neither keeps answering for a level that is going.
void PlayManager::ForgetPlayCamera() {
  Shared().playCamera = nullptr;
  UICameraManager::SetPlayCameraSource(nullptr);
}
void PlayManager::SetGameRunning(bool running) { Shared().gameRunning = running; }
void PlayManager::SetPublishMode(bool publish) { Shared().publishMode = publish; }
// Puts the shared fields back to their defaults, which includes a level handling state of ALL. The
// project pointer is only dropped here, not destroyed; DestroyCurrentProject does that.
void PlayManager::ResetStaticVariables() {
  Shared() = ClassState();
  // The last applied record holds the level's metadata and what it shows.
  FinishLevelManager::finishData.reset();
  UICameraManager::SetPlayCameraSource(nullptr);
}

// --- Setting a level ---

void PlayManager::Set(Play::Project* project, bool initialSaveStateOnPlay, bool initialLoadStateOnQuit,
                      bool isCampaignLevel, std::shared_ptr<LevelReward> initialLevelReward,
                      std::shared_ptr<BaseMetaData> initialMetaData) {
  ClassState& s = Shared();
  // Compared before the field is overwritten below. Setting the current project again keeps it
  // alive, since destroying it here would leave this method storing a destroyed level.
  if (project != s.currentProject) DestroyCurrentProject();
  // The player and goal of an earlier level are gone with it.
  playerInstance = nullptr;
  goalInstance = nullptr;
  metaData = std::move(initialMetaData);
  PlayPageServices& services = PlayPageServices::Current();
  // Reads the member, because the parameter was moved from just above. Story plays and records
  // without a creator stay out of the recent list.
  if (metaData && !metaData->creatorID.empty() && services.CurrentPlayType() != PlayPageServices::PlayType::STORY) {
    services.AddRecentlyPlayed(*metaData);
  }
  CanvasEventCaller::SetSafeClickActive(false);
  ToggleButtons(false);
  // Left empty until PrepareForPlay finds the new level's own camera.
  s.playCamera = nullptr;
  if (Platform::Engine::SceneObject* root = pageRoot.Get()) root->SetActive(false);
  s.currentProject = project;
  saveStateOnPlay = initialSaveStateOnPlay;
  loadStateOnQuit = initialLoadStateOnQuit;
  // The editor section wins over the campaign flag: a campaign level played there is an EDITOR
  // session.
  sessionType = InEditor() ? SessionType::EDITOR : isCampaignLevel ? SessionType::CAMPAIGN : SessionType::USERLEVEL;
  levelReward = std::move(initialLevelReward);
  s.lastSessionFinishData = nullptr;
  nrFailedRuns = 0;
  HandleLevelHandlingState();
  HandleSpecialText();
}

void PlayManager::SwitchProject(Play::Project* project, bool initialSaveStateOnPlay, bool initialLoadStateOnQuit,
                                bool isCampaignLevel, std::shared_ptr<LevelReward> initialLevelReward,
                                std::shared_ptr<BaseMetaData> initialMetaData) {
  // Only the page on show may switch. Set just stores the level and resets the page, so BeginGame
  // has to follow it here; on the usual way in, OnEnter makes that call.
  if (CurrentUIObject() != this) {
    Debug::Log(std::string(className) +
               ": Tried switching project when we were not currently on this tab. Not allowed.");
    return;
  }
  Set(project, initialSaveStateOnPlay, initialLoadStateOnQuit, isCampaignLevel, std::move(initialLevelReward),
      std::move(initialMetaData));
  BeginGame(false);
}

void PlayManager::DestroyCurrentProject() {
  ClassState& s = Shared();
  playerInstance = nullptr;
  goalInstance = nullptr;
  // Done ahead of the project test, so a leftover presentation goes even when no project is
  // current.
  if (auto* shown = storyPresentation.Get()) Platform::Engine::World::DestroyImmediate(shown);
  storyPresentation = {};
  if (!s.currentProject) return;
  // Before the level goes: a later level at the same place must not inherit its listener number.
  if (s.currentProject->IsAlive()) {
    SignalProjectManager::Forget(*s.currentProject);
    s.currentProject->Destroy(true);
  }
  // Reached for a project that is no longer alive as well: it skips the two steps above, but its
  // pointer is dropped all the same.
  s.currentProject = nullptr;
}

// --- The begin routine ---

void PlayManager::BeginGame(bool restart) {
  // One begin routine at a time. UpdateCall returns early while it runs, so a half-prepared level
  // is not simulated.
  if (beginGameCo.IsRunning()) {
    Debug::Log(std::string(className) + ": Tried beginning game when were already trying.");
    return;
  }
  beginGameCo = Utility::Coroutine::SafeStartCoroutine(BeginGameIE(SelfHandle(this), restart), false);
}

// Works through `self` because the page can be destroyed while the routine waits. It prepares the
// level and pauses it, waits for the loading screen on a fresh start, then schedules StartAction
// in the editor or StartGameWithIntro elsewhere.
Platform::Engine::Routine PlayManager::BeginGameIE(SelfHandle self, bool restart) {
  Loading::EndLoading(Loading::EndLoadingType::DOFINISH);
  if (restart) Loading::BeginLoading("Restarting...", Loading::LoadingType::POPUPSCREEN, false, 0.0f, true);
  PlayManager* page = self.Get();
  Play::Project* project = Shared().currentProject;
  if (!page || !project) co_return;
  page->ToggleButtons(false);
  page->didMovePlayerToGoal = false;
  // The order differs on purpose: after a restart, PrepareForPlay must look up the player, goal
  // and camera in the restarted level, while a fresh start looks them up before StartGame.
  if (restart) {
    project->RestartGame(true);
    page->PrepareForPlay();
  } else {
    page->PrepareForPlay();
    project->StartGame(page->saveStateOnPlay);
  }
  // The level stands still from here through loading and the intro, until StartAction lifts the
  // pause.
  page->Pause();
  page->ResetCollectableText();
  page->ResetDeathText();
  page->ResetCamera();
  if (SafeAreaManager* safeArea = SafeAreaManager::Instance()) safeArea->SetUseBorders(false);
  ThemeManager::SetCurrentTheme(static_cast<ThemeManager::ThemeType>(project->GetThemeType()),
                                page->GetCurrentProjectType(), project, 1.0f);
  page->PreparePlayPauseMenu();
  PlayPageServices::Current().ClearAllStackedAchievements();
  if (Camera* world = UICameraManager::WorldCamera()) world->GetSceneObject().SetActive(false);
  if (Platform::Engine::SceneObject* holder = page->restartGameButtonHolder.Get()) holder->SetActive(false);
  if (AudioManager* audio = AudioManager::Instance()) audio->SetMusicPaused(true, false);
  // Stays false until StartAction. Until then UpdateCall does not simulate and TrySetPause ignores
  // requests.
  Shared().gameRunning = false;
  // A restart does not wait here: its popup is ended by StartGameWithIntro or StartAction, which
  // are only scheduled further down.
  if (!restart) {
    while (Loading::IsShowingLoadingScreen()) {
      co_await Platform::Engine::EndOfFrame();
      if (!self.Get()) co_return;
    }
  }
  page = self.Get();
  // Another level may have been set during the wait. This routine was preparing the old one, so it
  // ends without starting anything.
  if (!page || Shared().currentProject != project) co_return;
  if (InEditor()) {
    const auto* record = project->GetProjectMetaDataRecord();
    if (!record) project->GetProjectMetaData(true);
    page->currentProjectName = record ? record->ProjectName() : std::string();
    // The int picks the InvokeLater overload that counts frames; 2.0f would wait two seconds
    // instead.
    page->InvokeLater(2, [](PlayManager& p) { p.StartAction(); });
  } else {
    page->InvokeLater(2, [](PlayManager& p) { p.StartGameWithIntro(); });
    const bool campaign = page->sessionType == SessionType::CAMPAIGN;
    const auto* record = project->GetProjectMetaDataRecord();
    if (campaign) {
      page->currentProjectName = record ? record->ProjectName() : std::string();
    } else {
      page->currentProjectName = page->metaData ? page->metaData->name : std::string();
    }
    nlohmann::ordered_json properties;
    properties["stage"] = campaign ? "Campaign" : "Level Browser";
    properties["level_name"] = page->currentProjectName;
    // Campaign levels are reported by their reference name, others by the uuid of their record, or
    // an empty text when there is no record.
    properties["level_name_backend"] =
        campaign ? project->GetReferenceName() : (page->metaData ? page->metaData->uuid : std::string());
    OnlineServices::Current().CustomEvent("game_start", properties);
    Diagnostics::StartStopwatch(FinishLevelManager::gameplayStopwatch);
    const std::string uuid = page->metaData ? page->metaData->uuid : std::string();
    // A shipped story level's guide and movers; a restart builds them afresh.
    if (auto* shown = page->storyPresentation.Get()) Platform::Engine::World::DestroyImmediate(shown);
    page->storyPresentation = Platform::Engine::Handle<Platform::Engine::SceneObject>(
        uuid.empty()
            ? nullptr
            : OfficialLevels::StoryPresentation::Build(OfficialLevels::StoryPresentation::ShippedFile(), uuid));
    // Every start for keeps, a restart too, is a play the cloud may pay a win of.
    if (!uuid.empty()) PlayPageServices::Current().StartPlaySession(uuid);
    // A restart opens a new play session above but is not registered as another play; campaign
    // levels are not registered here at all.
    if (!campaign && !restart) PlayPageServices::Current().RegisterPlayOrWin(uuid, true, true);
  }
}

// --- The start action and the intro ---

void PlayManager::StartAction() {
  ClassState& s = Shared();
  // Raised first, so an action that calls SetOnNextPlayStarted from inside the call below has its
  // new action run at once.
  s.gameRunning = true;
  ToggleButtons(true);
  if (s.onNextPlayStarted) std::exchange(s.onNextPlayStarted, Action())();
  HandleLevelHandlingState();
  const PlayPauseMenu* menu = playPauseMenu.Get();
  // If the pause menu was opened during the intro, the session stays paused behind it.
  if (!menu || !menu->IsShowing()) Unpause();
  if (AudioManager* audio = AudioManager::Instance())
    audio->Play(musicList, AudioManager::AudioType::Music, -1.0f, true);
  Loading::EndLoading(Loading::EndLoadingType::ALLOWOVERRIDE);
}

// Valid only after PrepareForPlay has stored the level's bounds.
Vec3 PlayManager::LevelCentre() const { return {currProjCenterX, currProjCenterY, 0.0f}; }

// Drops the depth to 0. An instance that is missing or has no game object gives the fallback, so
// callers need no test of their own.
Vec3 PlayManager::PositionOf(const Play::Instance* instance, Vec3 fallback) {
  if (!instance || !instance->GetGameObject()) return fallback;
  const Vec3 position = instance->GetGameObject()->Position();
  return {position.x, position.y, 0.0f};
}

// The intro is a chain of delayed steps: the whole level, a move to the goal, a move to the
// player, the last count-down item, then StartAction. The opening camera move calls `first` when
// it ends; from there each step schedules the next through InvokeLater. The level stays paused
// throughout.
void PlayManager::StartGameWithIntro() {
  Play::Project* project = Shared().currentProject;
  Camera* camera = Shared().playCamera.Get();
  // A level without a player or a goal (it comes from another player) still
  // plays: the intro looks at the level's centre in place of either.
  if (!playerInstance && project) playerInstance = FindPlayer(*project);
  const Vec3 playerStart = PositionOf(playerInstance, LevelCentre());
  const float startSize = StartSize();
  CountDownObject* countDown = countDownPlayGame.Get();
  if (camera) {
    UICameraManager::SetOrthographicSize(camera, currProjExtentY);
    UICameraManager::SetPosition(camera, {currProjCenterX, currProjCenterY}, project);
  }
  if (countDown) countDown->ShowIndex(0, introOverviewTime);
  // The steps are defined from last to first because each one captures its successor by copy.
  const auto third = [](PlayManager& page) {
    if (CountDownObject* items = page.countDownPlayGame.Get()) items->ShowIndex(3, introLastItemTime);
    page.InvokeLater(introLastItemTime, [](PlayManager& p) { p.StartAction(); });
  };
  const auto second = [playerStart, startSize, third](PlayManager& page) {
    if (CountDownObject* items = page.countDownPlayGame.Get()) items->ShowIndex(2, introMoveTime);
    // The player's start and the size were fixed when the intro began, but the camera is fetched
    // again, since its handle may have emptied in the meantime.
    UICameraManager::Slerp(Shared().playCamera.Get(), playerStart, startSize, introMoveTime, {},
                           Shared().currentProject);
    page.InvokeLater(introStepTime, third);
  };
  const auto first = [startSize, second](PlayManager& page) {
    if (CountDownObject* items = page.countDownPlayGame.Get()) items->ShowIndex(1, introMoveTime);
    // Unlike the player's start, the goal's position is read when this step runs.
    const Vec3 goal = PositionOf(page.goalInstance, page.LevelCentre());
    UICameraManager::Slerp(Shared().playCamera.Get(), goal, startSize, introMoveTime, {}, Shared().currentProject);
    page.InvokeLater(introStepTime, second);
  };
  SelfHandle self(this);
  UICameraManager::Slerp(
      camera, LevelCentre(), introZoom * currProjExtentY, introOverviewTime,
      [self, first] {
        // If the page was destroyed during the opening move, the chain ends here and the game is
        // not started.
        if (PlayManager* page = self.Get()) first(*page);
      },
      project);
  Loading::EndLoading(Loading::EndLoadingType::ALLOWOVERRIDE);
}

// --- Preparing for play and the camera ---

void PlayManager::PrepareForPlay() {
  ClassState& s = Shared();
  Play::Project* project = s.currentProject;
  PlayPageServices& services = PlayPageServices::Current();
  services.SetCurrencyVisible(false, true, true);
  CanvasEventCaller::SetSafeClickActive(false);
  MaskManager::Clear(false);
  services.DestroyAllHelperObjects();
  // The clearing above is done even without a project; everything below needs one.
  if (!project) return;
  if (Play::Scene* scene = project->GetResource<Play::Scene>(0)) scene->SetActive(true);
  if (Platform::Engine::SceneObject* root = pageRoot.Get()) root->SetActive(true);
  // An earlier run may have left any of the finish screens open, and a restart comes through here
  // too, so they are all closed.
  if (FinishLevelScreen* screen = finishLevelScreen.Get()) screen->SetActive(false);
  if (FinishLevelScreen* screen = finishLevelScreenEditor.Get()) screen->SetActive(false);
  if (FinishLevelPublishScreen* screen = finishLevelPublishScreen.Get()) screen->SetActive(false);
  if (FinishLevelScreenStory* screen = finishLevelScreenStory.Get()) screen->SetActive(false);
  if (FinishDailyLevelScreen* screen = finishDailyLevelScreen.Get()) screen->SetActive(false);
  Play::Systems::Native::CameraSystem* cameras = CameraSystemOf(project);
  s.playCamera = EngineCameraOf(cameras ? cameras->FindCameraInstance() : nullptr);
  // The source is a function, not the camera itself, so a camera that UpdateLastCameraValues finds
  // later is seen without setting the source again.
  UICameraManager::SetPlayCameraSource([] { return Shared().playCamera.Get(); });
  playerInstance = FindPlayer(*project);
  goalInstance = project->FindInstance(std::string("Goal"));
  TogglePlayCamera(true);
  const Play::ProjectType type = GetCurrentProjectType();
  // The project type decides how the level is framed, so the same type goes to the bounds and to
  // the frame. The centre and extent are then kept as plain floats for LevelCentre, ResetCamera
  // and the intro.
  auto [center, extent] = project->GetProjectBounds(type);
  project->UpdateFrameBounds(*center, *extent, type);
  currProjCenterX = center->X();
  currProjCenterY = center->Y();
  currProjExtentX = extent->X();
  currProjExtentY = extent->Y();
  SignalProjectManager::SetProject(*project);
  hasPreparedPlay = true;
  // Until this play writes a record of its own, LastSessionBeaten and IsPublishable answer false.
  s.lastSessionFinishData = nullptr;
}

void PlayManager::ResetCamera() {
  // Done before the camera test, so the cameras are unlocked even when the level has none.
  UICameraManager::UnlockCameras();
  Camera* camera = Shared().playCamera.Get();
  if (!camera) return;
  // The editor skips the intro, so its camera starts on the player at playing size. Elsewhere the
  // whole level is framed, which is the view the intro opens with.
  if (InEditor()) {
    // Without a player the editor looks at the level's centre.
    const Vec3 player = PositionOf(playerInstance, LevelCentre());
    UICameraManager::SetOrthographicSize(camera, StartSize());
    UICameraManager::SetPosition(camera, {player.x, player.y}, Shared().currentProject);
  } else {
    UICameraManager::SetOrthographicSize(camera, currProjExtentY);
    UICameraManager::SetPosition(camera, {currProjCenterX, currProjCenterY}, Shared().currentProject);
  }
}

// --- Frame work ---

void PlayManager::UpdateCall() {
  ClassState& s = Shared();
  Play::Project* project = s.currentProject;
  if (!project || beginGameCo.IsRunning()) return;
  UIObject::UpdateCall();
  // The inputs are overwritten on each call, so letting go of a button needs no event of its own.
  // This comes before the pause test, so a paused session does not keep a stale press.
  if (Play::Systems::ScriptSystem* scripts = project->GetScriptSystem()) {
    // The keyboard stands beside the buttons on a desktop: arrows or A/D, and space.
    using Key = Platform::UI::Key;
    const auto held = [](Key key) { return Platform::UI::Input::GetKey(key); };
    scripts->input.up = (jumpButton && jumpButton->IsPressed()) || held(Key::Space) || held(Key::Up);
    scripts->input.right = (rightArrowButton && rightArrowButton->IsPressed()) || held(Key::Right) || held(Key::D);
    scripts->input.left = (leftArrowButton && leftArrowButton->IsPressed()) || held(Key::Left) || held(Key::A);
  }
  const Play::Player::GameSession* session = project->GetGameSession();
  // The victory and defeat sequences both pause the session, so this return also keeps them from
  // starting again on each frame of their delay.
  if (!session || session->IsPaused()) return;
  // Tested before defeat, so a session that reports both counts as won.
  if (session->IsVictoryGameOver()) {
    StartVictorySequence();
  } else if (session->IsDefeatGameOver()) {
    StartDefeatSequence();
  } else if (s.gameRunning) {
    if (!applicationFocused) TryDisplayPauseMenu(true);
    UpdateLastCameraValues(project);
    project->Simulate(Platform::Engine::Clock::DeltaTime(), false);
  }
}

void PlayManager::StartVictorySequence() {
  Pause();
  if (AudioManager* audio = AudioManager::Instance()) audio->SetMusicPaused(true, false);
  ToggleButtons(false);
  if (PlayPauseMenu* menu = playPauseMenu.Get()) menu->Show(false, &currentProjectName);
  Camera* camera = Shared().playCamera.Get();
  // Without a player the camera stays where it is.
  if (camera && playerInstance && playerInstance->GetGameObject()) {
    const Vec3 player = PositionOf(playerInstance, {});
    // Put on the player at once, so the Slerp below starts at its target position and only the
    // size is left to change.
    UICameraManager::SetPosition(camera, {player.x, player.y}, Shared().currentProject);
    if (!InEditor()) {
      UICameraManager::Slerp(camera, player, victorySize, victoryMoveTime, {}, Shared().currentProject);
    }
  }
  // Victory runs after a delay, which leaves time for the camera move. The editor makes no such
  // move and has its own delay.
  if (InEditor()) {
    InvokeLater(editorVictoryDelay, [](PlayManager& page) { page.Victory(); });
  } else {
    InvokeLater(victoryDelay, [](PlayManager& page) { page.Victory(); });
  }
}

void PlayManager::StartDefeatSequence() {
  if (AudioManager* audio = AudioManager::Instance()) {
    audio->Play("Player_Die", AudioManager::AudioType::Gameplay, -1.0f, false);
  }
  Pause();
  if (Camera* camera = Shared().playCamera.Get()) {
    const Vec3 position = UICameraManager::PositionOf(*camera);
    // Zooms about the camera's present position. The target is a multiple of the size at the
    // moment of defeat, not a fixed size.
    UICameraManager::Slerp(camera, {position.x, position.y, 0.0f}, defeatZoom * camera->View().OrthographicSize(),
                           defeatZoomTime, {}, Shared().currentProject);
  }
  InvokeLater(defeatDelay, [](PlayManager& page) { page.Defeat(); });
}

// Looks for the camera again only when the handle is empty. If there is still none, the last known
// position and size stay as they were.
void PlayManager::UpdateLastCameraValues(Play::Project* project) {
  ClassState& s = Shared();
  if (!s.playCamera.Get() && project) {
    Play::Systems::Native::CameraSystem* cameras = CameraSystemOf(project);
    s.playCamera = EngineCameraOf(cameras ? cameras->FindCameraInstance() : nullptr);
  }
  if (Camera* camera = s.playCamera.Get()) {
    s.lastPlayCameraValues.position = UICameraManager::PositionOf(*camera);
    s.lastPlayCameraValues.orthographicSize = camera->View().OrthographicSize();
  }
}

// Judged by content, not by record: one MapObject instance in scene 0 makes a level classic. A
// project without that scene counts as advanced.
Play::ProjectType PlayManager::LevelProjectType(const Play::Project& project) {
  const Play::Scene* scene = project.GetResource<Play::Scene>(0);
  const bool classic = scene && !scene->GetInstanceList(Play::TagItem::TAG::MapObject).empty();
  return classic ? Play::ProjectType::CLASSIC : Play::ProjectType::ADVANCED;
}

Play::ProjectType PlayManager::GetCurrentProjectType() const {
  const Play::ProjectType claimed = ClaimedProjectType();
  // A classic level is framed by its map sheet. A record that calls a level without one classic (a shared
  // level's record is written elsewhere) would frame an empty square at the origin and hold the camera there.
  const Play::Project* project = Shared().currentProject;
  // The correction goes one way: a level claimed as classic but without a map object becomes
  // advanced, while one claimed as advanced stays so even if it holds a map object.
  if (claimed == Play::ProjectType::CLASSIC && project && LevelProjectType(*project) == Play::ProjectType::ADVANCED) {
    return Play::ProjectType::ADVANCED;
  }
  return claimed;
}

// Asks the sources in order: the project's own record, the level's content when the page's record
// leaves the type empty, then the text of that record. GetCurrentProjectType checks the answer
// against the level.
Play::ProjectType PlayManager::ClaimedProjectType() const {
  const Play::Project* project = Shared().currentProject;
  if (project) {
    if (const auto type = project->GetProjectMetaDataType()) return *type;
  }
  // A record that does not say (one made on this machine) leaves it to the level.
  if (metaData && metaData->type.empty() && project) return LevelProjectType(*project);
  if (metaData) {
    // A search within the text, so a longer type that contains CLASSIC counts as well; other texts
    // mean advanced.
    return metaData->type.find("CLASSIC") != std::string::npos ? Play::ProjectType::CLASSIC
                                                               : Play::ProjectType::ADVANCED;
  }
  Debug::Log(std::string(className) + ": Didn't find a meta data.");
  // With a project present, GetCurrentProjectType still turns this default into ADVANCED when the
  // level has no map object.
  return Play::ProjectType::CLASSIC;
}

// --- Pausing and small operations ---

void PlayManager::TrySetPause(bool pause) {
  // Requests before StartAction are ignored, so the pause held during the intro cannot be lifted
  // from here.
  if (!Shared().currentProject || !Shared().gameRunning) return;
  if (pause) {
    Pause();
  } else {
    Unpause();
  }
}

// Has no test of gameRunning, unlike TrySetPause, because the begin routine has to pause a level
// that is not running yet.
void PlayManager::Pause() {
  if (Play::Project* project = Shared().currentProject; project && project->GetGameSession()) {
    project->GetGameSession()->Pause();
  }
}

void PlayManager::TogglePlayCamera(bool active) {
  if (auto* cameras = CameraSystemOf(Shared().currentProject)) cameras->ToggleCameraActive(active);
}

void PlayManager::Unpause() {
  if (Play::Project* project = Shared().currentProject; project && project->GetGameSession()) {
    project->GetGameSession()->Unpause();
  }
}

void PlayManager::SetUsePublishMode() {
  Shared().publishMode = true;
  HandleSpecialText();
  // Copied before SetOnNextPlayStarted replaces the field. The waiting action runs first, then the
  // collectable check is enabled; when a game is already running, both happen at once.
  Action previous = Shared().onNextPlayStarted;
  SetOnNextPlayStarted([previous] {
    if (previous) previous();
    // Looked up when the action runs, so the check applies to the level being played then, not to
    // the one current when publish mode was chosen.
    if (Play::Project* project = Shared().currentProject) project->EnableCollectableCheck();
  });
}

// Keeps the page by handle: if it is destroyed before the time is up, the action is dropped.
void PlayManager::InvokeLater(float seconds, std::function<void(PlayManager&)> action) {
  SelfHandle self(this);
  Utility::Coroutine::Invoke(
      [self, action = std::move(action)] {
        if (PlayManager* page = self.Get()) action(*page);
      },
      seconds);
}

// The same as above, counted in frames; the type of the first argument chooses between the two.
void PlayManager::InvokeLater(int frames, std::function<void(PlayManager&)> action) {
  SelfHandle self(this);
  Utility::Coroutine::Invoke(
      [self, action = std::move(action)] {
        if (PlayManager* page = self.Get()) action(*page);
      },
      frames);
}

// --- Page hooks ---

void PlayManager::OnInit() {
  UIObject::OnInit();
  GetSceneObject().SetActive(true);
  InitUI();
}

void PlayManager::OnInitPage() {
  UIObject::OnInitPage();
  // The root is needed only to hide the page until a level is prepared; PrepareForPlay shows it
  // again.
  if (!pageRoot.Get()) {
    Debug::Log("Couldn't find the UI root for the play UI in ." + std::string(className));
    return;
  }
  pageRoot.Get()->SetActive(false);
}

void PlayManager::OnEnter() {
  UIObject::OnEnter();
  ToggleButtons(false);
  PlayPageServices& services = PlayPageServices::Current();
  // Read before the next line hides the currency display, or the earlier visibility would be lost.
  currencyManagerLastVisible = services.CurrencyAbsoluteVisible();
  services.SetCurrencyVisible(false, true, true);
  HandleLevelHandlingState();
  HandleSpecialText();
  // Set must have stored a level by now; without a current project the begin routine ends before
  // preparing anything.
  BeginGame(false);
}

void PlayManager::OnApplicationFocus(bool focused) {
  UIObject::OnApplicationFocus(focused);
  // Only recorded here. UpdateCall acts on it, asking for the pause menu while a game runs without
  // focus.
  applicationFocused = focused;
}

}  // namespace TambleEngine::GraphicalInterface
