/*
 * Runs a queue of level packages, one at a time, through one shared state. Set fills the queue and
 * starts the head's download; PlayNextLevel waits for the head if needed, DequeueNextLevel takes
 * it and unloads the previous level, and OnLevelReady hands the loaded project to the play page.
 * Every failure goes through HandleFail, which either ends the run, refills the queue or shows an
 * error and returns the player. Much of this continues in later callbacks, so they read the state
 * afresh instead of relying on what was true when they were created.
 */
#include "play_screen/NextLevelManager.h"

#include <stdexcept>

#include "foundation/Debug.h"
#include "foundation/Device.h"
#include "foundation/ErrorExceptionInterface.h"
#include "level/Project.h"
#include "platform/engine/Clock.h"
#include "platform/engine/SceneObject.h"
#include "platform/render/CameraComponent.h"
#include "play_screen/PlayManager.h"
#include "play_screen/UICameraManager.h"
#include "shell/loading/LoadingScreenLevel.h"
#include "shell/loading/LoadingScreenManager.h"
#include "shell/pages/UIHandler.h"
#include "shell/utility/UtilityCoroutine.h"

namespace TambleEngine::GraphicalInterface {
namespace {

using Loading = LoadingScreenManager;
using EndType = LoadingScreenManager::EndLoadingType;

struct QueueState {
  NextLevelManager::ProjectPtr currentProject;
  NextLevelManager::PackagePtr currentLevel;
  std::deque<NextLevelManager::PackagePtr> levelQueue;
  // The last PlayNextLevel choice, kept so that a refill can resume with it.
  bool keep = false;
  std::shared_ptr<ReportCallback> currentReportCallback;
  NextLevelManager::Action noLevelsCallback;
  // The report callback that OnLeavePlayManager was last attached to.
  std::weak_ptr<ReportCallback> attachedTo;
  // Set while the queue holds the answer of its own refill: an empty
  // answer must end the queue, not start the same refill again.
  bool refilled = false;
};

QueueState& State() {
  static QueueState state;
  return state;
}

// A null package is allowed and shows the screen without metadata.
void BeginLevelInfoScreen(const NextLevelManager::PackagePtr& package, NextLevelManager::Action began = {}) {
  LoadingScreenLevel::SetCurrentMetaData(package ? package->GetMetaData() : nullptr);
  Loading::BeginLoading(NextLevelManager::loadingLevelText, Loading::LoadingType::LEVELINFOSCREEN, false, 0.0f, false,
                        std::move(began));
}

// Destroys explicitly because a package may still share the pointer, so dropping this reference
// alone might not end the level.
void DestroyRecycling(NextLevelManager::ProjectPtr& project) {
  if (project && project->IsAlive()) project->Destroy(true);
  project.reset();
}

}  // namespace

const char* NextLevelManager::Name(FailMessage message) {
  switch (message) {
    case FailMessage::NoLevels: return "NoLevels";
    case FailMessage::Download: return "Download";
    case FailMessage::Load: return "Load";
    case FailMessage::AssertReady: return "AssertReady";
  }
  return "Unknown";
}

// --- The queue ---

void NextLevelManager::Set(const std::vector<std::shared_ptr<BaseMetaData>>& levelList,
                           std::shared_ptr<ReportCallback> callback, Action outOfLevelsCallback) {
  // Replaces the waiting levels and both callbacks, but leaves the level being played alone.
  QueueState& s = State();
  s.levelQueue.clear();
  s.currentReportCallback = std::move(callback);
  s.noLevelsCallback = std::move(outOfLevelsCallback);
  // A new list may be followed by a refill again; UpdateLevelQueue sets the flag once Set has
  // returned.
  s.refilled = false;
  for (const auto& record : levelList) {
    if (!record) continue;
    // Campaign records share the base type with online ones, so the runtime type picks the
    // package.
    if (auto campaign = std::dynamic_pointer_cast<CampaignLevelData>(record)) {
      s.levelQueue.push_back(std::make_shared<CampaignLevelPackage>(std::move(campaign)));
    } else {
      s.levelQueue.push_back(std::make_shared<OnlineLevelPackage>(record));
    }
  }
  PrepareNextLevel();
}

void NextLevelManager::PrepareNextLevel() {
  QueueState& s = State();
  // No callback is needed: PlayNextLevel and the wait routine poll IsReady instead.
  if (!s.levelQueue.empty()) s.levelQueue.front()->Prepare({});
}

void NextLevelManager::PlayNextLevel(bool keep) {
  QueueState& s = State();
  s.keep = keep;
  if (s.levelQueue.empty()) {
    HandleFail(FailMessage::NoLevels);
    return;
  }
  if (s.levelQueue.front()->IsReady()) {
    DequeueNextLevel(keep);
    return;
  }
  // The head isn't ready, so the rest happens in the routine's callback, with keep captured for
  // it.
  Utility::Coroutine::SafeStartCoroutine(WaitNextLevelIE(
                                             [keep](bool ready) {
                                               if (ready) {
                                                 DequeueNextLevel(keep);
                                               } else {
                                                 HandleFail(FailMessage::Download);
                                               }
                                             },
                                             waitTimeout),
                                         true);
}

Platform::Engine::Routine NextLevelManager::WaitNextLevelIE(std::function<void(bool)> callback, float timeout) {
  // The shared pointer keeps the package alive between frames, even if Set replaces the queue
  // meanwhile.
  const PackagePtr package = State().levelQueue.empty() ? nullptr : State().levelQueue.front();
  BeginLevelInfoScreen(package);
  const double start = Platform::Engine::Clock::Time();
  // Measured in game time: a wait begun at 100 with a timeout of 20 stops at the first frame at
  // 120 or later. With no package the loop is skipped and the callback gets false.
  while (package && !package->IsReady() && Platform::Engine::Clock::Time() - start < timeout) {
    co_await Platform::Engine::NextFrame();
  }
  Loading::EndLoading(EndType::ONLYOVERRIDEABLE);
  // Asks again instead of assuming a timeout, so a download that ends just at the limit still
  // counts.
  if (callback) callback(package && package->IsReady());
}

void NextLevelManager::DequeueNextLevel(bool keep) {
  QueueState& s = State();
  if (s.levelQueue.empty()) {
    HandleFail(FailMessage::NoLevels);
    return;
  }
  s.currentLevel = s.levelQueue.front();
  s.levelQueue.pop_front();
  // A level was found, so the queue may refill itself the next time it runs dry.
  s.refilled = false;
  // With A, B, C queued, taking A leaves B, C, A; without keep it leaves B, C.
  if (keep) s.levelQueue.push_back(s.currentLevel);
  // Starts the next download now, so that it can run while this level loads and is played.
  PrepareNextLevel();
  // The old project goes before the new one is requested. A single kept level therefore loses its
  // project here, and its package has to load it again.
  QuitCurrentLevel();
  if (!s.currentLevel->IsReady()) {
    HandleFail(FailMessage::AssertReady);
    return;
  }
  // The load starts from the screen's callback; the captured pointer keeps the package alive until
  // then and identifies the level the request was for.
  BeginLevelInfoScreen(s.currentLevel, [level = s.currentLevel] {
    // A newer level may have been taken while the screen was coming up.
    if (State().currentLevel != level) return;
    level->GetProject(OnLevelReady, [] { HandleFail(FailMessage::Load); });
  });
}

void NextLevelManager::OnLevelReady(LevelInfo info) {
  QueueState& s = State();
  Debug::Log(std::string(className) + ".OnLevelReady: ClearUnusedMemory!");
  TambleEngine::Utility::Device::ClearUnusedMemory();
  // Stored before the page lookup, so that QuitCurrentLevel can still destroy the project if no
  // page is found.
  s.currentProject = info.project;
  PlayManager* page = UIHandler::TryGetUIObject<PlayManager>(nullptr, true);
  if (!page) {
    HandleFail(FailMessage::Load);
    return;
  }
  // The page is already open, so it swaps the level in place; there is no second GoTo and the
  // report callback isn't wrapped again.
  if (UIObject::CurrentUIObject() == page) {
    page->SwitchProject(info.project.get(), true, false, info.isCampaignLevel, info.levelReward, info.metaData);
    Loading::EndLoading(EndType::ONLYOVERRIDEABLE);
    return;
  }
  PlayManager::SetLevelHandlingState(queueLevelHandlingState);
  page->Set(info.project.get(), true, true, info.isCampaignLevel, info.levelReward, info.metaData);
  // Must come before GoTo, so that the callback handed to the page already includes the leave
  // step.
  AttachLeaveOnce();
  page->GoTo(s.currentReportCallback, nullptr);
}

// Wraps the caller's receiver so that leaving the page also cleans up the queue's level.
void NextLevelManager::AttachLeaveOnce() {
  QueueState& s = State();
  const std::shared_ptr<ReportCallback>& callback = s.currentReportCallback;
  if (!callback) return;
  // Invoking clears the receiver, so a receiver still there is ours when we wrapped it.
  if (s.attachedTo.lock() == callback && callback->callback) return;
  // The old receiver is moved into the lambda before the lambda takes its place, so the caller is
  // still answered, and before the level is destroyed.
  callback->callback = [caller = std::move(callback->callback)](ReportCallback::ReportCallbackState state) {
    if (caller) caller(state);
    OnLeavePlayManager(state);
  };
  s.attachedTo = callback;
}

// --- Leaving ---

void NextLevelManager::OnLeavePlayManager(ReportCallback::ReportCallbackState) {
  if (PlayManager* page = UIHandler::TryGetUIObject<PlayManager>(nullptr, false)) page->DestroyCurrentProject();
  QuitCurrentLevel();
}

void NextLevelManager::QuitCurrentLevel() {
  QueueState& s = State();
  if (s.currentProject) {
    // The page must let go of the level before it goes.
    if (PlayManager::CurrentProject() == s.currentProject.get()) {
      if (PlayManager* page = UIHandler::TryGetUIObject<PlayManager>(nullptr, false)) page->DestroyCurrentProject();
    }
    DestroyRecycling(s.currentProject);
  }
  // Done even when no project was held, so each exit turns the world camera back on.
  if (UICameraManager::Camera* world = UICameraManager::WorldCamera()) world->GetSceneObject().SetActive(true);
}

// --- Failures and refill ---

void NextLevelManager::HandleFail(FailMessage message) {
  // An empty queue has three outcomes: the caller's action if there is one, the end message if the
  // last refill brought nothing, otherwise a refill. Other failures show an error and then go to
  // ReturnFromFailure.
  QueueState& s = State();
  Loading::EndLoading(EndType::ALLOWOVERRIDE);
  Loading::EndLoading(EndType::INSTANT);
  const std::string head = s.levelQueue.empty() ? std::string("None") : s.levelQueue.front()->GetLevelUUID();
  const std::runtime_error inner("HandleFail (" + std::string(Name(message)) + "): " + head);
  if (message == FailMessage::NoLevels) {
    if (s.noLevelsCallback) {
      OnLeavePlayManager(ReportCallback::ReportCallbackState::SUCCESS);
      // A copy, because the action may call Set, which replaces the stored function while it is
      // still running.
      const Action action = s.noLevelsCallback;
      action();
      return;
    }
    if (s.refilled) {
      EndOfLevels();
      return;
    }
    UpdateLevelQueue(NextLevelServices::Search{});
    return;
  }
  try {
    // Thrown and caught on the spot, so that the wrapped error is built while the inner one is
    // being handled.
    throw inner;
  } catch (const std::exception&) {
    // Never quits: a level that fails to arrive must leave the player a working screen.
    const ErrorHandler::WrappedException error(failText + std::string(Name(message)));
    ErrorHandler::ErrorExceptionInterface::DoException(error, false, [] { ReturnFromFailure(); });
  }
}

void NextLevelManager::ReturnFromFailure() {
  QueueState& s = State();
  // If AttachLeaveOnce has wrapped this callback, invoking it also runs the leave step.
  if (s.currentReportCallback) {
    s.currentReportCallback->Invoke();
    return;
  }
  // No caller to answer: back to the page the player came from.
  PlayManager* page = UIHandler::TryGetUIObject<PlayManager>(nullptr, false);
  if (page && UIObject::CurrentUIObject() == page) {
    OnLeavePlayManager(ReportCallback::ReportCallbackState::FAILED);
    page->BackToPrevious();
  }
}

void NextLevelManager::EndOfLevels() {
  QueueState& s = State();
  // Cleared so that a later request may try a refill again.
  s.refilled = false;
  OnLeavePlayManager(ReportCallback::ReportCallbackState::SUCCESS);
  ErrorHandler::ErrorExceptionInterface::DoException(std::runtime_error(noLevelsText), false, [] {
    // Reads the callback when the message's action runs, so one set in the meantime is the one
    // invoked.
    if (State().currentReportCallback) State().currentReportCallback->Invoke();
  });
}

void NextLevelManager::UpdateLevelQueue(const NextLevelServices::Search& search) {
  Loading::BeginLoading(loadingLevelsText, Loading::LoadingType::FULLSCREEN, false, 0.0f, true);
  NextLevelServices::Current().GetLevelList(search, [](NextLevelServices::LevelList levels) {
    Loading::EndLoading(EndType::ONLYOVERRIDEABLE);
    QueueState& s = State();
    // Set takes its arguments by value, so the two callbacks are copied before it overwrites the
    // fields they come from.
    Set(levels, s.currentReportCallback, s.noLevelsCallback);
    // Must follow Set, which clears the flag. With an empty answer and no caller action,
    // PlayNextLevel reaches HandleFail with the flag up and ends in EndOfLevels; before Set, the
    // same request would repeat.
    s.refilled = true;
    PlayNextLevel(s.keep);
  });
}

// --- Fields ---

const std::shared_ptr<ReportCallback>& NextLevelManager::CurrentReportCallback() {
  return State().currentReportCallback;
}
void NextLevelManager::SetCurrentReportCallback(std::shared_ptr<ReportCallback> callback) {
  State().currentReportCallback = std::move(callback);
}
const NextLevelManager::Action& NextLevelManager::NoLevelsCallback() { return State().noLevelsCallback; }
void NextLevelManager::SetNoLevelsCallback(Action action) { State().noLevelsCallback = std::move(action); }
const std::deque<NextLevelManager::PackagePtr>& NextLevelManager::LevelQueue() { return State().levelQueue; }
const NextLevelManager::PackagePtr& NextLevelManager::CurrentLevel() { return State().currentLevel; }
const NextLevelManager::ProjectPtr& NextLevelManager::CurrentProject() { return State().currentProject; }
bool NextLevelManager::Keep() { return State().keep; }

void NextLevelManager::ResetStaticVariables() {
  QueueState& s = State();
  // Comes before the reset, which would only drop the pointer without calling Destroy.
  DestroyRecycling(s.currentProject);
  s = QueueState{};
}

}  // namespace TambleEngine::GraphicalInterface
