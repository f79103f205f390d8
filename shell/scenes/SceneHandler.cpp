/*
 * Carries a scene change from request to running section. GoToScene only records the request in
 * the handler's members; UpdateScene turns it into a LoadAsyncScene routine, which reports the old
 * scene unloaded, polls the engine once per frame and ends in OnSceneLoaded. That report goes to
 * the persistent managers first and to the interface manager last. The registered handler, the
 * loaded flag and the current index are shared through one static state, and StartIE has to
 * register the handler before a request is accepted.
 */
#include "shell/scenes/SceneHandler.h"

#include <algorithm>
#include <charconv>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <utility>

#include "foundation/Debug.h"
#include "foundation/Device.h"
#include "foundation/Diagnostics.h"
#include "foundation/ErrorExceptionInterface.h"
#include "foundation/OnlineServices.h"
#include "foundation/PlayerPrefs.h"
#include "foundation/Profiler.h"
#include "foundation/Random.h"
#include "foundation/ThreadPriority.h"
#include "platform/engine/Clock.h"
#include "platform/engine/Preferences.h"
#include "shell/scenes/GraphicalInterfaceManager.h"
#include "shell/services/OnlineFrontDoor.h"
#include "shell/services/PresentationServices.h"
#include "shell/services/ProgressionServices.h"
#include "shell/scenes/ScenePersistent.h"
#include "shell/utility/UtilityApplication.h"
#include "shell/utility/UtilityCoroutine.h"
#include "shell/detail/StageGuard.h"

namespace TambleEngine::GraphicalInterface {
namespace {

using namespace Platform::Engine;
using ErrorHandler::ErrorExceptionInterface;
using LoadingType = LoadingScreenManager::LoadingType;

// Engine progress is divided by this value, so 0.45 is shown as 0.5, and 0.9 or more as 1.
constexpr float loadedProgress = 0.9f;
constexpr float startupMinimumLoadingTime = 1.0f;
constexpr const char* firstActiveKey = "first_active";

// The loaded flag must alternate: OnSceneLoaded refuses to run while it is true and
// OnSceneUnloaded while it is false, so each report reaches the managers once per scene.
struct HandlerState {
  Handle<SceneHandler> instance;
  bool sceneLoaded = false;
  SceneHandler::SceneIndex currentSceneIndex = SceneHandler::SceneIndex::NONE;
};

HandlerState& State() {
  static HandlerState state;
  return state;
}

void SendEvent(const std::string& name, const nlohmann::ordered_json& properties = nullptr) {
  OnlineServices::Current().CustomEvent(name, properties);
}

}  // namespace

SceneHandler* SceneHandler::Instance() {
  SceneHandler* handler = State().instance.Get();
  if (!handler) {
    Debug::LogError(std::string(shortName) + ": Instance wasn't found, please make sure there is an instance in the scene from start.");
  }
  return handler;
}

SceneHandler::SceneIndex SceneHandler::CurrentSceneIndex() { return State().currentSceneIndex; }

// The value lasts until the next OnSceneLoaded, which sets the index again from the active scene's
// build index.
void SceneHandler::SetCurrentSceneIndex(SceneIndex index) { State().currentSceneIndex = index; }

bool SceneHandler::SceneLoaded() { return State().sceneLoaded; }

void SceneHandler::LogError(const std::string& sentence) { Debug::LogError(std::string(className) + sentence); }

// The registered handler is read directly for the loading check, so a missing one is logged once,
// by Instance below. A later request overwrites all five values, including the callbacks of one
// that has not started.
void SceneHandler::GoToScene(SceneIndex sceneIndex, Utility::ActionDelegate onNextSceneInitialized,
                             Utility::ActionDelegate onNextSceneLoadedCallback, LoadingType loadingScreenType,
                             bool displayProgress) {
  if (const SceneHandler* registered = State().instance.Get(); registered && registered->IsLoading()) {
    LogError(": Tried loading a scene but it was already loading one.");
    return;
  }
  SceneHandler* handler = Instance();
  if (!handler) return;
  handler->nextSceneIndex_ = sceneIndex;
  handler->onNextSceneInitialized_ = std::move(onNextSceneInitialized);
  handler->onNextSceneLoadedCallback_ = std::move(onNextSceneLoadedCallback);
  handler->nextSceneLoadingScreenType_ = loadingScreenType;
  handler->nextSceneLoadingScreenDisplayProgress_ = displayProgress;
}

bool SceneHandler::UpdateScene() {
  SceneHandler* handler = State().instance.Get();
  if (!handler || handler->nextSceneIndex_ == SceneIndex::NONE) return false;
  const SceneIndex index = handler->nextSceneIndex_;
  // Marked as loading before the start, because the routine's first step runs inside the call
  // below. That step runs the unload hooks, and a request made by one of them has to be refused.
  handler->sceneAsyncAction_.emplace();
  const RoutineHandle load = Utility::Coroutine::SafeStartCoroutine(
      *handler, handler->LoadAsyncScene(index, handler->nextSceneLoadingScreenType_, handler->nextSceneLoadingScreenDisplayProgress_),
      false);
  // A load done within its first step has cleared the mark already.
  if (handler->sceneAsyncAction_) handler->sceneAsyncAction_ = load;
  handler->nextSceneIndex_ = SceneIndex::NONE;
  return true;
}

void SceneHandler::OnSceneFullyInitialized() {
  const SceneHandler* handler = State().instance.Get();
  if (!handler || !handler->onNextSceneInitialized_) return;
  const Utility::ActionDelegate action = handler->onNextSceneInitialized_;  // it may make a new request
  action();
}

// The unloaded report comes before the engine is asked for the next scene, so the managers and the
// section still find the old scene in place. Progress is then polled each frame until the
// operation is done.
Routine SceneHandler::LoadAsyncScene(SceneIndex sceneIndex, LoadingType loadingScreenType, bool displayProgress) {
  OnSceneUnloaded(SceneManager::ActiveScene());
  const int buildIndex = static_cast<int>(sceneIndex);
  const std::shared_ptr<AsyncOperation> operation = SceneManager::LoadSceneAsync(buildIndex);
  if (!operation) {
    throw std::runtime_error(std::string(className) + ".LoadAsyncScene: No scene has build index " +
                             std::to_string(buildIndex) + ".");
  }
  operation->SetAllowSceneActivation(true);
  LoadingScreenManager::BeginLoading(GetLoadingText(), loadingScreenType, displayProgress, 0.0f, false);
  Profiler::Sampler sampler(LoadLabel(SceneManager::SceneName(buildIndex)));
  for (;;) {
    if (operation->IsDone()) {
      // The measurement ends before the loaded report, so the start of the new section is not
      // counted as load time.
      sampler.Dispose();
      // The mark has to go before OnSceneLoaded runs: the loaded-action may call GoToScene, which
      // refuses while IsLoading is true.
      sceneAsyncAction_.reset();
      if (SceneHandler* registered = Instance()) registered->OnSceneLoaded();
      co_return;
    }
    LoadingScreenManager::HandleLoading(std::clamp(operation->Progress() / loadedProgress, 0.0f, 1.0f), "");
    co_await NextFrame();
  }
}

// The order matters: the flag and the persistent managers come first, then the index, so the
// loaded-action already sees the new scene as current, and the section starts last, on managers
// that know of the scene.
void SceneHandler::OnSceneLoaded() {
  HandlerState& s = State();
  if (s.sceneLoaded) {
    LogError(": Tried calling OnSceneLoaded but the scene was already loaded.");
    return;
  }
  s.sceneLoaded = true;
  Utility::TryInitialize();
  ScenePersistent::OnSceneLoaded();
  ++numberOfScenesLoaded_;
  s.currentSceneIndex = static_cast<SceneIndex>(SceneManager::ActiveScene().buildIndex);
  // Taken out before it runs, so that a request made inside it keeps its own loaded-action.
  if (const Utility::ActionDelegate loaded = std::exchange(onNextSceneLoadedCallback_, {})) loaded();
  // Starts a request made by the loaded-action at once. If the ENTRY scene's action asks for
  // MAINMENU, the load's first step reports ENTRY unloaded and clears the flag, so the check below
  // returns and ENTRY's section is not started.
  UpdateScene();
  if (!s.sceneLoaded) return;  // the callback's request is loading already
  if (GraphicalInterfaceManager* manager = GraphicalInterfaceManager::Instance()) manager->OnSceneLoaded();
}

void SceneHandler::OnSceneUnloaded(const SceneInfo&) {
  HandlerState& s = State();
  if (!s.sceneLoaded) {
    LogError(": Tried calling OnSceneUnloaded but the scene was already unloaded.");
    return;
  }
  // Cleared before the hooks run, so SceneLoaded already answers false inside them.
  s.sceneLoaded = false;
  ScenePersistent::OnSceneUnloaded();
  // Find is used here because a scene may be left without an interface manager and that is not
  // logged; OnSceneLoaded uses Instance, which does log it.
  if (GraphicalInterfaceManager* manager = GraphicalInterfaceManager::Find()) manager->OnSceneUnloaded();
  ::TambleEngine::Utility::Device::ClearUnusedMemory();
}

// Absent texts and an empty list are different cases, each with its own fixed sentence.
std::string SceneHandler::GetLoadingText() const {
  if (!loadingScreenTexts) return "Stumbling in dirt.";
  const auto& texts = *loadingScreenTexts;
  if (texts.empty()) return "There is nothing here...";
  // With 4 texts a random value of 0.6 gives 2.4, cut to index 2. A value of exactly 1 would give
  // 4, which the minimum below brings back to the last index, 3.
  const auto pick = static_cast<std::size_t>(::TambleEngine::Utility::Random::Value() * static_cast<float>(texts.size()));
  return texts[std::min(pick, texts.size() - 1)];
}

Routine SceneHandler::StartIE() {
  // The routine runs on the persistent host: it must not outlive the handler.
  const Handle<SceneHandler> self(this);
  if (numberOfScenesLoaded_ == 0) {
    LoadingScreenManager::BeginLoading("Loading", LoadingType::CAMPLOADINGSCREEN, false, startupMinimumLoadingTime, false);
  }
  co_await NextFrame();
  HandlerState& s = State();
  // A frame has passed, so the handler may be gone, a fatal error may have occurred, or another
  // handler may have registered. In each case nothing further is set up, which keeps the start-up
  // to one handler.
  if (!self || ErrorExceptionInterface::FatalExceptionOccurred() || s.instance) co_return;
  s.instance = self;
  nextSceneIndex_ = SceneIndex::NONE;
  s.currentSceneIndex = SceneIndex::NONE;
  // ScenePersistent reads and restarts this stopwatch under the same name when the application
  // pauses and resumes, so both spellings must stay equal.
  Diagnostics::StartStopwatch("AppRunningTime");
  Diagnostics::StartStopwatch("LoadTime");
  ::TambleEngine::Utility::ThreadPriorities::SetCurrent(::TambleEngine::Utility::ThreadPriority::Highest);
  Utility::Application::SetVSyncCount(0);
  Utility::Application::SetTargetFrameRate(targetFrameRate);
  Clock::SetFixedDeltaTime(fixedStep);
  // At most one fixed step per frame: a slow device plays slower instead of catching up.
  Clock::SetMaximumDeltaTime(std::max(1.0 / Utility::Application::TargetFrameRate(), fixedStep));
  Debug::Initialize();
  PlayerPrefs::Initialize();
  SendEvent("app_launch");
  // The key is stored before the event is sent, so later starts find it and do not send
  // first_active again.
  if (!Preferences::HasKey(firstActiveKey)) {
    Preferences::SetInt(firstActiveKey, 1);
    SendEvent("first_active");
  }
  PresentationServices::Current().InitializeShadowRenderer();
  // Catalog, login and managers are each started as a routine and awaited before the next begins,
  // so no manager is initialised by InitializeIE until the first two routines have ended.
  const RoutineHandle catalog = Utility::Coroutine::SafeStartCoroutine(ProgressionServices::Current().CatalogInitIE(), true);
  co_await catalog;

  const RoutineHandle login = Utility::Coroutine::SafeStartCoroutine(OnlineFrontDoor::Current().InitIE(), true);
  co_await login;

  Diagnostics::Initialize();
  const RoutineHandle managers = Utility::Coroutine::SafeStartCoroutine(ScenePersistent::InitializeIE(), true);
  co_await managers;

  // The scene already open did not come through LoadAsyncScene, so its loaded report is made here.
  // The handle is tested again because the handler may have been destroyed during the awaits.
  if (self) self->OnSceneLoaded();
}

void SceneHandler::LogLoadTime(const std::string& sceneName, float seconds) {
  char text[32];
  const auto written = std::to_chars(text, text + sizeof text, seconds);
  Debug::Log(LoadLabel(sceneName) + ": " + std::string(text, written.ptr) + " seconds.");
}

std::string SceneHandler::LoadLabel(const std::string& sceneName) { return "SceneHandler.LoadAsyncScene (" + sceneName + ")"; }

void SceneHandler::ResetForTests() { State() = HandlerState{}; }

// Load routines run on this component, so its object must survive the very scene change they carry
// out.
void SceneHandler::Awake() {
  GetSceneObject().KeepAcrossSceneLoads();
  Utility::TryInitialize();
  Utility::Coroutine::SafeStartCoroutine(StartIE(), true, false);
}

void SceneHandler::OnApplicationPause(bool paused) {
  if (ErrorExceptionInterface::FatalExceptionOccurred()) return;
  detail::RunGuarded("SceneHandler.OnApplicationFocus", [paused] {
    SendEvent("app_pause", {{"pause", paused}});
    // A suspended application may be ended without another frame, so the settings are dealt with
    // now instead of waiting for later frame work.
    if (paused) PlayerPrefs::Update();
  });
}

}  // namespace TambleEngine::GraphicalInterface
