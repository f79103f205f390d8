// Loads the tutorial flows of a scene when its pages are ready and starts
// them. A flow with a load problem is reported by name (file and problem)
// and does not start; the others are unaffected.
#pragma once

#include <filesystem>
#include <string>

#include "platform/engine/SceneObject.h"
#include "shell/scenes/ScenePersistentObject.h"

namespace TambleEngine::GraphicalInterface {

class TutorialFlows : public ScenePersistentObject {
public:
  static constexpr const char* className = "TambleEngine.GraphicalInterface.TutorialFlows";
  // The scene root that holds the flows bound to no object of their own.
  static constexpr const char* hostName = "TutorialFlows";

  // The folder of the flow files (the shipped one unless changed).
  std::filesystem::path folder;
  // False: no flow starts when a scene's pages are ready (the program's
  // scripted runs that do not drive a tutorial).
  bool startFlows = true;

  void OnUILoaded() override;
  // Loads and starts the flows of the scene; gives the number started.
  int LoadScene(const std::string& scene);

  // The tutorial call bridge, the tutorial states and this loader on the
  // persistent host, and the actions registered.
  static void AddManagers(Platform::Engine::SceneObject& host, bool startFlows = true);
};

}  // namespace TambleEngine::GraphicalInterface
