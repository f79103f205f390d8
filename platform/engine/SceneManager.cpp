/*
 * Replaces the active scene, either at once or through a queue of loads advanced one step per
 * call. Both ways end in SwapIn, which destroys the old roots, tells the unloaded listeners, runs
 * the builder and tells the loaded listeners. Scenes, queue, listeners and the active scene share
 * one static state, and the queue stores build indexes rather than builders.
 */
#include "platform/engine/SceneManager.h"

#include <algorithm>
#include <deque>
#include <map>

#include "platform/engine/Log.h"
#include "platform/engine/World.h"

namespace Platform::Engine {
namespace {

constexpr float loadProgressStep = 0.45f;
constexpr float loadedProgress = 0.9f;

struct SceneEntry {
  std::string name;
  SceneManager::Builder build;
};

struct SceneState {
  std::map<int, SceneEntry> scenes;
  SceneInfo active;
  std::deque<std::shared_ptr<AsyncOperation>> loads;
  std::map<int, SceneManager::Listener> unloadedListeners;
  std::map<int, SceneManager::Listener> loadedListeners;
  // One counter serves both listener maps, so an id names a single listener and RemoveListener can
  // try both.
  int nextListenerId = 1;
};

SceneState& State() {
  static SceneState state;
  return state;
}

void Notify(const std::map<int, SceneManager::Listener>& listeners, const SceneInfo& scene) {
  // A listener removed during the round is still called in it, and one added during the round is
  // not.
  const auto copy = listeners;  // listeners may add or remove listeners
  for (const auto& [id, listener] : copy) {
    try {
      listener(scene);
    } catch (const std::exception& e) {
      Log::WriteException(e);
    }
  }
}

void UnknownScene(const char* operation, int buildIndex) {
  Log::Write(Log::Type::Error, std::string("Platform.Engine.SceneManager.") + operation + ": No scene has build index " +
                                   std::to_string(buildIndex) + ".");
}

// The index must be registered, as the lookup below throws otherwise. Until the new scene is
// assigned, ActiveScene still reports the old one, also to the unloaded listeners.
void SwapIn(int buildIndex) {
  SceneState& s = State();
  const SceneInfo old = s.active;
  World::DestroySceneRoots();
  if (old.buildIndex >= 0) Notify(s.unloadedListeners, old);
  const SceneEntry entry = s.scenes.at(buildIndex);  // the builder may register scenes
  s.active = SceneInfo{buildIndex, entry.name};
  World::SetActiveSceneIndex(buildIndex);
  World::BeginSceneConstruction(buildIndex);
  // A builder that throws a standard exception does not undo the swap: construction is closed, the
  // scene stays active and the loaded listeners are told.
  try {
    if (entry.build) entry.build();
  } catch (const std::exception& e) {
    Log::Write(Log::Type::Exception, "Platform.Engine.SceneManager.LoadScene: Building scene (" + entry.name +
                                         ") failed: " + Log::Describe(e));
  }
  World::EndSceneConstruction();
  Notify(s.loadedListeners, s.active);
}

}  // namespace

void AsyncOperation::OnCompleted(std::function<void()> action) {
  if (!action) return;
  if (done_) {
    action();
  } else {
    completed_.push_back(std::move(action));
  }
}

void SceneManager::RegisterScene(int buildIndex, std::string name, Builder build) {
  // Registering an index again replaces its entry, and a load already queued for it will use the
  // new builder.
  State().scenes[buildIndex] = SceneEntry{std::move(name), std::move(build)};
}

bool SceneManager::HasScene(int buildIndex) { return State().scenes.contains(buildIndex); }

std::string SceneManager::SceneName(int buildIndex) {
  const auto& scenes = State().scenes;
  const auto it = scenes.find(buildIndex);
  return it == scenes.end() ? std::string() : it->second.name;
}

SceneInfo SceneManager::ActiveScene() { return State().active; }

bool SceneManager::LoadScene(int buildIndex) {
  if (!HasScene(buildIndex)) {
    UnknownScene("LoadScene", buildIndex);
    return false;
  }
  SwapIn(buildIndex);
  return true;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex) {
  if (!HasScene(buildIndex)) {
    UnknownScene("LoadSceneAsync", buildIndex);
    return nullptr;
  }
  auto operation = std::make_shared<AsyncOperation>();
  operation->buildIndex_ = buildIndex;
  State().loads.push_back(operation);
  return operation;
}

bool SceneManager::IsLoading() { return !State().loads.empty(); }

int SceneManager::AddSceneUnloadedListener(Listener listener) {
  SceneState& s = State();
  s.unloadedListeners.emplace(s.nextListenerId, std::move(listener));
  return s.nextListenerId++;
}

int SceneManager::AddSceneLoadedListener(Listener listener) {
  SceneState& s = State();
  s.loadedListeners.emplace(s.nextListenerId, std::move(listener));
  return s.nextListenerId++;
}

void SceneManager::RemoveListener(int id) {
  SceneState& s = State();
  s.unloadedListeners.erase(id);
  s.loadedListeners.erase(id);
}

void SceneManager::AdvanceLoads() {
  SceneState& s = State();
  if (s.loads.empty()) return;
  const std::shared_ptr<AsyncOperation> operation = s.loads.front();
  // With activation allowed, the first call gives 0.45, the second 0.9, and the third falls
  // through to the swap.
  if (operation->progress_ < loadedProgress) {
    operation->progress_ = std::min(loadedProgress, operation->progress_ + loadProgressStep);
    return;
  }
  // A load held back here stays at the front, so the loads behind it wait as well.
  if (!operation->allowActivation_) return;
  // Removed before the swap, so IsLoading no longer counts it while the builder and listeners run.
  // The local pointer keeps the operation alive.
  s.loads.pop_front();
  SwapIn(operation->buildIndex_);
  operation->progress_ = 1.0f;
  operation->done_ = true;
  // With done_ already set, an action that calls OnCompleted again has its new action run at once
  // instead of growing this list.
  auto actions = std::move(operation->completed_);
  for (auto& action : actions) {
    try {
      action();
    } catch (const std::exception& e) {
      Log::WriteException(e);
    }
  }
}

// Scene objects are not destroyed here. Dropped loads never complete, and listener ids keep
// counting, so an old id cannot match a new listener.
void SceneManager::Reset() {
  SceneState& s = State();
  s.scenes.clear();
  s.loads.clear();
  s.unloadedListeners.clear();
  s.loadedListeners.clear();
  s.active = SceneInfo{};
  World::SetActiveSceneIndex(-1);
}

}  // namespace Platform::Engine
