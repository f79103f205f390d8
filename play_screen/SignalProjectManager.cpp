/*
 * Keeps waiting callbacks in lists by signal name and runs a list when a level raises that signal.
 * SetProject adds a listener to a level and remembers its number, which Forget needs to remove it
 * again. The listener calls the static OnSignal, which looks the manager up anew instead of
 * holding a pointer to it.
 */
#include "play_screen/SignalProjectManager.h"

#include <algorithm>

#include "foundation/Debug.h"
#include "level/Project.h"
#include "shell/scenes/ScenePersistent.h"

namespace TambleEngine::GraphicalInterface {

SignalProjectManager* SignalProjectManager::Instance() {
  SignalProjectManager* manager =
      ScenePersistent::Exists() ? ScenePersistent::GetSingletonComponent<SignalProjectManager>() : nullptr;
  if (!manager) {
    Debug::LogError(std::string(shortName) +
                    ": Instance wasn't found, please make sure there is an instance in the scene from start.");
  }
  return manager;
}

void SignalProjectManager::SetProject(Play::Project& level) {
  SignalProjectManager* manager = Instance();
  if (!manager) return;
  // Removes the earlier listener first; otherwise a level prepared twice would deliver each signal
  // twice.
  if (const auto found = manager->attached.find(&level); found != manager->attached.end()) {
    level.RemoveListener(found->second);
  }
  manager->attached[&level] =
      level.AddListener([](const std::string& signal, std::uint32_t instanceID) { OnSignal(signal, instanceID); });
}

void SignalProjectManager::Forget(Play::Project& level) {
  // Checks for the host first, so that a level destroyed after it does not log the error of
  // Instance.
  SignalProjectManager* manager = ScenePersistent::Exists() ? Instance() : nullptr;
  if (!manager) return;
  if (const auto found = manager->attached.find(&level); found != manager->attached.end()) {
    level.RemoveListener(found->second);
    manager->attached.erase(found);
  }
}

void SignalProjectManager::RegisterOnSignal(const void* receiver, Callback callback, const std::string& signalName) {
  if (SignalProjectManager* manager = Instance()) {
    manager->onSignalDict[signalName].push_back({receiver, std::move(callback)});
  }
}

void SignalProjectManager::UnRegisterOnSignal(const void* receiver, const std::string& signalName) {
  SignalProjectManager* manager = Instance();
  if (!manager) return;
  const auto entry = manager->onSignalDict.find(signalName);
  if (entry == manager->onSignalDict.end()) return;
  auto& list = entry->second;
  // Searches from the back, so the newest of several registrations by one receiver goes first and
  // the earlier ones keep waiting.
  const auto last = std::find_if(list.rbegin(), list.rend(), [receiver](const Registration& registration) {
    return registration.receiver == receiver;
  });
  // Turns the reverse iterator into a forward one for erase. With three entries and a match at
  // index 1, next moves on to index 0 and its base is index 1 again.
  if (last != list.rend()) list.erase(std::next(last).base());
}

void SignalProjectManager::OnSignal(const std::string& signalName, std::uint32_t instanceID) {
  SignalProjectManager* manager = Instance();
  if (!manager) return;
  const auto entry = manager->onSignalDict.find(signalName);
  if (entry == manager->onSignalDict.end()) return;
  // Taken out first: every registration is one-shot, and a callback may register again.
  const std::vector<Registration> callbacks = std::move(entry->second);
  manager->onSignalDict.erase(entry);
  for (const Registration& registration : callbacks) {
    // Reads from the local list, so a callback that registers for the same name starts a new list
    // and waits for the next signal.
    if (registration.callback) registration.callback(instanceID);
  }
}

void SignalProjectManager::OnSceneUnloaded() { onSignalDict.clear(); }

}  // namespace TambleEngine::GraphicalInterface
