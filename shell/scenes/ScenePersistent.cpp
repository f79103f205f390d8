/*
 * Picks one persistent host among the copies that scenes bring and passes events on to the
 * managers below it. The adopted host and its sorted manager handles sit in one static state that
 * InitializeIE fills; until then scene, UI and frame events reach no manager. Later copies are
 * removed both in their own Awake and by a sweep in OnSceneLoaded. All events go through
 * ForEachManager, so they share the order fixed at adoption.
 */
#include "shell/scenes/ScenePersistent.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "foundation/Diagnostics.h"
#include "foundation/OnlineServices.h"
#include "foundation/TimerManager.h"
#include "platform/engine/World.h"
#include "shell/services/OnlineFrontDoor.h"
#include "shell/detail/Seconds.h"

namespace TambleEngine::GraphicalInterface {
namespace {

using namespace Platform::Engine;

constexpr const char* appRunningTime = "AppRunningTime";

// Managers are held by handle, so one that has been destroyed reads as empty and is skipped
// instead of being called.
struct HostState {
  Handle<ScenePersistent> instance;
  // Set at adoption, sorted by invoke order.
  std::vector<Handle<ScenePersistentObject>> childrenObjects;
  bool childrenKnown = false;
};

HostState& State() {
  static HostState state;
  return state;
}

void LogNoInstances() {
  Debug::LogError(std::string(ScenePersistent::className) + ": There were no instances in scene, make sure there is one.");
}

}  // namespace

ScenePersistent* ScenePersistent::Instance() {
  ScenePersistent* host = State().instance.Get();
  if (!host) Debug::LogError(std::string(className) + ": Didn't exist, it should.");
  return host;
}

bool ScenePersistent::Exists() { return static_cast<bool>(State().instance); }

// Stays silent without an adopted host; GetSingletonComponent logs that case itself.
SceneObject* ScenePersistent::AdoptedObject() {
  ScenePersistent* host = State().instance.Get();
  return host ? &host->GetSceneObject() : nullptr;
}

std::vector<ScenePersistent*> ScenePersistent::LiveHosts() { return World::FindComponents<ScenePersistent>(); }

// A host must be adopted before this is called: with none, the comparison would spare no copy and
// every host would be destroyed. Both callers see to that.
void ScenePersistent::DestroyOtherHosts(const std::vector<ScenePersistent*>& hosts) {
  const ScenePersistent* adopted = State().instance.Get();
  for (ScenePersistent* host : hosts) {
    if (host != adopted) World::Destroy(&host->GetSceneObject());
  }
}

Routine ScenePersistent::InitializeIE() {
  HostState& s = State();
  const std::vector<ScenePersistent*> hosts = LiveHosts();
  if (hosts.empty()) {
    LogNoInstances();
    co_return;
  }
  // With a host already adopted, the error is logged and the work goes on with that host: its
  // managers are collected and sorted again, and those already initialised are skipped below.
  if (s.instance) {
    Debug::LogError(std::string(className) + ": Tried initializing but the instance had already been referenced somehow.");
  } else {
    s.instance = hosts.front();
    DestroyOtherHosts(hosts);
  }
  SceneObject& host = s.instance->GetSceneObject();
  host.KeepAcrossSceneLoads();

  std::vector<ScenePersistentObject*> managers = host.GetComponentsInChildren<ScenePersistentObject>(true);
  // The sort is stable, so managers with equal invoke orders stay in the order in which they were
  // found: orders 1, 0, 0 become 0, 0, 1 with the two zeros unswapped.
  std::stable_sort(managers.begin(), managers.end(),
                   [](const auto* a, const auto* b) { return SortModeScenePersistentObj(*a, *b) < 0; });
  s.childrenObjects.assign(managers.begin(), managers.end());
  s.childrenKnown = true;

  // One Init per frame keeps start-up frames short; one found earlier was initialised at its lookup.
  for (std::size_t i = 0; i < s.childrenObjects.size(); ++i) {
    ScenePersistentObject* manager = s.childrenObjects[i].Get();
    if (!manager || manager->IsInitialized()) continue;
    // Only a real Init is followed by a wait. Of four managers with one initialised earlier by a
    // lookup, three are initialised here, over three frames.
    manager->Init();
    co_await NextFrame();
  }
}

void ScenePersistent::OnSceneLoaded() {
  const std::vector<ScenePersistent*> hosts = LiveHosts();
  if (hosts.empty()) {
    LogNoInstances();
    return;
  }
  // The new scene has brought its own copy of the host, which goes before the hooks run, so they
  // find only the adopted one. Before adoption the sweep is left out.
  if (State().instance) DestroyOtherHosts(hosts);
  ForEachManager(&ScenePersistentObject::OnSceneLoaded);
}

void ScenePersistent::OnSceneUnloaded() { ForEachManager(&ScenePersistentObject::OnSceneUnloaded); }

void ScenePersistent::OnUILoaded() { ForEachManager(&ScenePersistentObject::OnUILoaded); }

// The orders are compared and not subtracted, since the difference of two ints far apart could
// overflow and turn the sign.
int ScenePersistent::SortModeScenePersistentObj(const ScenePersistentObject& a, const ScenePersistentObject& b) {
  if (a.invokeOrder > b.invokeOrder) return 1;
  return a.invokeOrder < b.invokeOrder ? -1 : 0;
}

// Destroyed managers are left out, so a position in the result need not match one in the stored
// list.
std::vector<ScenePersistentObject*> ScenePersistent::ChildrenObjects() {
  std::vector<ScenePersistentObject*> managers;
  for (const auto& manager : State().childrenObjects) {
    if (manager) managers.push_back(manager.Get());
  }
  return managers;
}

void ScenePersistent::ResetForTests() { State() = HostState{}; }

// The hook is a pointer to a virtual method, so the call reaches each manager's own override.
void ScenePersistent::ForEachManager(void (ScenePersistentObject::*hook)()) {
  const auto& managers = State().childrenObjects;
  // Read afresh at each index: a hook may look managers up.
  for (std::size_t i = 0; i < managers.size(); ++i) {
    if (ScenePersistentObject* manager = managers[i].Get()) (manager->*hook)();
  }
}

// Before adoption nothing is destroyed here; InitializeIE makes the choice among the copies
// present.
void ScenePersistent::Awake() {
  const ScenePersistent* adopted = State().instance.Get();
  if (adopted && adopted != this) World::Destroy(&GetSceneObject());
}

// Only the adopted host drives the managers; a second copy still alive in the same frame would
// otherwise run every OnUpdate twice.
void ScenePersistent::Update() {
  if (State().instance.Get() != this || !State().childrenKnown) return;
  ForEachManager(&ScenePersistentObject::OnUpdate);
}

void ScenePersistent::OnApplicationPause(bool paused) {
  const ScenePersistent* adopted = State().instance.Get();
  if (paused) {
    // Before adoption a live copy may still report the pause; afterwards the other copies stay
    // quiet, so app_end is not sent twice.
    if (adopted && adopted != this) return;
    ::TambleEngine::Utility::TimerManager::AppPaused();
    // The running time is read before the stopwatches are paused below.
    nlohmann::ordered_json properties = {{"duration", detail::EventSeconds(Diagnostics::GetStopwatchTime(appRunningTime, false))}};
    OnlineServices::Current().CustomEvent("app_end", properties);
    Diagnostics::PauseAllStopwatches(true);
    return;
  }
  if (adopted != this) return;
  OnlineServices::Current().CustomEvent("app_start", nullptr);
  Diagnostics::StartStopwatch(appRunningTime);
  Diagnostics::PauseAllStopwatches(false);
  OnlineFrontDoor::Current().SoftOpen();
  ::TambleEngine::Utility::TimerManager::ReinitializeRealtimeTimers();
  // Managers hear of the resume last, when the stopwatches and realtime timers have been dealt
  // with, so OnFocus can rely on them.
  ForEachManager(&ScenePersistentObject::OnFocus);
}

}  // namespace TambleEngine::GraphicalInterface
