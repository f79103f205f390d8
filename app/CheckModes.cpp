#include "app/CheckModes.h"

#include <cstdio>

#include "app/GameTutorialServices.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/World.h"
#include "progression/Database/CatalogCheck.h"
#include "progression/Database/CatalogDatabase.h"
#include "progression/Tutorials/FlowCheck.h"
#include "shell/utility/UtilityApplication.h"

namespace TambleApp {

// Loads the catalog archive, builds every item and prints one JSON line;
// status 0 only when nothing was dropped.
int CheckCatalog(const std::string& file) {
  TambleEngine::GraphicalInterface::Utility::TryInitialize();
  const std::string path = file.empty() ? TambleEngine::Database::CatalogCheck::ShippedCatalog() : file;
  const auto check = TambleEngine::Database::CatalogCheck::Run(path);
  std::printf("%s\n", check.summary.dump().c_str());
  std::fflush(stdout);
  TambleEngine::Database::CatalogDatabase::Reset();
  Platform::Engine::Routines::StopAll();
  Platform::Engine::World::DestroyAll();
  return check.ok ? 0 : 1;
}

// Loads the tutorial flows, prints what their check finds and one JSON line
// last; status 0 only when nothing was found.
int CheckFlows(const std::vector<std::string>& files) {
  using TambleEngine::GraphicalInterface::FlowCheck;
  // Each flow's scene root, named by its scene, kept until the check ends.
  const auto result = FlowCheck::Run(
      files,
      [](const std::string& scene) { return Platform::Engine::SceneObject::Create(scene.empty() ? "Scene" : scene); },
      TambleEngine::GraphicalInterface::ServicesLeftOnDefault<
          TambleEngine::GraphicalInterface::GameTutorialServices>());
  for (const std::string& line : result.lines) std::printf("%s\n", line.c_str());
  std::printf("%s\n", result.Summary().dump().c_str());
  std::fflush(stdout);
  Platform::Engine::Routines::StopAll();
  Platform::Engine::World::DestroyAll();
  return result.problems == 0 ? 0 : 1;
}

}  // namespace TambleApp
