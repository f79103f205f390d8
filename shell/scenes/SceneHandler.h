// The run-long scene handler: once the entry scene is up it runs the
// start-up routine over several frames (frame pacing, log, settings,
// launch events, shadow renderer, item catalog, cloud login, persistent
// managers), and then carries out every scene change, one request at a
// time: the scene being left is reported unloaded, the next one loads
// asynchronously behind a loading screen and is reported loaded, which
// starts its section. It lives in the entry scene and is kept across scene
// loads; its load routine runs on itself. Main thread only.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SceneManager.h"
#include "shell/loading/LoadingScreenManager.h"
#include "shell/utility/Utility.h"
#include "foundation/TypeName.h"

namespace TambleEngine::GraphicalInterface {

class SceneHandler final : public Platform::Engine::Component {
public:
  static constexpr const char* className =
      ::TambleEngine::Utility::TypeName<::TambleEngine::GraphicalInterface::SceneHandler>();
  static constexpr const char* shortName = "SceneHandler";

  // Equal to the scenes' build indices.
  enum class SceneIndex { NONE = -1, STARTUP = 0, ENTRY = 1, MAINMENU = 2, EDIT = 3 };

  // Target frame rate, fixed step and largest frame step of the whole run.
  static constexpr int targetFrameRate = 60;
  static constexpr double fixedStep = 0.02;

  // The texts of which one, chosen at random, shows while a scene loads;
  // authored, absent unless the scene sets them.
  std::optional<std::vector<std::string>> loadingScreenTexts;

  // The registered handler, or none with a logged error.
  static SceneHandler* Instance();
  static SceneIndex CurrentSceneIndex();
  static void SetCurrentSceneIndex(SceneIndex index);
  // From a scene's loaded report until the next unloaded report.
  static bool SceneLoaded();

  // Requests a scene change, carried out by the next UpdateScene. Refused
  // (logged) while a load runs; replaces a request that has not started.
  static void GoToScene(SceneIndex sceneIndex, Utility::ActionDelegate onNextSceneInitialized,
                        Utility::ActionDelegate onNextSceneLoadedCallback, LoadingScreenManager::LoadingType loadingScreenType,
                        bool displayProgress);
  // Starts the pending request's load (its first step runs inside); true
  // when one started. Called first in the interface manager's frame work.
  static bool UpdateScene();
  // The section of the new scene is ready: runs the initialised-action of
  // the last request (which stays set).
  static void OnSceneFullyInitialized();

  Platform::Engine::Routine LoadAsyncScene(SceneIndex sceneIndex, LoadingScreenManager::LoadingType loadingScreenType,
                                           bool displayProgress);
  void OnSceneLoaded();
  void OnSceneUnloaded(const Platform::Engine::SceneInfo& scene);
  std::string GetLoadingText() const;
  Platform::Engine::Routine StartIE();

  int NumberOfScenesLoaded() const { return numberOfScenesLoaded_; }
  bool IsLoading() const { return sceneAsyncAction_.has_value(); }
  SceneIndex PendingSceneIndex() const { return nextSceneIndex_; }

  // Logs "SceneHandler.LoadAsyncScene (" + scene name + "): " + seconds + " seconds."
  static void LogLoadTime(const std::string& sceneName, float seconds);
  static std::string LoadLabel(const std::string& sceneName);

  // Forgets the registered handler and the scene state (tests).
  static void ResetForTests();

protected:
  void Awake() override;
  void OnApplicationPause(bool paused) override;

private:
  static void LogError(const std::string& sentence);

  // Set while a load routine runs (the handle arrives after its first step).
  std::optional<Platform::Engine::RoutineHandle> sceneAsyncAction_;
  SceneIndex nextSceneIndex_ = SceneIndex::NONE;
  Utility::ActionDelegate onNextSceneLoadedCallback_;
  Utility::ActionDelegate onNextSceneInitialized_;
  LoadingScreenManager::LoadingType nextSceneLoadingScreenType_ = LoadingScreenManager::LoadingType::FULLSCREEN;
  bool nextSceneLoadingScreenDisplayProgress_ = false;
  int numberOfScenesLoaded_ = 0;
};

}  // namespace TambleEngine::GraphicalInterface
