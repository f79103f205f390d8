// The play page, on which every level is played: the editor's play test,
// shared, daily, story and contest levels and the campaign. A caller hands
// it a loaded level (Set) and goes to it; the page prepares the level and
// the screen, runs the begin routine with the intro count-down and camera
// moves, copies its on-screen buttons into the level's script input every
// frame and runs the level's frame work, and turns the session's victory or
// defeat into the victory sequence with a finish screen or the defeat
// sequence with a restart from the last checkpoint. It owns pausing, the
// way back to the caller (which always reports the state asked for), the
// level-handling flags, publish mode, the run's analytics and the play's
// registration. One page in the main-menu scene and one in the editor's;
// main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine_objects/Vector2.h"
#include "level/ProjectType.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/ui/Label.h"
#include "play_screen/FinishLevelManager.h"
#include "play_screen/GameInputButton.h"
#include "play_screen/UICameraManager.h"
#include "shell/pages/UIObject.h"
#include "shell/utility/Utility.h"

namespace TambleEngine::Play {
class Instance;
class Project;
}  // namespace TambleEngine::Play

namespace TambleEngine::GraphicalInterface {

class ButtonInterface;
class CountDownObject;
class FinishDailyLevelScreen;
class FinishLevelPublishScreen;
class FinishLevelScreen;
class FinishLevelScreenStory;
class PlayPauseMenu;

class PlayManager final : public UIObject {
public:
  static constexpr const char* className = "TambleEngine.GraphicalInterface.PlayManager";
  static constexpr const char* quitLoadingKey = "Quit_PM";
  static constexpr const char* musicList = "Music_PlayScene";

  // Bit flags of the play controls that exist.
  enum LevelHandlingState : std::uint16_t {
    NONE = 0,
    USE_QUIT = 1,
    USE_PAUSE = 2,
    USE_DEATHCOUNT = 4,
    USE_COLLECTABLECOUNT = 8,
    USE_RESTART = 16,
    ALL = 65535
  };
  using SessionType = FinishLevelManager::SessionType;
  using FinishData = FinishLevelManager::FinishData;
  using Action = Utility::ActionDelegate;
  using LeaveAction = std::function<void(bool)>;
  using Camera = UICameraManager::Camera;

  // Intro timings: the count-down items' display times and the moves.
  static constexpr float introOverviewTime = 0.8f;
  static constexpr float introMoveTime = 0.56f;
  static constexpr float introStepTime = 0.8f;
  static constexpr float introLastItemTime = 0.4f;
  static constexpr float introZoom = 0.98f;
  static constexpr float victorySize = 9.0f;
  static constexpr float victoryMoveTime = 0.5f;
  static constexpr float victoryDelay = 2.0f;
  static constexpr float editorVictoryDelay = 0.3f;
  static constexpr float defeatZoom = 0.97f;
  static constexpr float defeatZoomTime = 1.5f;
  static constexpr float defeatDelay = 1.575f;

  // --- Class-wide state ---
  static Play::Project* CurrentProject();
  static Camera* CurrentPlayCamera();
  static const UICameraManager::CameraValues& LastPlayCameraValues();
  static bool IsGameRunning();
  // A level drawn on one sheet (a map object in its first scene) is a
  // classic one, any other an advanced one.
  static Play::ProjectType LevelProjectType(const Play::Project& project);
  static bool LastSessionBeaten();
  static bool IsPublishable();
  static const std::shared_ptr<FinishData>& LastSessionFinishData();
  static const Action& OnNextPlayStarted();
  // Runs the action at once (and keeps nothing) when a game is running.
  static void SetOnNextPlayStarted(Action action);
  static std::uint16_t GetLevelHandlingState();
  static void SetLevelHandlingState(std::uint16_t state);
  static bool PublishMode();
  // Back to the state at start-up (tests).
  static void ResetStaticVariables();

  // --- Operations of the page ---
  void Set(Play::Project* project, bool saveStateOnPlay, bool loadStateOnQuit, bool isCampaignLevel,
           std::shared_ptr<LevelReward> levelReward, std::shared_ptr<BaseMetaData> metaData);
  void SwitchProject(Play::Project* project, bool saveStateOnPlay, bool loadStateOnQuit, bool isCampaignLevel,
                     std::shared_ptr<LevelReward> levelReward, std::shared_ptr<BaseMetaData> metaData);
  void BeginGame(bool restart);
  void Restart();
  void TrySetPause(bool pause);
  void Pause();
  void Unpause();
  // Switches the current level's camera (and its system's driving of it) on or off; nothing without a level.
  void TogglePlayCamera(bool active);
  void ToggleButtons(bool active);
  int GetNrOfFailedRuns() const { return nrFailedRuns; }
  void DestroyCurrentProject();
  void SetUsePublishMode();
  // Leaves play at once and reports SUCCESS to the caller.
  void QuitGameInstant(bool endLoadingScreen);
  void RegisterOnNextLevelCompleted(Action action) { onLevelCompleted.push_back(std::move(action)); }
  void RegisterOnNextLevelLeave(LeaveAction action) { onLevelLeave.push_back(std::move(action)); }
  SessionType GetSessionType() const { return sessionType; }
  void SetSessionType(SessionType type) { sessionType = type; }
  bool HasPreparedPlay() const { return hasPreparedPlay; }
  bool BeginRoutineRunning() const { return beginGameCo.IsRunning(); }

  // --- Controls and display ---
  void InitUI();
  void HandleLevelHandlingState();
  void HandleSpecialText();
  void ResetDeathText();
  void ResetCollectableText();
  void OnAmountCollectablesChanged(int newAmount);
  void PreparePlayPauseMenu();

  // --- End of a play ---
  void Victory();
  void Defeat();
  void TryDisplayPauseMenu(bool pause);
  void Quit();
  // Begins the "Quit_PM" loading screen and leaves play one frame later,
  // reporting the state asked for.
  void ReportBack(State state) override;
  using UIObject::ReportBack;

  void UpdateCall() override;

  // --- Bound parts (read by tests and the level runner) ---
  GameInputButton* JumpButton() const { return jumpButton.get(); }
  GameInputButton* RightArrowButton() const { return rightArrowButton.get(); }
  GameInputButton* LeftArrowButton() const { return leftArrowButton.get(); }
  Platform::Engine::SceneObject* InGameUIHolder() const { return inGameUIHolder.Get(); }
  Platform::Engine::SceneObject* PauseMenuButtonHolder() const { return pauseMenuButtonHolder.Get(); }
  Platform::Engine::SceneObject* PauseMenuButton() const { return pauseMenuButton.Get(); }
  Platform::Engine::SceneObject* RestartGameButtonHolder() const { return restartGameButtonHolder.Get(); }
  Platform::Engine::SceneObject* RestartGameButton() const { return restartGameButton.Get(); }
  Platform::Engine::SceneObject* QuitButton() const { return quitButton.Get(); }
  Platform::Engine::SceneObject* CollectableHolder() const { return collectableHolder.Get(); }
  Platform::Engine::SceneObject* DeathDisplayHolder() const { return deathDisplayHolder.Get(); }
  Platform::Engine::SceneObject* SpecialTextHolder() const { return specialTextHolder.Get(); }
  Platform::UI::Label* SpecialText() const { return specialText.Get(); }
  Platform::UI::Label* CurrentCollectablesText() const { return currentCollectablesText.Get(); }
  Platform::UI::Label* MaxCollectablesText() const { return maxCollectablesText.Get(); }
  Platform::UI::Label* CurrentDeathsText() const { return currentDeathsText.Get(); }
  FinishLevelScreen* GetFinishLevelScreen() const { return finishLevelScreen.Get(); }
  FinishLevelScreen* GetFinishLevelScreenEditor() const { return finishLevelScreenEditor.Get(); }
  FinishLevelPublishScreen* GetFinishLevelPublishScreen() const { return finishLevelPublishScreen.Get(); }
  FinishLevelScreen* GetFinishLevelScreenStory() const;
  FinishLevelScreen* GetFinishDailyLevelScreen() const;
  CountDownObject* CountDown() const { return countDownPlayGame.Get(); }
  PlayPauseMenu* GetPlayPauseMenu() const { return playPauseMenu.Get(); }
  // The object under the canvas page that holds every part.
  Platform::Engine::SceneObject* PageRoot() const { return pageRoot.Get(); }
  // What the last finish screen was opened with, or empty.
  std::string OpenedFinishScreen() const;

protected:
  void OnInit() override;
  void OnInitPage() override;
  void OnEnter() override;
  void OnLeave(UIObject* nextUIObject) override;
  void OnClear() override;
  void OnUnload() override;
  void OnApplicationPauseChanged(bool pause) override;
  void OnApplicationFocus(bool focused) override;

private:
  using SelfHandle = Platform::Engine::Handle<PlayManager>;

  static void SetLastSessionFinishData(std::shared_ptr<FinishData> record);
  static void ForgetPlayCamera();
  static void SetGameRunning(bool running);
  static void SetPublishMode(bool publish);
  static Platform::Engine::Routine BeginGameIE(SelfHandle self, bool restart);
  void StartGameWithIntro();
  void StartAction();
  void PrepareForPlay();
  void ResetCamera();
  void StartVictorySequence();
  void StartDefeatSequence();
  void OpenFinishScreen(const std::shared_ptr<FinishData>& record);
  void UpdateLastCameraValues(Play::Project* project);
  Play::ProjectType GetCurrentProjectType() const;
  // The kind the level's metadata or record gives.
  Play::ProjectType ClaimedProjectType() const;
  std::shared_ptr<FinishData> MakeFinishData(bool withReward) const;
  void QuitGameInstant(bool endLoadingScreen, State state);
  void ShowConfirmQuit();
  // The action runs later only while the page lives.
  void InvokeLater(float seconds, std::function<void(PlayManager&)> action);
  void InvokeLater(int frames, std::function<void(PlayManager&)> action);
  static Platform::Engine::Vec3 PositionOf(const Play::Instance* instance, Platform::Engine::Vec3 fallback);
  Platform::Engine::Vec3 LevelCentre() const;

  Platform::Engine::Handle<ButtonInterface> movePlayerToGoal;
  bool didMovePlayerToGoal = false;
  Platform::Engine::Handle<Platform::Engine::SceneObject> pageRoot;
  Platform::Engine::Handle<Platform::Engine::SceneObject> inGameUIHolder;
  std::unique_ptr<GameInputButton> jumpButton;
  std::unique_ptr<GameInputButton> rightArrowButton;
  std::unique_ptr<GameInputButton> leftArrowButton;
  Platform::Engine::Handle<Platform::Engine::SceneObject> pauseMenuButtonHolder;
  Platform::Engine::Handle<Platform::Engine::SceneObject> pauseMenuButton;
  Platform::Engine::Handle<Platform::Engine::SceneObject> restartGameButtonHolder;
  Platform::Engine::Handle<Platform::Engine::SceneObject> restartGameButton;
  Platform::Engine::Handle<Platform::Engine::SceneObject> quitButton;
  Platform::Engine::Handle<Platform::Engine::SceneObject> collectableHolder;
  Platform::Engine::Handle<Platform::Engine::SceneObject> specialTextHolder;
  Platform::Engine::Handle<Platform::UI::Label> specialText;
  Platform::Engine::Handle<Platform::UI::Label> currentCollectablesText;
  Platform::Engine::Handle<Platform::UI::Label> maxCollectablesText;
  Platform::Engine::Handle<Platform::Engine::SceneObject> deathDisplayHolder;
  Platform::Engine::Handle<Platform::UI::Label> currentDeathsText;
  Platform::Engine::Handle<FinishLevelScreen> finishLevelScreen;
  Platform::Engine::Handle<FinishLevelScreen> finishLevelScreenEditor;
  Platform::Engine::Handle<FinishLevelPublishScreen> finishLevelPublishScreen;
  Platform::Engine::Handle<FinishLevelScreenStory> finishLevelScreenStory;
  Platform::Engine::Handle<FinishDailyLevelScreen> finishDailyLevelScreen;
  Platform::Engine::Handle<PlayPauseMenu> playPauseMenu;
  Platform::Engine::Handle<CountDownObject> countDownPlayGame;
  // The shipped story level's presentation scene, while its level plays.
  Platform::Engine::Handle<Platform::Engine::SceneObject> storyPresentation;

  std::shared_ptr<BaseMetaData> metaData;
  std::shared_ptr<LevelReward> levelReward;
  bool currencyManagerLastVisible = false;
  float currProjCenterX = 0, currProjCenterY = 0;
  float currProjExtentX = 0, currProjExtentY = 0;
  std::string currentProjectName;
  bool saveStateOnPlay = false;
  bool loadStateOnQuit = false;
  int nrFailedRuns = 0;
  Play::Instance* playerInstance = nullptr;
  Play::Instance* goalInstance = nullptr;
  bool hasPreparedPlay = false;
  Platform::Engine::RoutineHandle beginGameCo;
  std::vector<Action> onLevelCompleted;
  std::vector<LeaveAction> onLevelLeave;
  Platform::Engine::RoutineHandle reportBackCo;
  SessionType sessionType = SessionType::USERLEVEL;
  bool applicationFocused = true;
};

}  // namespace TambleEngine::GraphicalInterface
