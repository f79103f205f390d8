/*
 * Starts the flows that belong to one scene and sets up the objects the flows rely on. A page-load
 * event leads to LoadScene, which picks the flow files by scene name, loads each onto a shared
 * host object and begins those that loaded without problems. AddManagers registers the actions
 * before it adds the loader.
 */
#include "progression/Tutorials/TutorialFlows.h"

#include "foundation/Debug.h"
#include "platform/engine/SceneManager.h"
#include "platform/statemachine/FlowLoader.h"
#include "progression/Tutorials/FlowCheck.h"
#include "progression/Tutorials/TutorialActions.h"
#include "progression/InstructionStateManager.h"
#include "progression/Tutorials/TutorialCallManager.h"

namespace TambleEngine::GraphicalInterface {

using Platform::StateMachine::FlowLoader;

// The switch is tested only here: a direct call to LoadScene starts flows even when it is false.
void TutorialFlows::OnUILoaded() {
  if (startFlows) LoadScene(Platform::Engine::SceneManager::ActiveScene().name);
}

int TutorialFlows::LoadScene(const std::string& scene) {
  const std::filesystem::path from = folder.empty() ? FlowCheck::ShippedFlows() : folder;
  Platform::Engine::SceneObject* host = nullptr;
  int started = 0;
  for (const auto& path : FlowCheck::FlowFiles(from)) {
    if (FlowLoader::SceneOf(path) != scene) continue;
    // Created at the first match and then reused, so a scene without flows gets no empty host.
    if (!host) host = Platform::Engine::SceneObject::Create(hostName);
    const auto loaded = FlowLoader::LoadFile(path, FlowLoader::FindInWorld, *host);
    for (const std::string& problem : loaded.problems) {
      Debug::LogError(std::string(className) + ": " + path.filename().string() + ": " + problem);
    }
    // With three matching files of which one reports a problem, two machines begin and the result
    // is 2.
    if (!loaded.machine || !loaded.problems.empty()) continue;
    loaded.machine->Begin();
    ++started;
  }
  return started;
}

void TutorialFlows::AddManagers(Platform::Engine::SceneObject& host, bool startFlows) {
  TutorialActions::RegisterAll();
  Platform::Engine::SceneObject::Create("TutorialCallManager", &host)->AddComponent<TutorialCallManager>();
  // After the version manager: the states are clamped by whether this run is an update.
  Platform::Engine::SceneObject::Create("InstructionStateManager", &host)
      ->AddComponent<InstructionStateManager>()
      .invokeOrder = InstructionStateManager::invokeOrderAfterVersion;
  Platform::Engine::SceneObject::Create("TutorialFlows", &host)->AddComponent<TutorialFlows>().startFlows = startFlows;
}

}  // namespace TambleEngine::GraphicalInterface
