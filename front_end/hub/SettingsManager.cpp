/*
 * Opens and closes the settings panel through static calls that find the manager in the scene. The
 * open flag and both close callbacks live in one shared static, not in the component, so they
 * outlast any single instance. Open stores the one-time callback; Close hides the panel, then runs
 * that callback, then the lasting one.
 */
#include "front_end/hub/SettingsManager.h"

#include <string>

#include "foundation/Debug.h"
#include "shell/utility/UtilityTemplates.h"

namespace TambleEngine::GraphicalInterface {
namespace {

struct Callbacks {
  SettingsManager::Action onLeave;
  SettingsManager::Action onLeaveNext;
  bool open = false;
};

Callbacks& State() {
  static Callbacks callbacks;
  return callbacks;
}

}  // namespace

SettingsManager* SettingsManager::Instance() {
  auto* manager = Utility::GetObjectInScene<SettingsManager>();
  if (!manager) {
    Debug::LogError(std::string(fullClassName) +
                    ": Instance wasn't found, please make sure there is an instance in the scene from start.");
  }
  return manager;
}

void SettingsManager::Start() { Init(); }

void SettingsManager::Init() {
  if (SettingsTab* panel = settingsTab.Get()) panel->Init();
  // This is a full close: callbacks already set when the manager starts run here too.
  Close();
}

void SettingsManager::Open(Action onClose) {
  // Replaces a one-time callback still waiting from an earlier Open; the replaced one never runs.
  State().onLeaveNext = std::move(onClose);
  State().open = true;
  if (auto* manager = Instance(); manager && manager->settingsTab.Get()) {
    manager->GetSceneObject().SetActive(true);
    manager->settingsTab.Get()->SetActive(true);
  }
}

void SettingsManager::Close() {
  State().open = false;
  if (auto* manager = Instance(); manager && manager->settingsTab.Get()) manager->settingsTab.Get()->SetActive(false);
  if (State().onLeaveNext) {
    // Taken out and cleared before the call, so a callback that calls Open or Close is not run
    // twice and a new one it sets is kept. The explicit null is needed because a moved-from
    // function has an unspecified state.
    Action next = std::move(State().onLeaveNext);
    State().onLeaveNext = nullptr;
    next();
  }
  if (State().onLeave) State().onLeave();
}

bool SettingsManager::IsOpen() { return State().open; }
SettingsManager::Action& SettingsManager::OnLeave() { return State().onLeave; }
SettingsManager::Action& SettingsManager::OnLeaveNext() { return State().onLeaveNext; }
void SettingsManager::ResetForTests() { State() = Callbacks{}; }

}  // namespace TambleEngine::GraphicalInterface
