/*
 * Lets instance commands remember their target as project, scene index and guid and look it up on
 * each run. Pointers would not last, because undoing and redoing removes scenes and instances and
 * makes new ones.
 */
#include "editing/Commands/InstanceCommand.h"

#include <string>

#include "foundation/Debug.h"
#include "level/Instance.h"
#include "level/Project.h"
#include "level/Scene.h"

namespace TambleEngine::Edit::Commands {

InstanceCommand::InstanceCommand(const Play::Instance& instance) : guid(instance.GetGUID()) {
  const Play::Scene* scene = instance.GetScene();
  // The scene's own project replaces the active one set by the base constructor.
  project = scene != nullptr ? scene->GetProject() : nullptr;
  sceneIndex = scene != nullptr ? scene->GetResourceIndex() : -1;
}

Play::Scene* InstanceCommand::FindScene(std::string_view kind) const {
  Play::Scene* scene = project != nullptr ? project->GetResource<Play::Scene>(sceneIndex) : nullptr;
  if (scene == nullptr) {
    Debug::LogError(std::string(kind) + ": The scene " + std::to_string(sceneIndex) + " is not there.");
  }
  return scene;
}

Play::Instance* InstanceCommand::FindInstance(std::string_view kind) const {
  Play::Scene* scene = FindScene(kind);
  Play::Instance* instance = scene != nullptr ? scene->FindInstanceByGuid(guid) : nullptr;
  // Logs only when the scene was found, as FindScene has already reported a missing one.
  if (scene != nullptr && instance == nullptr) {
    Debug::LogError(std::string(kind) + ": The instance " + std::to_string(guid) + " is not there.");
  }
  return instance;
}

}  // namespace TambleEngine::Edit::Commands
