// The run-time half of the project: its play systems and game session, the
// active scenes and the registration of their instances, run control with
// the warm-up and checkpoints, instance queries and signals.
#include <algorithm>
#include <array>
#include <atomic>
#include <mutex>

#include "foundation/Debug.h"
#include "level/Blueprint.h"
#include "level/GameSession.h"
#include "level/Instance.h"
#include "level/Project.h"
#include "level/Scene.h"
#include "level/Systems/ControllerSystem.h"
#include "level/Systems/Creator.h"
#include "level/Systems/PoolingSystem.h"

namespace TambleEngine::Play {
namespace {

// Active scenes whose list HandleDestroyedInstances copies on the stack.
constexpr std::size_t smallSceneCount = 4;

// A function-local static is built on first use, so code that runs during static initialisation
// can already ask for it. The atomic lets threads read and replace the pointer without a lock.
std::atomic<Project*>& PlayingProjectSlot() {
  static std::atomic<Project*> playing{nullptr};
  return playing;
}

// T is deduced from what the creator returns, so the cast back from the base reference names the
// type that was just stored. The list owns the system; the caller keeps a plain pointer to it.
template <class T>
T* Keep(Project& project, std::unique_ptr<T> system) {
  return static_cast<T*>(&project.AddSystem(std::move(system)));
}

}  // namespace

Project* Project::GetPlayingProject() { return PlayingProjectSlot().load(); }
void Project::SetPlayingProject(Project* project) { PlayingProjectSlot().store(project); }

// --- Systems ---

void Project::InitializeSystems() {
  // The order of the calls below becomes the order of systemList, and so the order in which the
  // systems are started, cleared, destroyed and told of instances.
  systemList.clear();
  scriptSystem = Keep(*this, Systems::Creator::ScriptSystem(*this));
  physicsSystem = Keep(*this, Systems::Creator::PhysicsSystem(*this));
  controllerSystem = Keep(*this, Systems::Creator::ControllerSystem(*this));
  effectSystem = Keep(*this, Systems::Creator::EffectSystem(*this));
  cameraSystem = Keep(*this, Systems::Creator::CameraSystem(*this));
  speechSystem = Keep(*this, Systems::Creator::SpeechSystem(*this));
  poolingSystem = Keep(*this, Systems::Creator::PoolingSystem(*this));
  gameSession = std::make_unique<Player::GameSession>(*this);
  listeners.clear();
}

// The returned reference survives later growth of the list, since growing moves the owning
// pointers and not the systems themselves.
Systems::SuperSystem& Project::AddSystem(std::unique_ptr<Systems::SuperSystem> system) {
  systemList.push_back(std::move(system));
  return *systemList.back();
}

void Project::DestroySystems() {
  if (systemList.empty()) return;
  // Each system gets its Destroy call while the others still exist; only then does clearing the
  // list free them.
  for (auto& system : systemList) system->Destroy();
  systemList.clear();
  // These pointers into the list would dangle from here on. The run methods test them for null,
  // which is how they cope with a project without systems.
  scriptSystem = nullptr;
  physicsSystem = nullptr;
  controllerSystem = nullptr;
  effectSystem = nullptr;
  cameraSystem = nullptr;
  speechSystem = nullptr;
  poolingSystem = nullptr;
}

// --- Run control ---

void Project::StartGame(bool saveState) {
  SetPlayingProject(this);
  // A session that is already running skips this preparation, but the systems below are started in
  // either case.
  if (gameSession && !gameSession->Running()) {
    ToggleCameras(true);
    PrepareActiveScenesForPlay();
    // Saved once the scenes are prepared but before the session warms up, so the state holds
    // prepared scenes without any play in them.
    if (saveState) SaveStateOfActiveScenes();
    gameSession->WarmUp();
    gameSession->Reset(true);
  }
  for (auto& system : systemList) system->Start();
}

// Ending is accepted during the warm-up too. A refused call leaves the playing project as it was.
void Project::EndGame() {
  if (!gameSession || (!gameSession->Running() && !gameSession->WarmingUp())) {
    Debug::Log("You tried ending the game when it was not running.");
    return;
  }
  gameSession->End();
  SetPlayingProject(nullptr);
}

void Project::RestartGame(bool fullRestart) {
  SetPlayingProject(this);
  if (!gameSession) return;
  // A checkpoint is used only if one was reached, no full restart was asked for and the game was
  // not won. With fullRestart false, no victory and a checkpoint reached, full is false: the
  // scenes load their checkpoint state and the saved states are kept.
  const bool full = fullRestart || gameSession->IsVictoryGameOver() || !gameSession->CheckpointReached();
  LoadStateOfActiveScenes(full);
  if (full) ClearStateOfActiveScenes(false);
  gameSession->Reset(full);
  ToggleCameras(true);
  // Puts the session back into warm-up, so that Simulate counts its frames again before it calls
  // Start.
  gameSession->SetRunning(false);
  gameSession->SetWarmUp(true);
  PrepareActiveScenesForPlay();
  for (auto& system : systemList) system->Start();
}

// First half of a reboot, to be followed by EndSystemReboot. Only a running session sets
// restartingSystems, and without that flag the second half does nothing.
void Project::BeginSystemReboot() {
  if (!gameSession || !gameSession->Running()) return;
  EndGame();
  if (scriptSystem) scriptSystem->Clear();
  restartingSystems = true;
}

void Project::EndSystemReboot() {
  if (!restartingSystems) return;
  if (effectSystem) {
    effectSystem->Clear();
    effectSystem->Start();
  }
  if (physicsSystem) {
    physicsSystem->Clear();
    physicsSystem->Start();
  }
  // The scripts were cleared in BeginSystemReboot, so here they only need starting, once effects
  // and physics have been started.
  if (scriptSystem) scriptSystem->Start();
  StartGame(true);
  restartingSystems = false;
}

void Project::Simulate(float time, bool fixedUpdate) {
  if (!gameSession || gameSession->IsPaused()) return;
  // During the warm-up each call raises the counter until it equals the limit; the next call
  // resets it and starts the session. With a limit of 3, three calls count and the fourth calls
  // Start.
  if (gameSession->WarmingUp() && warmUpCounter != Settings::warmUpFrames) {
    ++warmUpCounter;
  } else {
    warmUpCounter = 0;
    gameSession->Start();
  }
  if (!gameSession->Running()) return;
  simulationTime += time;
  HandleDestroyedInstances();
  if (fixedUpdate) {
    // Elapsed time is used up in equal steps and the rest is carried to the next call: with a step
    // of 0.02, a total of 0.05 gives two steps and leaves 0.01. Running is asked again before each
    // step because the step before may have ended the game.
    while (simulationTime > Settings::fixedDeltaTime && gameSession->Running()) {
      simulationTime -= Settings::fixedDeltaTime;
      gameSession->UpdateTimer(Settings::fixedDeltaTime);
      if (physicsSystem) physicsSystem->Simulate(Settings::fixedDeltaTime);
      if (scriptSystem) scriptSystem->Update(Settings::fixedDeltaTime);
      if (controllerSystem) controllerSystem->Update(Settings::fixedDeltaTime);
    }
  }
  // Camera and speech run once per call, not once per fixed step, and the camera gets the whole
  // elapsed time.
  if (cameraSystem) cameraSystem->Update(time);
  if (speechSystem) speechSystem->Update();
}

void Project::HandleDestroyedInstances() {
  if (holdInstanceRemovals) return;
  // Over a copy, as handling may change the list; a level plays one scene
  // (two while switching), so the copy is kept off the heap.
  if (activeSceneList.size() <= smallSceneCount) {
    std::array<Scene*, smallSceneCount> scenes{};
    std::copy(activeSceneList.begin(), activeSceneList.end(), scenes.begin());
    // The count is taken before the first call, so a list that changes meanwhile does not affect
    // the loop. With two active scenes, slots 2 and 3 stay null and are not reached.
    for (std::size_t i = 0, n = activeSceneList.size(); i < n; ++i) scenes[i]->HandleDestroyedInstances();
    return;
  }
  for (Scene* scene : std::vector<Scene*>(activeSceneList)) scene->HandleDestroyedInstances();
}

// --- Checkpoints and scene switches ---

void Project::SaveStateOfActiveScenes() {
  for (Scene* scene : activeSceneList) scene->SaveState();
}

void Project::LoadStateOfActiveScenes(bool initialSavedState) {
  // The systems are cleared before any scene loads; clearing them later would wipe what loading
  // had given them.
  for (auto& system : systemList) system->Clear();
  for (Scene* scene : std::vector<Scene*>(activeSceneList)) {
    scene->LoadState(initialSavedState);
    if (gameSession) {
      // What is no longer in the scene counts as collected: a maximum of 10 with 7 left gives 3.
      gameSession->SetCollectedValue(scene->GetMaximumNumberOfCollectables() - scene->GetCurrentNumberOfCollectables());
    }
  }
  // The scripts are told only of a return to a checkpoint, not of a load of the initial state.
  if (!initialSavedState && scriptSystem) scriptSystem->Restarted();
}

void Project::ClearStateOfActiveScenes(bool fullClear) {
  for (Scene* scene : activeSceneList) scene->ClearSavedStates(fullClear);
}

void Project::ToggleCameras(bool active) {
  for (Scene* scene : activeSceneList) scene->ToggleCameras(active);
}

void Project::PrepareActiveScenesForPlay() {
  for (Scene* scene : activeSceneList) scene->PrepareForPlay();
}

void Project::AddActiveScene(Scene& scene) {
  auto lock = LockInstanceLists();
  // A scene listed twice would have its instances returned twice by GetInstances and its state
  // saved twice.
  if (std::find(activeSceneList.begin(), activeSceneList.end(), &scene) != activeSceneList.end()) {
    Debug::LogError(std::string(className) + ".AddActiveScene: Scene already in list.");
    return;
  }
  activeSceneList.push_back(&scene);
}

// Removing a scene that is not in the list changes nothing and is not reported.
void Project::RemoveActiveScene(Scene& scene) {
  auto lock = LockInstanceLists();
  std::erase(activeSceneList, &scene);
}

// --- Instances ---

namespace {

// An instance without a game object yields an empty name, so the error messages can still be
// built.
std::string NameOf(const Instance& instance) {
  return instance.GetGameObject() != nullptr ? instance.GetGameObject()->GetName() : std::string();
}

}  // namespace

void Project::RegisterInstance(Instance& instance) {
  if (instance.IsRegistered()) {
    Debug::LogError("Tried to register " + NameOf(instance) + " which is already registered.");
    return;
  }
  for (auto& system : systemList) system->OnRegisterInstance(instance);
  // Set after the systems were told, so during OnRegisterInstance the instance still reads as
  // unregistered. UnregisterInstance mirrors this: the flag drops only after the last system has
  // let go.
  instance.SetRegistered(true);
}

void Project::UnregisterInstance(Instance& instance) {
  if (!instance.IsRegistered()) {
    Debug::LogError("Tried to unregister " + NameOf(instance) + " but it has not been registered yet.");
    return;
  }
  for (auto& system : systemList) system->OnUnregisterInstance(instance);
  instance.SetRegistered(false);
}

// The active scenes are searched in list order and the first match wins. With searchInactiveScenes
// the search covers the scenes filed in the project instead of the active list.
Instance* Project::FindInstance(std::uint32_t guid, bool searchInactiveScenes) const {
  std::shared_lock lock(instanceListLock);
  if (!searchInactiveScenes) {
    for (const Scene* scene : activeSceneList) {
      if (Instance* found = scene->FindInstanceByGuid(guid)) return found;
    }
    return nullptr;
  }
  for (const Scene* scene : GetResourcesByTag<Scene>()) {
    if (Instance* found = scene->FindInstanceByGuid(guid)) return found;
  }
  return nullptr;
}

Instance* Project::FindInstance(const std::string& name) const {
  for (const Scene* scene : GetResourcesByTag<Scene>()) {
    if (Instance* found = scene->FindInstanceByName(name)) return found;
  }
  return nullptr;
}

// A null blueprint selects every instance of the active scenes. Otherwise blueprints are compared
// by resource number, and an instance without one never matches. The scenes keep ownership of the
// instances returned.
std::vector<Instance*> Project::GetInstances(const Blueprint* blueprint) const {
  std::vector<Instance*> result;
  for (const Scene* scene : activeSceneList) {
    for (const auto& instance : scene->GetInstanceList()) {
      const Blueprint* own = instance->GetBlueprint();
      if (blueprint == nullptr || (own != nullptr && own->GetResourceNumber() == blueprint->GetResourceNumber())) {
        result.push_back(instance.get());
      }
    }
  }
  return result;
}

int Project::GetInstanceCount(const Blueprint& blueprint) const {
  return static_cast<int>(GetInstances(&blueprint).size());
}

void Project::EnableCollectableCheck() {
  for (Blueprint* blueprint : GetResourcesByTag<Blueprint>()) {
    // The goal is recognised by this exact name, so renaming the blueprint turns the check off.
    // The search stops at the first blueprint so named, even if no instance of it is placed, and
    // only its first instance gets the variable.
    if (blueprint->GetName() != "Standard_Goal") continue;
    const std::vector<Instance*> goals = GetInstances(blueprint);
    if (!goals.empty() && goals.front()->GetVariableList() != nullptr) {
      goals.front()->GetVariableList()->SetVariable("collectableCheck", true);
    }
    return;
  }
}

// --- Signals ---

std::uint64_t Project::AddListener(SignalListener listener) {
  listeners.emplace_back(nextListener, std::move(listener));
  return nextListener++;
}

void Project::RemoveListener(std::uint64_t listener) {
  const auto found = std::find_if(listeners.begin(), listeners.end(),
                                  [listener](const auto& entry) { return entry.first == listener; });
  if (found != listeners.end()) listeners.erase(found);
}

void Project::SendSignal(const std::string& signal, std::uint32_t instanceGUID) {
  // Read afresh at every step: a listener added during the call is called too.
  for (std::size_t i = 0; i < listeners.size(); ++i) {
    // Called through a copy, because a listener that adds another may make the vector reallocate
    // and destroy the function object that is running.
    const SignalListener listener = listeners[i].second;
    if (listener) listener(signal, instanceGUID);
  }
}

// --- The play tick's view ---

bool Project::SessionRunning() const { return gameSession && gameSession->Running(); }
bool Project::SessionPaused() const { return gameSession && gameSession->IsPaused(); }
bool Project::SessionVictoryGameOver() const { return gameSession && gameSession->IsVictoryGameOver(); }
void Project::UpdateTimer(float step) {
  if (gameSession) gameSession->UpdateTimer(step);
}
void Project::UpdateControllerSystem(float step) {
  if (controllerSystem) controllerSystem->Update(step);
}
void Project::UpdateScriptSystem(float step) {
  if (scriptSystem) scriptSystem->Update(step);
}
void Project::SimulatePhysicsSystem(float step) {
  if (physicsSystem) physicsSystem->Simulate(step);
}
void Project::EarlyResolveScriptWork() {
  if (scriptSystem) scriptSystem->EarlyResolveWork();
}

}  // namespace TambleEngine::Play
